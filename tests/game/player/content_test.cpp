/*
 * Walks the game's chart tables through the catalogue, shop, quest and reward rules and expects a
 * usable result from the rows it visits. The loops take their rows, sources and ids from the
 * charts, enums and helpers, so added content is mostly picked up without an edit here. Rewards go
 * through the shared ExpectShowable check, and tests that need a player change the fixture's
 * record first. SCOPED_TRACE or a streamed id names the row that failed.
 */
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/house_display.h"
#include "game/display/pet_display.h"
#include "game/display/relics_display.h"
#include "game/display/reward_display.h"
#include "game/foundation/lan.h"
#include "game/player/guild_life.h"
#include "game/player/relics_rules.h"
#include "game/player/reward_tables.h"
#include "game/player/shop_rules.h"
#include "support/record_test.h"
#include "support/reward_checks.h"

// The shipped tables against the rules that read them. A text that no table holds is a logged error, which
// fails the test.

namespace game {
namespace {

using PlayerContent = RecordTest;

// Grades 0 to 7 are cast to the pet, house and relic enums alike, so a grade added to one of them
// isn't visited until this number rises.
constexpr int kGrades = 8;

TEST_F(PlayerContent, EverySourceHasAPetAndAHouseAtEveryGrade) {
    for (const ItemAcquisition source : EnumValues<ItemAcquisition>()) {
        for (int grade = 0; grade < kGrades; ++grade) {
            PetData::Pet pet =
                PetData::Pet().Init(PetHelper::GetRandPet(PetGrade{grade}, source), PetGrade{grade});
            pet.SetLv(PetHelper::GetUpgradeMax(pet.g));
            EXPECT_GT(PetHelper::GetStat(pet.b, pet.g, 0), 0);
            const auto house = HouseData::House().Init(
                HouseHelper::GetRandHouse(HouseGrade{grade}, source, 1), HouseGrade{grade});
            EXPECT_GT(HouseHelper::GetStat(house.b, house.g, 0), 0);
        }
    }
    for (const StatType stat : PetHelper::PET_AB_CANDIDATES) {
        // The roll is an index into the stat's values, so the highest one is Count - 1: a Count of
        // 10 gives 9.
        PetData::Pet::Ab best{stat, {{ChartManager::GetDataInt(Chart::Chart_Stat, stat, "Count") - 1}}};
        EXPECT_GT(best.GetValueSum(), 0);
    }
}

TEST_F(PlayerContent, EveryMapWithASourceDropsPetsAndRelicsEvenPastItsLastStage) {
    for (const ChartRow& map : ChartManager::GetChart(Chart::Chart_MapManager)) {
        SCOPED_TRACE(map.id());
        const UnitType pet =
            PetHelper::GetMapRandDrop(map.id(), PetHelper::GetMapRandGrade(map.id(), 100'000));
        // The equality works both ways: a map with a PetDrop text must yield a pet, and a map
        // without one must yield the default UnitType.
        EXPECT_EQ(pet == UnitType{}, map.Text("PetDrop").empty());
        // Relics are checked in one direction, since a map with an empty ItemDrop isn't asked for
        // a drop.
        if (!map.Text("ItemDrop").empty()) {
            EXPECT_TRUE(RelicsRules::GetDrop(map.id(), 100'000));
        }
    }
}

TEST_F(PlayerContent, EveryCollectibleHasItsTexts) {
    for (const UnitType pet : PetHelper::GetAllPets()) {
        EXPECT_NE(PetDisplay::GetName(pet, PetGrade::Legendary), "");
        EXPECT_NE(PetDisplay::GetExplain(pet), "");
    }
    for (const HouseType house : HouseHelper::GetAll()) {
        EXPECT_NE(HouseDisplay::GetName(house, HouseGrade::God), "");
        EXPECT_NE(HouseDisplay::GetExplain(house), "");
    }
    // 200 draws over 8 grades make 25 relics for each grade, because Init is given nothing but the
    // grade.
    for (int draw = 0; draw < 200; ++draw) {
        const auto relic = RelicsData::Relics().Init(RelicsGrade{draw % kGrades});
        EXPECT_NE(RelicsDisplay::GetName(relic), "");
        EXPECT_EQ(RelicsDisplay::GetRelicsAbilityInfos(relic).size(), 3u);
    }
    for (const int skin : HeroHelper::GetAllSkins()) {
        EXPECT_NE(RewardDisplay::GetExplain(Reward::GetReward(RewardType::Skin, 1, skin)), "");
    }
}

TEST_F(PlayerContent, EveryShopRowRollsAndAllSkinsLeavePricesAndSweeps) {
    for (const int skin : HeroHelper::GetAllSkins()) {
        // The skins must be owned before the shop rows below are rolled, so that each row has to
        // find an offer and a price with no new skin left to give.
        record().hero.AddSkin(skin);
    }
    EXPECT_GT(ShopRules::SOTANG_Min(), 0);
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_DailyShop)) {
        const CostData::DailyShop::Product offer(row.id(), row.Int("Limit"));
        ExpectShowable(offer.GetReward());
        // Rows with an id up to 2 must be free and the others must cost something: a price on row
        // 2 fails, and so does a zero on row 3.
        EXPECT_EQ(offer.GetPrice() == 0, row.id() <= 2) << row.id();
    }
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_GuildShop)) {
        ExpectShowable(GuildLife::Product(row.id(), 1).GetReward());
    }
}

TEST_F(PlayerContent, EveryQuestCanBeFinishedAndClaimed) {
    QuestData& quest = record().quest;
    // Guild quests other than the login ignore reports while the player has no guild.
    ServerManager::guild.emplace().GuildUid = "g";
    for (QuestData::Quest* list : quest.All()) {
        const std::vector<QuestType> quests = QuestHelper::GetChartQuests(list->GetSort());
        EXPECT_FALSE(quests.empty());
        for (const QuestType type : quests) {
            SCOPED_TRACE(ToInt(type));
            const int target = list->GetTargetValue(type);
            // An ASSERT, not an EXPECT, because the test has to stop before GetAllReward is called
            // on a target of zero.
            ASSERT_GT(target, 0) << "claiming all would never end";
            const int mission = ChartManager::GetDataInt(Chart::Chart_Quest, type, "Mission");
            EXPECT_NE(Lan::Format(Format("Quest_Ex_{0}", mission), target), "");
            // Going far past the target, 100 for a target of 5, lets a quest with several steps
            // pay more than one of them in a single claim.
            list->AchieveQuest(type, 20 * target);
            const std::vector<Reward> rewards = list->GetAllReward();
            EXPECT_FALSE(rewards.empty());
            std::ranges::for_each(rewards, ExpectShowable);
        }
    }
    EXPECT_EQ(quest.n_h24.GetScore(), quest.n_h24.GetMaxScore());
    // Claiming in chart order moves the guide along, and after the last quest it points one past
    // it: 1703 if the last id were 1702.
    EXPECT_EQ(ToInt(quest.g_m.parserID),
              ToInt(QuestHelper::GetChartQuests(QuestSort::GuideMission).back()) + 1);
}

TEST_F(PlayerContent, EveryPassRisesAndPaysOnEachTrackThatCanBeOwned) {
    for (const auto& [kind, pass] : record().quest.AllPass()) {
        // Starting at -1 lets the first row ask for a score of 0.
        int previous = -1;
        for (const int id : QuestHelper::GetPassIds(kind)) {
            SCOPED_TRACE(id);
            const int score = ChartManager::GetDataInt(Chart::Chart_Pass, id, "Score");
            // exchange hands back the old score while storing the new one, so scores must rise
            // strictly: 0, 100, 200 passes and 0, 100, 100 fails.
            EXPECT_GT(score, std::exchange(previous, score));
            for (const PassSort track : {PassSort::Normal, PassSort::Battle, PassSort::Dark}) {
                const std::vector<Reward> rewards = RewardTables::GetReward(track, id);
                // The Dark track must pay on the season pass and be empty on every other pass.
                EXPECT_EQ(rewards.empty(), track == PassSort::Dark && kind != PassKind::Season);
                std::ranges::for_each(rewards, ExpectShowable);
            }
        }
        EXPECT_GT(previous, 0) << "pass " << ToInt(kind) << " has no rows";
    }
}

TEST_F(PlayerContent, TheEventsHaveEnoughPrizes) {
    // A card has 25 cells and 12 lines (5 rows, 5 columns, 2 diagonals), and each needs a prize of
    // its own.
    EXPECT_GE(QuestData::Bingo::GetParserIdsWithMax(0).size(), 25u);
    EXPECT_GE(QuestData::Bingo::GetParserIdsWithMax(1).size(), 12u);
    for (const Chart chart : {Chart::Chart_Bingo, Chart::Chart_Roulette, Chart::Chart_Board}) {
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            ExpectShowable(Reward::GetReward(row.Text("Reward")));
        }
    }
}

TEST_F(PlayerContent, EveryAbilityNodeIsUniqueAndGivesSomething) {
    const ChartSheet& grid = ChartManager::GetSheet(Chart::Chart_AbilityID);
    ASSERT_EQ(grid.at(12).at(12), 144);
    // The centre id is seeded as seen, which keeps it out of the value check but still in the
    // final count of 625.
    std::set<int> seen{144};
    for (const std::vector<int>& row : grid) {
        for (const int id : row) {
            const HeroData::Ability node{id};
            // The insert comes first so that a node without an ability type is counted too. A
            // repeated id is skipped here and shows up as a total below 625.
            if (seen.insert(id).second && node.GetAbType() != 0) {
                EXPECT_GT(node.GetValue(), 0) << id;
            }
        }
    }
    EXPECT_EQ(seen.size(), 25u * 25u);
}

}  // namespace
}  // namespace game
