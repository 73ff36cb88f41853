#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SaveFile;
}

namespace services {

// What must stay secret on this device. Each value has a file that only its owner can read, apart from the
// preferences, and none may ever be logged.
class DeviceSecrets {
public:
    // Every server has secrets of its own, so that none learns what would open an account on another.
    explicit DeviceSecrets(std::string_view serverUrl);

    std::optional<std::string> Read(std::string_view name) const;
    // False (and logged) when the value did not reach the disk.
    bool Write(std::string_view name, std::string_view value) const;
    void Delete(std::string_view name) const;

    // The value, which is made at random on first use; nothing when it could not be kept. Nobody could make
    // it again, so it has a spare copy against a damaged file.
    std::optional<std::string> ReadOrCreate(std::string_view name) const;

private:
    engine::SaveFile FileOf(std::string_view name) const;

    std::string prefix_ = "secret_";
};

}  // namespace services
