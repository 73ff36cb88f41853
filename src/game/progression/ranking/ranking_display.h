#pragma once

#include <string>
#include "game/catalogue/player_types.h"

namespace game {

// How the leaderboards read.
class RankingDisplay {
public:
    static std::string GetRankTierName(RankTier rankTier);
};

}  // namespace game
