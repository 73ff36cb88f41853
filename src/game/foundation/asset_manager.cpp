/*
 * Holds process-wide data that is loaded on first use and then kept. Table texts live in
 * txtAssets, filled from disk by GetCSV or directly by SetCSV. The AssetManager instance is read
 * once from the "loadout" data of the "Data" template, and the remote configuration keeps its
 * defaults until a caller assigns to it.
 */
#include "game/foundation/asset_manager.h"

#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/scene/templates.h"
#include "game/foundation/prelude.h"

namespace game {
namespace {

// An entry without a value records that the file was looked for and not found.
StringMap<std::optional<std::string>> txtAssets;

AssetManager ReadDefaultLoadout() {
    const Element& loadout = *Templates::Get("Data").Data("loadout").at(0);
    // Each attribute lists the numbers of its fields in order; a short list leaves the rest empty.
    const auto read = [&loadout]<class... Field>(std::string_view name, Field&... fields) {
        std::vector<float> numbers = loadout.Floats(name);
        // Padding with zeros keeps the reads below in range; numbers beyond the last field are
        // dropped.
        numbers.resize(sizeof...(Field));
        // The comma fold runs left to right, so 12 and 3 for "weapon" set weaponType to 12 and
        // weaponType_lv to 3.
        size_t next = 0;
        ((fields = static_cast<Field>(static_cast<int>(numbers[next++]))), ...);
    };
    AssetManager data;
    data.autoSkill = loadout.Bool("autoSkill");
    read("hero", data.heroType, data.heroLv, data.skin);
    read("weapon", data.weaponType, data.weaponType_lv);
    read("sub", data.subType, data.subType_lv);
    read("bag", data.bagType, data.bagType_lv);
    read("helmet", data.helmetType, data.helmetType_lv);
    read("map", data.mapType, data.stage);
    read("towers", data.tower_1, data.tower_2, data.tower_3, data.tower_4, data.tower_5);
    read("pets", data.pet_1, data.pet_2, data.pet_3);
    read("structures", data.structure_1, data.structure_2);
    read("objects", data.object_1, data.object_2, data.object_3, data.object_4);
    read("bg", data.bg);
    return data;
}

}  // namespace

std::vector<std::string> RemoteConfig::GetVersion() const {
    // The parts are views, hence the copy into strings that the caller owns.
    const std::vector<std::string_view> parts = Split(version_aos, '/');
    return {parts.begin(), parts.end()};
}

const std::string* AssetManager::GetCSV(const std::string& name) {
    const auto [entry, isNew] = txtAssets.try_emplace(name);
    // Only the first request for a name looks at the disk, so a file added later goes unnoticed.
    if (isNew) {
        const std::filesystem::path file = Resources::Root() / "data" / (name + ".csv");
        if (std::filesystem::exists(file)) {
            entry->second = Resources::ReadText(file);
        }
    }
    return entry->second ? &*entry->second : nullptr;
}

void AssetManager::SetCSV(const std::string& name, std::string text) {
    // Once the entry exists, GetCSV no longer reads the file. Tables already parsed from an older
    // text stay as they are; ChartManager::UseText drops those as well.
    txtAssets[name] = std::move(text);
}

AssetManager& AssetManager::Get() {
    // Built on the first call, so the "Data" template must be available by then.
    static AssetManager instance = ReadDefaultLoadout();
    return instance;
}

std::string AssetManager::Get_Sprite(std::string_view name) {
    return Sprite::Find(name).name();
}

RemoteConfig& AssetManager::GetConfig() {
    static RemoteConfig config;
    return config;
}

}  // namespace game
