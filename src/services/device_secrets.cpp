/*
 * Keeps each secret in a save file of its own, named by a prefix, part of a digest of the server's
 * address, and the secret's name. Changing how that name is built would leave the stored secrets
 * unfound.
 */
#include "services/device_secrets.h"

#include "backend/secrets.h"
#include "engine/platform/save_file.h"

namespace services {

DeviceSecrets::DeviceSecrets(std::string_view serverUrl) {
    constexpr std::size_t kDigits = 16;
    // With and without one closing slash, an address leads to the same files.
    if (serverUrl.ends_with('/')) {
        serverUrl.remove_suffix(1);
    }
    if (!serverUrl.empty()) {
        prefix_ += backend::Sha256(serverUrl).substr(0, kDigits) + "_";
    }
}

engine::SaveFile DeviceSecrets::FileOf(std::string_view name) const {
    return engine::SaveFile(prefix_ + std::string(name));
}

std::optional<std::string> DeviceSecrets::Read(std::string_view name) const {
    return FileOf(name).Read(name);
}

bool DeviceSecrets::Write(std::string_view name, std::string_view value) const {
    return FileOf(name).Write(name, value);
}

void DeviceSecrets::Delete(std::string_view name) const {
    FileOf(name).Delete();
}

std::optional<std::string> DeviceSecrets::ReadOrCreate(std::string_view name) const {
    const std::string spareName = std::string(name) + "_spare";
    const std::optional<std::string> kept = Read(name);
    const std::optional<std::string> spare = Read(spareName);
    const std::string secret = kept.value_or(spare.value_or(backend::NewSecret()));
    // Gives up only when no file holds the secret: a spare still counts if restoring the main copy
    // fails.
    if (!kept && !Write(name, secret) && !spare) {
        return std::nullopt;
    }
    // A missing spare also compares as different, so it is written here too.
    if (spare != secret) {
        Write(spareName, secret);
    }
    return secret;
}

}  // namespace services
