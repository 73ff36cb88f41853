/*
 * Appends events to a file as lines of JSON, opening it anew each time and first moving it aside
 * when the next line would not fit.
 */
#include "services/event_sink.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/time.h"

namespace services {

EventFile::EventFile(std::filesystem::path path, std::string service, std::uintmax_t maxBytes)
    : path_(std::move(path)), service_(std::move(service)), maxBytes_(maxBytes) {}

void EventFile::Record(std::string_view kind, const EventValues& values) {
    using Json = nlohmann::ordered_json;
    Json event = {{"time", engine::Time::WallMilliseconds()},
                  {"service", service_},
                  {"user", userId_},
                  {"kind", kind},
                  {"values", Json::object()}};
    for (const auto& entry : values) {
        std::visit([&](const auto& value) { event["values"][entry.first] = value; }, entry.second);
    }
    // Bytes that are not valid UTF-8 are replaced; the default handling would throw.
    const std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';

    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    // A missing file sets the error and is not moved. With a limit of 100, a file of 90 bytes
    // still takes a line of 10, but is moved before one of 11.
    if (!error && size + line.size() > maxBytes_) {
        std::filesystem::rename(path_, path_.string() + ".old", error);
    }
    std::ofstream file(path_, std::ios::app);
    // Only a warning: errors are themselves reported as events.
    if (!(file << line << std::flush) && !std::exchange(warned_, true)) {
        engine::Log::Warning("Cannot write events to {}", path_.string());
    }
}

}  // namespace services
