/*
 * Feeds missions and battle results into the player's QuestData and checks what its quest lists,
 * passes, bingo card, calendars and leagues make of them. The fixture replaces the quest, pass and
 * map charts with small ones, so the expected numbers can be worked out from the rows at the top.
 * Report sends a mission count straight in, while Battle fills a GameResult and goes through
 * PlayMap. Time is passed in as an argument, and Reload brings the record back at a given moment
 * to show what a new day or week clears.
 */
#include "game/catalogue/battle_types.h"
#include "game/catalogue/hero_helper.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/lists.h"
#include "game/player/game_result.h"
#include "game/player/quest_rules.h"
#include "game/player/reward_tables.h"
#include "support/record_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum MissionType;

// Kind picks the list: 0 daily, 1 weekly, 2 achievements, 5 season, 10 guide, 11 guild. Value_1
// holds the targets step by step and Value_2 the growth after the last of them. A reward is
// type/count, so 1/100 is 100 gold, except in the achievement rows, where the slashes separate the
// diamonds of each step.
constexpr char kQuests[] = R"(ID,Kind,Mission,Max,Value_1,Value_2,MaxLv,Etc,Score,Reward_1,Reward_2
1,0,5,,2,,,,20,1/100,2/5
2,0,2,1,9,,,,30,1/200,
3,1,5,,3,,,,,1/300,
4,5,5,,1,,,,,204/20,
701,2,1,,10/50/100,100,3,,,1/2/3,
702,2,6,,1/2,0,2,,,4/5,
703,2,10,,5,,1,,,6,
719,2,91,,1,,1,1,,7,
1001,11,0,,1,,,,,97/1,
1002,11,0,,1,,,,,97/1,
1700,10,7,,1,,,,,1/1,
1701,10,7,,1,,,,,1/1,
1702,10,7,,1,,,1,,1/1,
)";

// Type ties a row to its pass, and Score is what the row asks for. Row 299 belongs to no level:
// its rewards are those of the season's extra box. The last two rows leave DP_Reward empty because
// those passes have no Dark track.
constexpr char kPasses[] = R"(ID,Type,PassLv,Score,Reward,BP_Reward,DP_Reward
201,2,1,0,1/1,1/2,1/3
202,2,2,100,1/1,1/2,1/3
203,2,3,200,1/1,1/2,1/3
299,0,,250,2/1,2/2,2/3
701,7,1,5,1/1,1/2,
1021,102,1,0,1/1,1/2,
)";

// The same reward as the chart text 2/count.
Reward Dia(int count) {
    return Reward::GetReward(RewardType::Dia, count);
}

class Progress : public RecordTest {
protected:
    // The midnight that ends the Wednesday on which these tests begin.
    const DateTime midnight{2025, 3, 13};

    // The small charts go in after the base SetUp and before any test body; a test that needs
    // other rows replaces a chart again itself.
    void SetUp() override {
        RecordTest::SetUp();
        ChartManager::UseText(Chart::Chart_Quest, kQuests);
        ChartManager::UseText(Chart::Chart_Pass, kPasses);
        ChartManager::UseText(Chart::Chart_MapManager, "ID,Stage\n10,0\n11,1\n12,2\n305,0\n401,-1\n");
    }

    // Goes through record() at each call, so a test that reloads sees the current quests and not a
    // kept reference.
    static QuestData& quest() { return record().quest; }
    static int Count(QuestSort sort, int id) { return quest().GetQuestElement(sort, QuestType{id}).c; }
    // Without a time the report doesn't turn the day, so it counts toward whichever day the record
    // is in.
    static void Report(MissionType mission, int count, DateTime now = {}) {
        quest().AchieveMission({{mission, count}}, now);
    }
    // The score goes into both record and mapEtc, so a caller needn't know which of them a map
    // type reads.
    static void Battle(MapType type, int mapID, bool won, int seconds = 100, int stage = 0, int score = 0) {
        GameResult result;
        result.mapType = type;
        result.mapID = mapID;
        result.clear = won;
        result.time = seconds;
        result.stage = stage;
        result.record = result.mapEtc = score;
        quest().PlayMap(result);
    }
};

TEST_F(Progress, AReportReachesEveryListThatWaitsForIt) {
    quest().AchieveMission({{_5, 2}, {_2, 5}, {_1, 0}}, wednesday);
    Report(_2, 3);
    // Row 2 has Max set to 1, so reports of 5 and 3 leave 5, while the overall mission count below
    // adds them up to 8.
    EXPECT_EQ(Count(QuestSort::Daily, 2), 5) << "a best is kept, not summed";
    EXPECT_EQ(Count(QuestSort::Weekly, 3), 2);
    EXPECT_EQ(quest().GetMissionCount(_2), 8);
    EXPECT_FALSE(quest().week.IsTicker());

    // Quest 1 has reached its 2 and pays both rewards. Quest 2 stands at 5 of 9, so neither its
    // gold nor its score of 30 is included. A second claim pays nothing.
    EXPECT_THAT(quest().day.GetAllReward(), ElementsAre(Reward::GetReward(RewardType::Gold, 100), Dia(5)));
    EXPECT_THAT(quest().day.GetAllReward(), IsEmpty());
    EXPECT_EQ(quest().day.GetScore(), 20);
}

TEST_F(Progress, DailiesEndAtMidnightAndWeekliesOnSundayNight) {
    quest().bingo13.mission.buyTicket = 3;
    // A report at exactly 00:00:00 still belongs to the day that is ending; one second later the
    // daily count starts again.
    Report(_5, 1, midnight);
    Report(_5, 1);
    EXPECT_EQ(Count(QuestSort::Daily, 1), 2);
    // Claims row 4, whose reward 204/20 adds 20 to the season's score. It must happen before the
    // day turns.
    quest().sp24.GetAllReward();

    Report(_5, 1, midnight.AddSeconds(1));
    EXPECT_EQ(Count(QuestSort::Daily, 1), 1);
    EXPECT_EQ(quest().bingo13.mission.buyTicket, 0);
    EXPECT_EQ(quest().sp24.p.score, 20) << "the season's score outlasts its quests";

    Reload({2025, 3, 16, 23, 59, 58});
    // All three reports count for the week, including the two made before the daily reset.
    EXPECT_EQ(Count(QuestSort::Weekly, 3), 3);
    // Monday at 00:00:00 is already the new week.
    Reload({2025, 3, 17});
    EXPECT_EQ(Count(QuestSort::Weekly, 3), 0);
}

TEST_F(Progress, AchievementsClimbAsFarAsTheirCountReaches) {
    // Quest 701 asks for 10, 50 and 100 and then 100 more each time, so 260 pays the steps at 10,
    // 50, 100 and 200 and waits for 300. Past the list the last reward repeats. Quest 702 grows by
    // 0 and ends after its two steps. Quest 703 has no growth given and goes on in steps of 5, so
    // 14 pays at 5 and 10. Quest 719 has Etc set and ends after one step, although the count is 5.
    const std::tuple<MissionType, int, std::vector<Reward>, int, bool> cases[] = {
        {_1, 260, {Dia(1), Dia(2), Dia(3), Dia(3)}, 701, false},
        {_6, 99, {Dia(4), Dia(5)}, 702, true},
        {_10, 14, {Dia(6), Dia(6)}, 703, false},
        {_91, 5, {Dia(7)}, 719, true}};
    for (const auto& [mission, count, rewards, id, complete] : cases) {
        Report(mission, count);
        EXPECT_EQ(quest().achiev.GetAllReward(), rewards) << id;
        EXPECT_EQ(quest().achiev.IsComplete(QuestType{id}), complete) << id;
    }
    EXPECT_EQ(quest().achiev.GetTargetValue(QuestType{701}), 300);
}

TEST_F(Progress, TheGuideCountsOnlyItsCurrentQuestAndThoseMarked) {
    Report(_7, 1);
    // The guide stands at 1700, so 1701 ignores the report. 1702 has Etc set to 1 and counts
    // before its turn.
    EXPECT_EQ(Count(QuestSort::GuideMission, 1701), 0);
    EXPECT_EQ(Count(QuestSort::GuideMission, 1702), 1);
    // Claiming 1700 makes 1701 the current quest, and the next report reaches it.
    quest().g_m.GetMissionReward(QuestType{1700});
    Report(_7, 1);
    EXPECT_EQ(Count(QuestSort::GuideMission, 1701), 1);

    quest().g_m.GetElement(QuestType{1701}).g = true;
    Reload(wednesday);
    EXPECT_EQ(quest().g_m.parserID, QuestType{1702});
}

TEST_F(Progress, GuildQuestsNeedAGuildExceptForTheLogin) {
    // Without a guild this reaches only 1001, the login quest. The second report reaches both,
    // hence 2 and 1.
    Report(_0, 1);
    ServerManager::guild.emplace().GuildUid = "g";
    Report(_0, 1);
    EXPECT_EQ(Count(QuestSort::Guild, 1001), 2);
    EXPECT_EQ(Count(QuestSort::Guild, 1002), 1);
}

TEST_F(Progress, TheSeasonPassPaysOwnedTracksAndThenExtraBoxes) {
    QuestData::SeasonPass& season = quest().sp24;
    season.p.score = 150;
    // 150 is past the 100 of level 2, and the next level asks for 200. At the top level the second
    // number is -1.
    EXPECT_EQ(season.GetLvAndMax(), std::pair(2, 200));
    season.p.GetReward(PassSort::Normal, 201);
    // 201 has been claimed and 203 isn't reached yet, which leaves 202.
    EXPECT_THAT(season.GetRewardAbleIds(PassSort::Normal), ElementsAre(202));
    EXPECT_THAT(season.GetRewardAbleIds(PassSort::Battle), IsEmpty());
    quest().GetPass(PassKind::Season).BuyPass(PassSort::Battle);
    // Buying a track opens the levels already reached, and claims on the Normal track don't count
    // against it.
    EXPECT_THAT(season.GetRewardAbleIds(PassSort::Battle), ElementsAre(201, 202));
    // The chart gives just 1/3 for this row, so the second reward, the hero, is added by
    // RewardTables.
    EXPECT_EQ(RewardTables::GetReward(PassSort::Dark, 201).at(1).id, ToInt(HeroHelper::NEW_HERO));

    EXPECT_FALSE(season.IsAbleToGetExtraBox());
    season.p.score = 250;
    EXPECT_EQ(season.GetLvAndMax(), std::pair(3, -1));
    EXPECT_TRUE(season.IsAbleToGetExtraBox());
    // Row 299 offers 1, 2 or 3 diamonds by track; with Battle bought, the box pays 2.
    EXPECT_THAT(season.GetExtraBoxRewards(), ElementsAre(Dia(2)));
    season.extraBox = 10;
    EXPECT_FALSE(season.IsAbleToGetExtraBox());
}

TEST_F(Progress, PassScoresFollowBattles) {
    // Maps 10, 11 and 12 have stages 0, 1 and 2. The later win at 10 mustn't lower the score and
    // the loss at 12 mustn't raise it, so the pass stays at 2, one more than stage 1.
    Battle(MapType::Stage_1, 11, true);
    Battle(MapType::Stage_1, 10, true);
    Battle(MapType::Stage_1, 12, false);
    Battle(MapType::Medusa, 305, false, 100, 0, 35);
    EXPECT_EQ(QuestRules::GetPassScore(PassKind::NormalStage), 2);
    EXPECT_EQ(quest().GetMaxStage(MapType::Stage_1), 3);
    EXPECT_EQ(QuestRules::GetPassScore(PassKind::Medusa), 35);

    QuestData::Pass& medusa = quest().GetPass(PassKind::Medusa);
    medusa.GetReward(PassSort::Normal, 701);
    EXPECT_TRUE(medusa.IsAllRewardGet(PassKind::Medusa, PassSort::Normal));
    EXPECT_FALSE(medusa.IsAllRewardGet(PassKind::Medusa, PassSort::Battle));
    EXPECT_TRUE(medusa.IsAllRewardGet(PassKind::Medusa, PassSort::Dark)) << "it has no such track";

    // Asks for the score anew at each call, since owning the hero changes the answer. Row 1021
    // needs a score of 0, yet it pays nothing until hero 102 is owned.
    const auto heroPassPays = [] {
        return quest().p_102.IsPassRewardAble(PassKind::Hero_102,
                                              QuestRules::GetPassScore(PassKind::Hero_102));
    };
    EXPECT_FALSE(heroPassPays());
    record().hero.AddHero(UnitType{102}, 1);
    EXPECT_TRUE(heroPassPays());
    EXPECT_ANY_THROW(quest().GetPass(PassKind::Hell));
}

TEST_F(Progress, BingoDrawsFillEmptyCellsFromAShrinkingPool) {
    // Max is the number of times a prize can come up: 24 + 1 fill the 25 cells and 11 + 1 the 12
    // lines.
    ChartManager::UseText(Chart::Chart_Bingo,
                          "ID,Sort,Max,Reward\n1,0,24,1/1\n2,0,1,1/2\n3,1,11,2/3\n4,1,1,2/4\n");
    QuestData::Bingo& bingo = quest().bingo13;
    bingo.ResetBingo();
    bingo.ticket = 0;
    // Without a ticket nothing is drawn, and both numbers come back as -1.
    EXPECT_EQ(bingo.DrawBingo(), std::pair(-1, -1));
    bingo.ticket = 26;
    // One draw more than there are cells: 25 draws use 25 of the 26 tickets, and the last finds no
    // empty cell.
    for (int draw = 0; draw < 26; ++draw) {
        bingo.DrawBingo();
    }
    EXPECT_EQ(bingo.ticket, 1) << "a full card takes no ticket";
    EXPECT_EQ(std::ranges::count(bingo.l_b, 1), 24);
    EXPECT_EQ(std::ranges::count(bingo.l_b, 2), 1);
    EXPECT_EQ(bingo.GetBingoRewards().size(), 12u);

    bingo.ResetBingo();
    // Cells run row by row from 0 to 24. These fill the bottom row, the right column and the
    // diagonal from 4 to 20; the other diagonal lacks cell 18.
    for (const int cell : {4, 8, 12, 16, 20, 21, 22, 23, 24, 9, 14, 19, 0, 6}) {
        bingo.l_b[cell] = 1;
    }
    EXPECT_THAT(bingo.CheckBingo(), ElementsAre(4, 9, 11));
    bingo.l_p = {3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3};
    EXPECT_THAT(bingo.GetBingoRewards(), ElementsAre(Dia(3), Dia(4), Dia(3)));

    bingo.AddResetCnt(12);
    EXPECT_TRUE(bingo.IsAbleToGetExtraBox());
    // Once 7021 is in the list, the same number of resets no longer earns a box.
    bingo.l_r.push_back(7021);
    EXPECT_FALSE(bingo.IsAbleToGetExtraBox());
}

TEST_F(Progress, TheEventEndsWhenTheConfigurationSays) {
    AssetManager::GetConfig().ev_bingo_end = "03/13/2025 00:00:00";
    // The end is inclusive: the configured second still belongs to the event.
    EXPECT_FALSE(QuestRules::IsEventEnd(midnight));
    EXPECT_TRUE(QuestRules::IsEventEnd(midnight.AddSeconds(1)));
    AssetManager::GetConfig().ev_bingo_end = "";
    EXPECT_TRUE(QuestRules::IsEventEnd(wednesday));
}

TEST_F(Progress, AMissedDayRestartsOnlyTheContinuousCalendar) {
    // Day 2 is skipped, so on day 3 the continuous calendar starts again at 1 while the normal one
    // goes on to 3. On day 8 the normal one wraps from 7 to 1 and the continuous one reaches 6.
    for (const auto& [day, normal, continuous] :
         {std::tuple{0, 1, 1}, {1, 2, 2}, {3, 3, 1}, {4, 4, 2}, {5, 5, 3}, {6, 6, 4}, {7, 7, 5}, {8, 1, 6}}) {
        const DateTime now = wednesday.AddDays(day);
        for (QuestData::Attendance* calendar : quest().ListAttendance()) {
            ASSERT_TRUE(calendar->IsAbleToGet(now));
            calendar->Attend(now);
            ASSERT_FALSE(calendar->IsAbleToGet(now.AddHours(13)));
        }
        EXPECT_EQ(std::pair(quest()._n.GetDay(now), quest()._c.GetDay(now)), std::pair(normal, continuous))
            << day;
    }
}

TEST_F(Progress, TheBalanceCountsOnlyFairTriesAtUnbeatenStages) {
    Battle(MapType::Stage_1, 10, true, 60);
    Battle(MapType::Stage_1, 10, false);
    // Neither a win in 60 seconds nor a loss at a stage already beaten moves this number, whereas
    // the battles of 61 seconds at the unbeaten stage 11 do.
    EXPECT_EQ(quest().m, 0);
    for (int loss = 0; loss < 10; ++loss) {
        Battle(MapType::Stage_1, 11, false, 61);
    }
    Battle(MapType::Stage_1, 11, true, 61);
    EXPECT_EQ(quest().m, -7);
    // These cover every battle above, counted in the balance or not: 1 + 1 + 10 + 1 = 13, with 2
    // wins and 11 losses.
    EXPECT_EQ(std::tuple(quest().p, quest().w, quest().l), std::tuple(13, 2, 11));
}

TEST_F(Progress, EndlessMapsKeepARecordForEachStageAndAreRenumberedOnce) {
    for (const auto& [stage, score] : {std::pair{5, 70}, {7, 10}, {10, 20}, {5, 30}}) {
        Battle(MapType::Heretic_1, 401, true, 100, stage, score);
    }
    // Stage 5 was played with 70 and later with 30; the lower result doesn't replace the better
    // one.
    EXPECT_EQ(quest().GetMap(MapType::Heretic_1)->GetStage(401, 5)->r, 70);
    Reload(wednesday);
    // The second reload shows that numbers already changed aren't changed again. Stages 5, 7 and
    // 10 end as two records, 1 and 2.
    Reload(wednesday);
    EXPECT_THAT(KeysOf(quest().GetMap(MapType::Heretic_1)->l_s, &QuestData::Map::Stage::s),
                ElementsAre(1, 2));
}

TEST_F(Progress, LeaguesOnlyRise) {
    quest().UpgradeTier(RankType::Ice, RankTier::Iridium);
    quest().AddRank(RankType::Ice, RankTier::Iridium, 7, 1);
    EXPECT_EQ(quest().GetTier(RankType::Ice), RankTier::Lithium);
    EXPECT_EQ(quest().GetRankRecord(RankType::Ice, 1)->r, 7);
    // The record was filed under 1; a number without one gives null, so callers have to check.
    EXPECT_EQ(quest().GetRankRecord(RankType::Ice, 2), nullptr);
    EXPECT_EQ(quest().GetTier(RankType::Daily), RankTier::Challenger);

    Load(ServerData("1.0.0"), wednesday);
    // On the first record this same call led to Lithium. Here Ice ends at Challenger, so the
    // result depends on the tier the loaded record starts from and not just on the one passed in.
    quest().UpgradeTier(RankType::Ice, RankTier::Iridium);
    EXPECT_EQ(quest().GetTier(RankType::Ice), RankTier::Challenger);
    EXPECT_EQ(quest().GetTier(RankType::Stage_Normal_1), RankTier::Master);
}

TEST_F(Progress, ABattleReportsWhatHappened) {
    using Reports = std::vector<GameResult::Mission>;
    const UnitType plain = HeroHelper::First_Hero;
    const UnitType featured = HeroHelper::NEW_HERO;
    // Lists are compared in order. Zero kills leave out _1, a lost stage still reports _7 but not
    // _8, and NEW_HERO adds _915 whether the battle is won or lost.
    const std::tuple<MapType, UnitType, bool, int, Reports> cases[] = {
        {MapType::Tuto, plain, true, 12, {{_1, 12}, {_3, 4}, {_5, 1}}},
        {MapType::Stage_1, plain, false, 0, {{_7, 1}, {_5, 1}}},
        {MapType::Stage_1,
         featured,
         true,
         3,
         {{_1, 3}, {_913, 3}, {_2, 4}, {_8, 1}, {_7, 1}, {_5, 1}, {_911, 1}, {_904, 1}, {_915, 2}}},
        {MapType::Heretic_2, featured, true, 0, {{_9, 1}, {_5, 1}, {_915, 2}}},
        {MapType::Gold_1, featured, false, 0, {{_4, 1}, {_5, 1}, {_908, 1}, {_915, 2}}}};
    // One result serves all the cases, so SetMission has to start its list afresh at each call.
    GameResult result;
    for (const auto& [map, hero, won, kills, reports] : cases) {
        result.SetMission(kills, 0, map, 4, hero, 179, won);
        EXPECT_EQ(result.listMission, reports) << ToInt(map);
    }

    ChartManager::UseText(Chart::Chart_Tower, "ID\n606\n");
    // The Tower chart is cut down to 606, so 914 is dropped. The hero isn't in it either, but its
    // 15 is kept under 1.
    result.SetEtc({{UnitType{606}, 30}, {UnitType{914}, 4}, {featured, 15}}, 1);
    EXPECT_THAT(result.listEtc, ElementsAre(GameResult::Etc{606, 30}, GameResult::Etc{1, 15}));

    result.listRewards = {Dia(100), Reward::GetReward(RewardType::PetKeyA, 1)};
    // Diamonds are doubled, but the pet key stays at 1.
    result.DoubleAD();
    EXPECT_THAT(KeysOf(result.listRewards, &Reward::count), ElementsAre(200, 1));
}

}  // namespace
}  // namespace game
