
/*
 * Checks the ranking rules without opening a popup: which reward bracket a placing falls into, the
 * names of the leagues, and when last season's placing is offered. The first two are plain
 * lookups, while the last signs in, records a score on the backend and moves the clock on by a
 * week. There the answers come through a callback, so they are read only after a wait.
 */
#include "engine/scene/time.h"
#include "game/player/rank_data.h"
#include "game/player/ranking_rules.h"
#include "game/player/reward_tables.h"
#include "game/progression/ranking/ranking_display.h"
#include "support/record_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Ranking = RecordTest;

TEST_F(Ranking, APlacingIsPaidByTheFirstBracketThatHoldsIt) {
    // `Etc1` ties a bracket to its board. Rows 3 and 4, marked 2, are the ones this board uses;
    // row 2 also spans placing 3 but is marked for another board.
    ChartManager::UseText(Chart::Chart_ContentsReward,
                          "ID,Etc1,Min,Max,Reward_1\n1,,,,2/1\n2,3,1,9,2/2\n3,2,1,3,2/3\n4,2,3,10,2/4\n");
    // Placing 3 lies in both 1 to 3 and 3 to 10, and the earlier row of the chart wins.
    EXPECT_THAT(RewardTables::GetRankReward(RankType::Rank_4Way, 3), ElementsAre(Reward::GetReward("2/3")));
    EXPECT_THAT(RewardTables::GetRankReward(RankType::Rank_4Way, 10), ElementsAre(Reward::GetReward("2/4")));
    // A placing beyond the last bracket gives an empty list, not the last reward.
    EXPECT_THAT(RewardTables::GetRankReward(RankType::Rank_4Way, 11), IsEmpty());
}

TEST_F(Ranking, EveryLeagueHasAName) {
    EXPECT_EQ(RankingDisplay::GetRankTierName(RankTier{0}), "-");
    EXPECT_EQ(RankingDisplay::GetRankTierName(RankTier::Max), "-");
    std::set<std::string> names;
    for (int tier = 1; tier < ToInt(RankTier::Max); ++tier) {
        names.insert(RankingDisplay::GetRankTierName(RankTier{tier}));
    }
    // A set drops duplicates, so two leagues sharing a name would lower this count.
    EXPECT_EQ(names.size(), 19u);
}

TEST_F(Ranking, LastSeasonsPlacingIsOfferedUntilItIsSettled) {
    constexpr RankType type = RankType::Rank_4Way;
    constexpr RankTier tier = RankTier::Iridium;
    driver().SignIn();
    std::vector<std::pair<int, int>> answers;
    const auto note = [&answers](int rank, int rotation) { answers.emplace_back(rank, rotation); };
    // Clears the earlier answers first, so each check returns only what it was told itself.
    const auto checkSeason = [&] {
        answers.clear();
        RankingRules::CheckRankTier(&driver(), type, ServerManager::UserUniqueID(), note);
        Wait(1);
        return answers;
    };

    RankingRules::GetMyRank(&driver(), type, tier, note);
    ServerManager::instance().LeaderboardPlayerRecord(type, tier, 500, RankData().ToJson(), &driver(),
                                                      [](bool) {});
    RankingRules::GetMyRank(&driver(), type, tier, note);
    Wait(1);
    // The first question was asked before the score was recorded and gets -1 for both values; the
    // second, asked after it, gets placing 1 and a positive season number. None is waited for
    // singly, so the order of the answers matters.
    ASSERT_THAT(answers, ElementsAre(std::pair(-1, -1), testing::Pair(1, testing::Gt(0))));
    const int season = answers[1].second;
    // The season is still running, so there is no past placing to offer.
    EXPECT_THAT(checkSeason(), IsEmpty());

    Time::SkipWallClock(TimeSpan::FromDays(7).TotalSeconds());
    driver().SignIn();
    EXPECT_THAT(checkSeason(), ElementsAre(std::pair(1, season)));
    // The offer stops because the record now holds this placing for this season, not because time
    // has passed.
    record().quest.AddRank(type, tier, 1, season);
    EXPECT_THAT(checkSeason(), IsEmpty());
}

}  // namespace
}  // namespace game
