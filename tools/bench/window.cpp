#include "bench/window.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, int output) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('=') + 1);
        if (std::ranges::none_of(environment,
                                 [&](const std::string& own) { return own.starts_with(name); })) {
            variables.push_back(text);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        engine::Fail("cannot start {}", program);
    }
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(output >= 0 ? output : quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

void End(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
    // The first number with no display on it.
    int number = 90;
    while (std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", number)) ||
           std::filesystem::exists(fmt::format("/tmp/.X{}-lock", number))) {
        ++number;
    }
    name_ = fmt::format(":{}", number);
    server_ =
        Spawn("/usr/bin/Xvfb",
              {name_, "-screen", "0", fmt::format("{}x{}x24", width, height), "-nolisten", "tcp"}, {}, -1);
    const Clock::time_point start = Clock::now();
    while (!std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", number))) {
        if (Clock::now() - start > std::chrono::seconds(10) || waitpid(server_, nullptr, WNOHANG) != 0) {
            End(std::exchange(server_, -1));
            engine::Fail("Xvfb did not start a display");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

VirtualDisplay::~VirtualDisplay() {
    End(server_);
}

Child::Child(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment) {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        engine::Fail("cannot make a pipe");
    }
    pid_ = Spawn(program, arguments, environment, pipe[1]);
    close(pipe[1]);
    output_ = pipe[0];
}

Child::~Child() {
    Stop();
}

std::string Child::ReadLine(double seconds) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (buffer_.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{output_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            engine::Fail("the game said nothing for {} s", seconds);
        }
        std::array<char, 256> bytes{};
        const ssize_t read = ::read(output_, bytes.data(), bytes.size());
        if (read <= 0) {
            engine::Fail("the game ended before it said what was awaited");
        }
        buffer_.append(bytes.data(), static_cast<size_t>(read));
    }
    const size_t end = buffer_.find('\n');
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    return line;
}

double Child::ResidentMb() const {
    std::ifstream status(fmt::format("/proc/{}/status", pid_));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    engine::Fail("the game's memory cannot be read");
}

bool Child::Wait() {
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    close(std::exchange(output_, -1));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Child::Stop() {
    if (pid_ > 0) {
        End(std::exchange(pid_, -1));
        close(std::exchange(output_, -1));
    }
}

}  // namespace bench
