#pragma once

#include <vector>
#include "game/catalogue/player_types.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/chart_names.h"
#include "game/player/reward.h"

namespace game {

// The rewards that the charts list, as the records keep them.
class RewardTables {
public:
    // The columns Reward_1, Reward_2... of a row, up to the first gap.
    static std::vector<Reward> GetRewards(int parserID, Chart chart);
    static std::vector<Reward> GetPackageRewards(ShopID shopID);
    static std::vector<Reward> GetContentsReward(int id);

    // The rewards of a final placing, the same in every league.
    static std::vector<Reward> GetRankReward(RankType rankType, int rank);

    // What a track of a pass gives at that row; none when the pass has no such track.
    static std::vector<Reward> GetReward(PassSort sort, int passID);
};

}  // namespace game
