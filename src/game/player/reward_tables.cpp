/*
 * Turns chart cells into lists of rewards for shop packages, contents, rankings and passes. The
 * first three all end in GetRewards, which reads the numbered reward columns of one row; a pass
 * reads a single column chosen by its track.
 */
#include "game/player/reward_tables.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/quest_helper.h"

#include "game/foundation/chart.h"
#include "game/foundation/text_format.h"

namespace game {

namespace {

// The season pass's first two rows, whose Dark track also brings the featured heroes.
constexpr int kNewHeroRow = 201;
constexpr int kSubHeroRow = 202;

}  // namespace

std::vector<Reward> RewardTables::GetRewards(int parserID, Chart chart) {
    const ChartRow& row = ChartManager::GetRow(chart, parserID);
    std::vector<Reward> rewards;
    while (true) {
        // The number of rewards so far gives the next column. If Reward_3 is empty the loop ends
        // there, and a filled Reward_4 is not read.
        const std::string column = Format("Reward_{0}", rewards.size() + 1);
        if (!row.Has(column) || row.Text(column).empty()) {
            return rewards;
        }
        try {
            rewards.push_back(Reward::GetReward(row.Text(column)));
        } catch (const Error& error) {
            // The loop relies on this call not returning: without a new reward the same column
            // would be read again.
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
        // Both bounds are inclusive: a row from 4 to 10 covers rank 10 but not 11. The first
        // matching row wins, and a rank outside all rows earns nothing.
        if (row.Int("Etc1") == ToInt(rankType) && row.Int("Min") <= rank && rank <= row.Int("Max")) {
            return RewardTables::GetContentsReward(row.id());
        }
    }
    return {};
}

std::vector<Reward> RewardTables::GetReward(PassSort sort, int passID) {
    const std::string text =
        ChartManager::GetData(Chart::Chart_Pass, passID, QuestHelper::GetRewardColumn(sort));
    if (text.empty()) {
        return {};
    }
    std::vector rewards{Reward::GetReward(text)};
    // The hero comes on top of the chart's own reward, so an empty cell, which has already
    // returned, gives no hero either.
    if (sort == PassSort::Dark && (passID == kNewHeroRow || passID == kSubHeroRow)) {
        const UnitType hero = passID == kNewHeroRow ? HeroHelper::NEW_HERO : HeroHelper::SUB_HERO;
        rewards.push_back(Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
    }
    return rewards;
}

}  // namespace game
