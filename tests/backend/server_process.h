#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver/spawn.h"

namespace backend::test {

inline std::string ReadFile(const std::filesystem::path& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

// The real gladeward-server, with its output in a file.
class ServerProcess {
public:
    ServerProcess(std::filesystem::path log, std::vector<std::string> arguments) : log_(std::move(log)) {
        arguments.insert(arguments.begin(),
                         std::filesystem::canonical("/proc/self/exe").parent_path() / "gladeward-server");
        const int failure = driver::SpawnLogged(arguments, log_, false, pid_);
        if (failure != 0) {
            throw std::runtime_error("cannot start " + arguments[0]);
        }
    }
    ~ServerProcess() {
        if (pid_ != 0) {
            Stop(SIGKILL);
        }
    }

    int AwaitPort() const {
        using namespace std::chrono_literals;
        using std::chrono::steady_clock;
        for (const auto deadline = steady_clock::now() + 60s; steady_clock::now() < deadline;) {
            if (const std::string log = ReadFile(log_); log.find("listening") != std::string::npos) {
                return std::stoi(log.substr(log.rfind(':') + 1));
            }
            std::this_thread::sleep_for(5ms);
        }
        throw std::runtime_error("the server did not start: " + ReadFile(log_));
    }

    pid_t pid() const { return pid_; }

    // Its resident memory, in MiB.
    double ResidentMiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:")) {
                return std::stod(line.substr(6)) / 1024;
            }
        }
        return 0;
    }

    // Returns its wait status. With signal 0 it only waits.
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(std::exchange(pid_, 0), &status, 0);
        return status;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = 0;
};

}  // namespace backend::test
