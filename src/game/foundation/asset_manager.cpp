#include "game/foundation/asset_manager.h"

#include "engine/core/resources.h"

namespace game {
namespace {

StringMap<std::optional<std::string>> txtAssets;

}  // namespace

std::vector<std::string> RemoteConfig::GetVersion() const {
    const std::vector<std::string_view> parts = Split(version_aos, '/');
    return {parts.begin(), parts.end()};
}

const std::string* AssetManager::GetCSV(const std::string& name) {
    const auto [entry, isNew] = txtAssets.try_emplace(name);
    if (isNew) {
        const std::filesystem::path file = Resources::Root() / "data" / (name + ".csv");
        if (std::filesystem::exists(file)) {
            entry->second = Resources::ReadText(file);
        }
    }
    return entry->second ? &*entry->second : nullptr;
}

void AssetManager::SetCSV(const std::string& name, std::string text) {
    txtAssets[name] = std::move(text);
}

RemoteConfig& AssetManager::GetConfig() {
    static RemoteConfig config;
    return config;
}

}  // namespace game
