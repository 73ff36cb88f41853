#include "game/player/reward_tables.h"

#include "game/foundation/chart.h"
#include "game/foundation/text_format.h"

namespace game {

std::vector<Reward> RewardTables::GetRewards(int parserID, Chart chart) {
    const ChartRow& row = ChartManager::GetRow(chart, parserID);
    std::vector<Reward> rewards;
    while (true) {
        const std::string column = Format("Reward_{0}", rewards.size() + 1);
        if (!row.Has(column) || row.Text(column).empty()) {
            return rewards;
        }
        try {
            rewards.push_back(Reward::GetReward(row.Text(column)));
        } catch (const Error& error) {
            row.Reject(column, error.what());
        }
    }
}

std::vector<Reward> RewardTables::GetPackageRewards(ShopID shopID) {
    return GetRewards(ToInt(shopID), Chart::Chart_Shop);
}

std::vector<Reward> RewardTables::GetContentsReward(int id) {
    return GetRewards(id, Chart::Chart_ContentsReward);
}

std::vector<Reward> RewardTables::GetRankReward(RankType rankType, int rank) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_ContentsReward)) {
        if (row.Int("Etc1") == ToInt(rankType) && row.Int("Min") <= rank && rank <= row.Int("Max")) {
            return RewardTables::GetContentsReward(row.id());
        }
    }
    return {};
}

}  // namespace game
