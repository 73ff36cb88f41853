#pragma once

#include <string>
#include "game/catalogue/battle_types.h"

namespace game {

// How maps and their leaderboard records read.
class MapDisplay {
public:
    static std::string GetName(int mapID);
    // A leaderboard record as the player reads it.
    static std::string GetRankRecord(MapType type, double record);
};

}  // namespace game
