#include "game/player/reward_tables.h"

#include "game/foundation/chart.h"
#include "game/foundation/shop_helper.h"

namespace game {

std::vector<Reward> RewardTables::GetRankReward(RankType rankType, int rank) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_ContentsReward)) {
        if (row.Int("Etc1") == ToInt(rankType) && row.Int("Min") <= rank && rank <= row.Int("Max")) {
            return ShopHelper::GetContentsReward(row.id());
        }
    }
    return {};
}

}  // namespace game
