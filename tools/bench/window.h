#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A display of the bench's own, on a virtual frame buffer (Xvfb), for as long as the object lives: the real
// game opens its window there.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Such as ":91".
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t server_ = -1;
};

// A program of the build started with its standard output to read, ended (if still running) when the object
// goes.
class Child {
public:
    Child(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line, without its end; throws if the program ends or stays silent for `seconds`.
    std::string ReadLine(double seconds);
    // The resident memory now, in MB.
    double ResidentMb() const;
    // Waits until it ends by itself; whether it succeeded.
    bool Wait();
    // Ends it.
    void Stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
};

}  // namespace bench
