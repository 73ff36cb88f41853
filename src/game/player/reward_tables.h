#pragma once

#include <vector>
#include "game/catalogue/player_types.h"
#include "game/player/reward.h"

namespace game {

// The rewards that the charts list, as the records keep them.
class RewardTables {
public:
    // The rewards of a final placing, the same in every league.
    static std::vector<Reward> GetRankReward(RankType rankType, int rank);
};

}  // namespace game
