#pragma once

#include "game/catalogue/battle_types.h"

namespace game {

// What the player's records make of the maps: the map to offer next, whether the tutorial is done, and how
// often a dungeon may be entered.
class MapRules {
public:
    // The map of that type to offer the player next.
    static int GetMaxStageID(MapType type);
    static bool IsTutoMapFinished();

    // Entries a day, with what the player's skins add.
    static int GetDungeonLimit(int mapID);
};

}  // namespace game
