#pragma once

#include <fmt/core.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Tracked;

// What the game throws when an operation cannot go on: a missing row, asset or entry, a dead handle.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
    throw Error(fmt::vformat(format, fmt::make_format_args(args...)));
}

enum class LogLevel { Info, Warning, Error };

// The process's log. Warnings and errors go to standard error; everything goes to the file, once one is open.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& message);
    // Starts a new log file, keeping the one before it as "<name>.old".
    static void OpenFile(const std::filesystem::path& path);
    // The listener hears every message for as long as its owner lives.
    static void Listen(const Tracked* owner, Listener listener);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
    }
};

void LogException(std::string_view where, const std::exception& error);

// Runs one callback of the game. A failure is logged and costs only that callback; returns whether it ended
// well.
template <class Callback>
bool Guarded(std::string_view where, Callback&& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& error) {
        LogException(where, error);
        return false;
    }
}

}  // namespace engine
