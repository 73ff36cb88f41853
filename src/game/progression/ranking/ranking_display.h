#pragma once

#include <string>
#include "game/catalogue/player_types.h"

namespace game {

// How the leaderboards read.
class RankingDisplay {
public:
    static std::string GetRankTierName(RankTier rankTier);
    // The line that tells a player without a score on a board how to get onto it.
    static std::string GetJoinHint(RankType rankType);
};

}  // namespace game
