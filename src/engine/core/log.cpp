/*
 * Writes each message to the log file, if one is open and below its size limit, and warnings and
 * errors to stderr as well. Notify then hands it to the listeners whose owners still exist. File
 * and listeners sit in one shared state, made at first use.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>

#include "engine/core/handle.h"

namespace engine {
namespace {

// A failure that repeats every frame must not fill the player's disk.
constexpr std::streamoff kMaxFileBytes = 4 << 20;

struct LogState {
    std::ofstream file;
    std::vector<std::pair<Lifetime, Log::Listener>> listeners;
    bool notifying = false;
};

LogState& State() {
    static auto& state = *new LogState;  // Never destroyed: static destructors may still log.
    return state;
}

void Notify(LogLevel level, const std::string& message) {
    LogState& state = State();
    // A message logged by a listener is written but not passed on; otherwise the two could call
    // each other without end.
    if (std::exchange(state.notifying, true)) {
        return;
    }
    std::erase_if(state.listeners, [](const auto& entry) { return !entry.first.IsAlive(); });
    // Looping over a copy lets a listener register another one meanwhile.
    for (const auto& entry : std::vector(state.listeners)) {
        Guarded("log listener", [&] { entry.second(level, message); });
    }
    state.notifying = false;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
    const char* label = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    if (level != LogLevel::Info) {
        std::fprintf(stderr, "%s: %s\n", label, message.c_str());
    }
    std::ofstream& file = State().file;
    if (file.is_open() && file.tellp() < kMaxFileBytes) {
        file << label << ": " << message << '\n' << std::flush;
    }
    Notify(level, message);
}

void Log::OpenFile(const std::filesystem::path& path) {
    std::error_code absent;
    // Keeps the previous log as ".old". The error code stops a first run, with no file to rename,
    // from throwing.
    std::filesystem::rename(path, path.string() + ".old", absent);
    State().file = std::ofstream(path);
}

void Log::Listen(const Tracked* owner, Listener listener) {
    State().listeners.emplace_back(owner->lifetime(), std::move(listener));
}

void LogException(std::string_view where, const std::exception& error) {
    Log::Error("{}: {}", where, error.what());
}

}  // namespace engine
