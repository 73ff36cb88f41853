#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "game/foundation/prelude.h"

namespace game {

ENGINE_ENUM(AtlasType, Reward, InGameUI, OutGameUI, Tower, Map, Map2, Effect, Monster, MapObject, Weapon_Pet,
            Tower_1, Tower_2, Lobby, Hero_21, Boss);

// A sprite is found by its name alone, so an atlas is only a group of sprite folders that is read ahead of
// its use. The asset "Data" says which folders each has. The renderer drops unused pixels by itself.
class AtlasLoader {
public:
    using Atlas = std::vector<Sprite>;

    // Null when there is no such atlas.
    static const Atlas* GetAtlas(AtlasType type);
    static const Atlas* GetAtlas(const std::string& name);
    static void Cache_Atlas(AtlasType type);
    static bool IsCached(AtlasType type);

    // Before a battle: lets go of the lobby's pictures, and makes the battle's ready.
    static void UnLoadUnNecessary();
    static void RequestInGameAtlas();
};

}  // namespace game
