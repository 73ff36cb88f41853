#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// What must stay secret on this device. Each value has a file that only its owner can read, apart from the
// preferences, and none may ever be logged.
class DeviceSecrets {
public:
    static std::optional<std::string> Read(std::string_view name);
    // False (and logged) when the value did not reach the disk.
    static bool Write(std::string_view name, std::string_view value);
    static void Delete(std::string_view name);

    // The value, which is made at random on first use. Nothing when it could not be kept.
    static std::optional<std::string> ReadOrCreate(std::string_view name);
};

}  // namespace services
