#pragma once

#include "game/catalogue/player_types.h"

namespace game {

// The leaderboards in the map chart: which kind of ranked play a map feeds, and its first map.
class RankingHelper {
public:
    static RankType GetRankType(int mapId);
    // The first map of that kind, or -1.
    static int GetMapID(RankType rankType);
};

}  // namespace game
