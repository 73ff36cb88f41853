#include "services/device_secrets.h"

#include "backend/secrets.h"
#include "engine/platform/save_file.h"

namespace services {
namespace {

engine::SaveFile FileOf(std::string_view name) {
    return engine::SaveFile("secret_" + std::string(name));
}

}  // namespace

std::optional<std::string> DeviceSecrets::Read(std::string_view name) {
    return FileOf(name).Read(name);
}

bool DeviceSecrets::Write(std::string_view name, std::string_view value) {
    return FileOf(name).Write(name, value);
}

void DeviceSecrets::Delete(std::string_view name) {
    FileOf(name).Delete();
}

std::optional<std::string> DeviceSecrets::ReadOrCreate(std::string_view name) {
    if (auto kept = Read(name)) {
        return kept;
    }
    std::string secret = backend::NewSecret();
    return Write(name, secret) ? std::optional(std::move(secret)) : std::nullopt;
}

}  // namespace services
