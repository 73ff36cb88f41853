/*
 * Groups sprites into named atlases and keeps them in dictAtlas. GetAtlas fills an entry on first
 * request through ReadAtlas, which collects the sprites of the folders listed for that name. The
 * other functions load or drop entries ahead of a battle.
 */
#include "game/foundation/atlas_loader.h"

#include "engine/scene/templates.h"

namespace game {
namespace {

// An atlas without sprites is one that does not exist.
std::map<std::string, AtlasLoader::Atlas> dictAtlas;

AtlasLoader::Atlas ReadAtlas(const std::string& name) {
    AtlasLoader::Atlas sprites;
    for (const Element* atlas : Templates::Get("Data").Data("atlas")) {
        if (atlas->String("name") != name) {
            continue;
        }
        const std::vector<std::string> folders = atlas->Words("folders");
        for (const std::filesystem::path& file : Sprite::Files()) {
            // Only the file's immediate folder counts, so a sprite in Boss/Small belongs to
            // "Small" and not to "Boss".
            if (std::ranges::find(folders, file.parent_path().filename().string()) != folders.end()) {
                sprites.push_back(Sprite::Find(file.stem().string()));
            }
        }
    }
    return sprites;
}

}  // namespace

const AtlasLoader::Atlas* AtlasLoader::GetAtlas(AtlasType type) {
    return GetAtlas(EnumName(type));
}

const AtlasLoader::Atlas* AtlasLoader::GetAtlas(const std::string& name) {
    if (!dictAtlas.contains(name)) {
        dictAtlas.emplace(name, ReadAtlas(name));
    }
    const Atlas& atlas = dictAtlas.at(name);
    // The empty entry stays in the map, which spares another scan of the files for an unknown
    // name.
    return atlas.empty() ? nullptr : &atlas;
}

void AtlasLoader::Cache_Atlas(AtlasType type) {
    if (!GetAtlas(type)) {
        // Dropping the empty entry makes IsCached answer false for an atlas that has no sprites.
        dictAtlas.erase(EnumName(type));
    }
}

bool AtlasLoader::IsCached(AtlasType type) {
    return dictAtlas.contains(EnumName(type));
}

void AtlasLoader::UnLoadUnNecessary() {
    for (const char* lobbyOnly : {"OutGameUI", "Reward", "Etc", "Lobby"}) {
        // Matches part of a name, so "Reward_2" would go along with "Reward". Pointers from
        // GetAtlas to an erased atlas become invalid.
        std::erase_if(dictAtlas,
                      [&](const auto& entry) { return entry.first.find(lobbyOnly) != std::string::npos; });
    }
}

void AtlasLoader::RequestInGameAtlas() {
    using enum AtlasType;
    // None of these names contains a word that UnLoadUnNecessary looks for, so the two may run in
    // either order.
    for (const AtlasType type : {Map, Map2, MapObject, Monster, Boss, Effect, Weapon_Pet, Tower_1, Tower_2}) {
        Cache_Atlas(type);
    }
}

}  // namespace game
