#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace services {

using EventValue = std::variant<int, std::int64_t, float, double, std::string>;
using EventValues = std::vector<std::pair<std::string, EventValue>>;

// Where analytics or attribution events go.
class EventSink {
public:
    virtual ~EventSink() = default;

    // The account that the following events belong to.
    virtual void SetUserId(std::string userId) = 0;
    virtual void Record(std::string_view kind, const EventValues& values) = 0;
};

// Writes each event as a line of JSON. Nothing leaves the device. A full file becomes "<name>.old", in place
// of the one before.
class EventFile : public EventSink {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1 << 20;

    // Several services may share one file; each line names its own.
    EventFile(std::filesystem::path path, std::string service, std::uintmax_t maxBytes = kDefaultMaxBytes);

    void SetUserId(std::string userId) override { userId_ = std::move(userId); }
    void Record(std::string_view kind, const EventValues& values) override;

private:
    std::filesystem::path path_;
    std::string service_;
    std::uintmax_t maxBytes_;
    std::string userId_;
    bool warned_ = false;
};

}  // namespace services
