/*
 * Checks the arithmetic and bookkeeping of what a player collects: account levels, heroes, towers,
 * items, pets, houses and relics. Most tests replace a chart with a few lines of CSV through
 * ChartManager::UseText, so the expected numbers can be worked out from the text in the test. They
 * then change the record and read it back, or ask a rules or helper class about it. Record, badges
 * and inventory are shared by these classes, so what a test adds or locks earlier is input to its
 * later steps.
 */
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/display/relics_display.h"
#include "game/foundation/lists.h"
#include "game/player/hero_roster.h"
#include "game/player/house_rules.h"
#include "game/player/pet_rules.h"
#include "game/player/relics_rules.h"
#include "game/player/tower_deck.h"
#include "support/record_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using Collection = RecordTest;

constexpr UnitType kPetA{901};
constexpr UnitType kPetB{902};

// Every level takes 100 exp, two hero pieces, and three or four tower pieces.
void UseFlatLevels() {
    // The exp column is a running total: level 1 ends at 100, level 2 at 200. The tower columns
    // are chosen by grade, so grade 1 pays 4 pieces a level.
    std::string csv = "ID,OutGame_Exp,Hero_Piece,Tower_Piece_0,Tower_Piece_1\n";
    for (int lv = 1; lv <= 250; ++lv) {
        csv += std::to_string(lv) + "," + std::to_string(lv * 100) + ",2,3,4\n";
    }
    ChartManager::UseText(Chart::Chart_Lv, csv);
}

TEST_F(Collection, TheAccountSkipsLevel200AndStopsAt250) {
    UseFlatLevels();
    HeroData& account = record().hero;
    account.AddExp(130);
    // A negative amount is ignored. Of the 130 exp, level 1 takes 100, which leaves 30 of the 100
    // that level 2 needs.
    account.AddExp(-50);
    const auto [lv, need, gained] = account.GetAccountLvTuple();
    EXPECT_EQ(std::tuple(lv, need, gained), std::tuple(2, 100, 30));

    // 130 + 19,769 = 19,899, one short of the end of level 199. The next point would open level
    // 200, which is passed over for 201.
    account.AddExp(19'900 - 131);
    EXPECT_EQ(account.GetAccountLv(), 199);
    account.AddExp(1);
    EXPECT_EQ(account.GetAccountLv(), 201);
    // More than 32 bits hold. Afterwards exp stands at 19,900, the value that read as level 201
    // above, yet the level is 250: beyond level 200, exp alone does not tell the level.
    account.AddExp(5'000'000'000);
    EXPECT_EQ(account.exp, 19'900);
    EXPECT_EQ(account.GetAccountLv(), 250);
}

TEST_F(Collection, PiecesRaiseHeroesAndTowersUpToTheirCaps) {
    UseFlatLevels();
    ChartManager::UseText(Chart::Chart_Tower, "ID,Grade\n606,1\n");
    record().hero.AddHero(UnitType{102}, 2);
    EXPECT_TRUE(badges().IsHeroNew());
    EXPECT_EQ(record().hero.GetHero(UnitType{102})->LvUp(), 0) << "one piece became the hero";
    record().hero.AddHero(UnitType{102}, 99);
    HeroData::Hero& hero = *record().hero.GetHero(UnitType{102});
    // LvUp returns 0 when it raises nothing, which ends the loop. Of 1 + 99 pieces, 19 levels take
    // 38 and 62 stay, so the cap stops it and not a lack of pieces.
    while (hero.LvUp() != 0) {
    }
    EXPECT_EQ(std::pair(hero.lv, hero.cd), std::pair(20, 100 - 19 * 2));

    // One piece becomes the tower and 100 remain. The 24 levels from 1 to 25 take 96 of them; the
    // 4 left would pay for another level, but the remaining attempts change nothing.
    record().tower.AddTower(UnitType{606}, 101);
    TowerData::Tower& tower = *record().tower.GetTower(UnitType{606});
    for (int attempt = 0; attempt < 30; ++attempt) {
        tower.LvUp();
    }
    EXPECT_EQ(std::pair(tower.lv, tower.c), std::pair(25, 4));
}

TEST_F(Collection, AbilityNodesCostPointsAndGiveTheirLevelsValue) {
    // The first three charts are grids read by position. Node 9 is in the second row, first
    // column, so it has type 2 and level 4. Levels count from 0, so level 4 of page 2 reads
    // Value_5, which is 12.5.
    ChartManager::UseText(Chart::Chart_AbilityID, "7,8\n9,10");
    ChartManager::UseText(Chart::Chart_AbilityType, "1,1\n2,1");
    ChartManager::UseText(Chart::Chart_AbilityLevel, "0,0\n4,0");
    ChartManager::UseText(Chart::Chart_AbilityPage, "ID,StatType,Value_1,Value_5\n1,1,1,1\n2,8,3,12.5\n");
    HeroData& account = record().hero;
    account.LearnAbility(9);
    account.LearnAbility(9);
    EXPECT_EQ(account.GetAbilityCount(), 0);
    EXPECT_EQ(account.l_ab3.at(0).GetStatType(), StatType::Hero_AttPerUp);
    EXPECT_EQ(account.l_ab3.at(0).GetValue(), 12.5f);
    // Resetting gives the spent points back, so the count rises from 0 to 2.
    account.ResetAbility();
    EXPECT_EQ(account.GetAbilityCount(), 2);
}

TEST_F(Collection, SeasonGrowthFillsEveryAbilityAndResetsMonthly) {
    ChartManager::UseText(Chart::Chart_SeasonGrowth, "ID,Stat,Value_1,Value_2,Max\n1,1,1.5,2,3\n2,8,1,0,1\n");
    HeroData::SeasonGrowth& growth = record().hero.sg;
    growth.l = 9;
    // Ends because the abilities are full and not because points run out: the maxima 3 and 1 use 4
    // of 10 points, which leaves 6. Ability 1 at level 3 gives 3 * 1.5 and 3 * 2.
    while (growth.LearnRandom()) {
    }
    EXPECT_EQ(growth.GetLeftPoint(), 6);
    EXPECT_THAT(growth.GetAb(1)->GetValues(), ElementsAre(4.5f, 6));

    EXPECT_TRUE(growth.IsResetAble(wednesday));
    growth.ResetGrowth(wednesday);
    EXPECT_EQ(growth.GetLeftPoint(), 10);
    // The calendar month decides, not the time passed: the last second of March is still refused,
    // the first of April is allowed.
    EXPECT_FALSE(growth.IsResetAble({2025, 3, 31, 23, 59, 59}));
    EXPECT_TRUE(growth.IsResetAble({2025, 4, 1}));
}

TEST_F(Collection, ASecondItemWaitsInStorageUntilItReplacesTheFirst) {
    // The weights 0/1 leave only the second stat to be drawn, and a count of 2 gives two
    // abilities. Of the towers only 602 is both available and has a LvUpAtt, so both abilities
    // name it.
    ChartManager::UseText(Chart::Chart_Grade, "ID,AbilityCount,AbilityStat,AbilityPer\n3,2,1/5,0/1\n");
    ChartManager::UseText(Chart::Chart_Tower, "ID,Available,LvUpAtt\n601,1,0\n602,1,5\n603,0,5\n");
    ItemData& items = record().item;
    badges().ChangeLock(1);
    items.AddItem({ItemType::Axe, ItemGrade::Elite, 7});
    items.AddItem({ItemType::Axe, ItemGrade::Elite, 8});
    // The newest comes first. Ids 1 to 4 are the items already worn, so the two axes became 5 and
    // 6.
    EXPECT_THAT(KeysOf(items.l_lamp, &ItemData::Item::id), ElementsAre(6, 5));
    EXPECT_THAT(KeysOf(items.l_lamp[0].l_ab, &ItemData::Item::Ability::i), ElementsAre(602, 602));

    // Element 1 is item 5, the older of the two. It takes the place of item 1, and item 6 goes on
    // waiting.
    items.LampItem(items.l_lamp[1]);
    EXPECT_THAT(KeysOf(items.l_i, &ItemData::Item::id), ElementsAre(5, 2, 3, 4));
    EXPECT_EQ(items.GetStorageLeft(), 199);
    // Item 1 is no longer worn, and Check clears the lock that was set on its id.
    items.Check();
    EXPECT_FALSE(badges().IsLock(1));
}

TEST_F(Collection, PetsGainAbilitiesAsTheyLevel) {
    ChartManager::UseText(Chart::Chart_PetGrade, "ID,AdditionalCnt\n0,0\n2,2\n");
    EXPECT_THAT(PetData::Pet().Init(kPetA, PetGrade::Normal).a, IsEmpty());

    PetData::Pet pet = PetData::Pet().Init(kPetA, PetGrade::Unique, StatType::Hero_AspdUp);
    EXPECT_EQ(pet.b, StatType::Hero_AspdUp);
    const auto expect = [&pet](size_t stats, int levels) {
        std::set<StatType> different;
        for (const PetData::Pet::Ab& ability : pet.a) {
            different.insert(ability.t);
            // Counts down from the expected total, so 0 at the end means the levels of all
            // abilities add up to it.
            levels -= ability.lv();
        }
        EXPECT_EQ(different.size(), stats) << "at level " << pet.l;
        EXPECT_EQ(levels, 0) << "at level " << pet.l;
    };
    // Each entry holds the pet's level, the number of different stats and the sum of their levels.
    // In the last one 4 stats carry 6 levels, so further gains raise stats the pet already has.
    for (const auto& [lv, stats, levels] : {std::tuple{2, 2, 2}, {3, 3, 3}, {7, 4, 4}, {20, 4, 6}}) {
        pet.SetLv(lv);
        expect(stats, levels);
    }
    pet.ResetAD();
    expect(4, 6);
    // SetLv(20) was held at 15, and ResetAD draws the abilities anew without touching the pet's
    // level.
    EXPECT_EQ(pet.l, 15);

    ChartManager::UseText(Chart::Chart_Stat, "ID,Count,Value_1,Value_2\n1,2,0.5,4\n");
    // The inner numbers pick the value column, counted from 0: 4 + 0.5 + 4 = 8.5.
    EXPECT_EQ((PetData::Pet::Ab{StatType{1}, {{1}, {0}, {1}}}.GetValueSum()), 8.5f);
}

TEST_F(Collection, MergesTakeTheNewestUnlockedOfOneTypeAndGrade) {
    // Ids follow the order of adding: 0 to 3 are kPetB, 4 to 9 kPetA, and the Epic one added next
    // is 10.
    for (const UnitType type : {kPetB, kPetB, kPetB, kPetB, kPetA, kPetA, kPetA, kPetA, kPetA, kPetA}) {
        record().pet.AddPet(PetData::Pet().Init(type, PetGrade::Rare));
    }
    record().pet.AddPet(PetData::Pet().Init(kPetA, PetGrade::Epic));
    badges().ChangePetLock(8);
    const auto sets = PetRules::GetPetMixAbleList(record().pet.l_p, PetGrade::Rare);
    ASSERT_EQ(sets.size(), 2u);
    // Four make a set, newest first. Locked 8 is skipped, and 4 is left over because one pet makes
    // no second set.
    EXPECT_THAT(KeysOf(sets[0], &PetData::Pet::id), ElementsAre(9, 7, 6, 5));
    EXPECT_THAT(KeysOf(sets[1], &PetData::Pet::id), ElementsAre(3, 2, 1, 0));
    EXPECT_FALSE(PetRules::IsAbleToMix(PetGrade::Epic));

    for (int count = 0; count < 3; ++count) {
        record().house.AddHouse(HouseType::_201, HouseGrade::Epic);
    }
    EXPECT_TRUE(HouseRules::IsAbleToMix(HouseGrade::Epic));
    // Houses merge in threes; with one of the three locked, the two others are not enough.
    badges().ChangeHouseLock(1);
    EXPECT_FALSE(HouseRules::IsAbleToMix(HouseGrade::Epic));
}

TEST_F(Collection, SellingRefundsHalfTheUpgradesRoundedToEven) {
    ChartManager::UseText(Chart::Chart_PetGrade, "ID,Sell_Gold,Upgrade_Gold,Stat_1\n0,100,5,1.5\n");
    // The upgrade to level n costs n * 5. Level 1 has cost 5, half is 2.5 and rounds to 2; level 2
    // has cost 15, half is 7.5 and rounds to 8.
    for (const auto& [lv, gold] : {std::pair{0, 100}, {1, 102}, {2, 108}, {3, 115}}) {
        EXPECT_EQ(PetHelper::GetSellGold(PetGrade::Normal, lv), gold);
    }
    // From level 2 to 4: 3 * 5 + 4 * 5 = 35.
    EXPECT_EQ(PetHelper::GetUpgradeGold(PetGrade::Normal, 2, 4), 35);
    // A stat grows by its base with each level, starting at one base on level 0: 1.5 * 3 = 4.5. A
    // stat without a column, as below, gives 0.
    EXPECT_EQ(PetHelper::GetStat(StatType{1}, PetGrade::Normal, 2), 4.5f);
    EXPECT_EQ(PetHelper::GetStat(StatType{2}, PetGrade::Normal, 2), 0);
}

TEST_F(Collection, DrawsKeepToSourceGradeAndLevel) {
    ChartManager::UseText(
        Chart::Chart_Pet,
        "ID,Available,Grade,Acquisition\n901,1,0,Nonsense/Box\n902,1,2,All\n903,0,0,Box\n904,1,0,1\n");
    // The grade column is the lowest grade at which a pet is drawn, so 901 with grade 0 also comes
    // as Rare, while 902 needs Unique. An unknown source name is passed over and the Box behind it
    // still counts.
    EXPECT_THAT(PetHelper::GetCandidates(ItemAcquisition::Box, PetGrade::Rare), ElementsAre(kPetA));
    // A source may also be written as a number: the 1 of pet 904 reads as Map_2. Pet 903 is not
    // available and never a candidate.
    EXPECT_THAT(PetHelper::GetCandidates(ItemAcquisition::Map_2, PetGrade::Unique),
                ElementsAre(kPetB, UnitType{904}));
    // No pet fits both this grade and this source, and a draw from nothing throws.
    EXPECT_ANY_THROW(PetHelper::GetRandPet(PetGrade::Normal, ItemAcquisition::Gold_1));

    ChartManager::UseText(Chart::Chart_Housing,
                          "ID,Available,Type,Grade,NeedLv,Acquisition\n1,1,0,0,10,All\n2,1,0,4,1,All\n201,1,"
                          "1,0,1,All\n301,1,2,0,1,All\n");
    // House 1 needs level 10, house 2 has too high a grade, and 301 differs from 201 only in its
    // type. Twenty draws give a wrong candidate the chance to show up.
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(HouseHelper::GetRandHouse(HouseGrade::Elite, ItemAcquisition::Box, 9), HouseType::_201);
    }
}

TEST_F(Collection, OnlyPlacedQuestHousesCountKillsAndEachBattlePaysOnce) {
    ChartManager::UseText(Chart::Chart_Housing, "ID,Quest,Count,Reward\n1,,,\n2,0,100,2/10\n3,601,50,1/5\n");
    HouseData& houses = record().house;
    houses.AddKill({HouseType{1}, HouseType{3}}, 0, 500);
    EXPECT_THAT(houses.l_q, IsEmpty()) << "an ordinary house is no melee quest";

    // The same house is placed twice, yet the 250 kills count once. Each check pays a single
    // reward and takes 100 off: 250, 150, 50, and then there is nothing left to pay.
    houses.AddKill({HouseType{2}, HouseType{2}}, 0, 250);
    EXPECT_THAT(houses.CheckKillReward(), ElementsAre(Reward::GetReward(RewardType::Dia, 10)));
    EXPECT_EQ(houses.GetKill(0), 150);
    EXPECT_EQ(houses.CheckKillReward().size(), 1u);
    EXPECT_THAT(houses.CheckKillReward(), IsEmpty());
}

TEST_F(Collection, ARelicsLevelIsSpreadOverThreeAbilities) {
    // The weights 0/1 leave only stat 8 with its value of 1.5; the 9 of the other stat would show
    // up in the sum at once.
    ChartManager::UseText(Chart::Chart_RelicsGrade,
                          "ID,AbilityStat,AbilityPer,AbilityValue\n0,1/8,0/1,9/1.5\n");
    RelicsData::Relics& relic = record().relics.AddRelics(RelicsType::Gray, RelicsGrade::Normal, 1);
    // Only the sum is fixed, as it is left to chance which of the three abilities a level goes to.
    const auto total = [&relic] {
        float sum = 0;
        for (const RelicsData::Relics::Ab& ability : relic.l_ab) {
            sum += ability.GetValueSum(relic.g);
        }
        return sum;
    };
    EXPECT_EQ(total(), 3 * 1.5f);
    // Three abilities start with one share each and five levels add five more: 8 * 1.5. ResetAD
    // may spread them differently but keeps the eight.
    relic.SetLv(5);
    EXPECT_EQ(total(), 8 * 1.5f);
    relic.ResetAD();
    EXPECT_EQ(total(), 8 * 1.5f);
    EXPECT_THAT(RelicsDisplay::GetName(relic), testing::StartsWith("[+5]<color=#665D58>["));
}

TEST_F(Collection, TwoOrFourMatchingRelicsMakeASet) {
    ChartManager::UseText(Chart::Chart_Relics, "ID,Stat,Value_1,Value_2\n1,3,10,25/1\n");
    // Stores the relic first, as it is worn by the id it gets on being added; the ids run from 0
    // in the order of the calls.
    const auto wear = [](RelicsType type, int rune, int piece) {
        const auto relic = RelicsData::Relics().Init(type, RuneType{rune}, RelicsGrade::Normal, piece);
        inventory().EquipRelics(record().relics.AddRelics(relic).id, piece);
    };
    wear(RelicsType::Gray, 1, 0);
    wear(RelicsType::Gray, 2, 1);
    wear(RelicsType::Red, 2, 2);
    EXPECT_THAT(RelicsRules::GetRelicsSet(RelicsRules::GetEquips()), ElementsAre(Pair(RelicsType::Gray, 2)));
    EXPECT_THAT(RelicsRules::GetRuneSet(RelicsRules::GetEquips()), ElementsAre(Pair(RuneType{2}, 2)));
    // This relic takes slot 2 from the red one, which stays in the record but no longer counts
    // towards a set.
    wear(RelicsType::Gray, 3, 2);
    wear(RelicsType::Gray, 4, 3);
    EXPECT_THAT(RelicsRules::GetRelicsSet(RelicsRules::GetEquips()), ElementsAre(Pair(RelicsType::Gray, 4)));
    // Three pieces still give the value for two; the second column applies from four.
    EXPECT_THAT(RelicsHelper::GetSetValue(RelicsType::Gray).For(3), ElementsAre(10));
    EXPECT_THAT(RelicsHelper::GetSetValue(RelicsType::Gray).For(4), ElementsAre(25, 1));

    // Removing a relic that is worn empties its slot to -1, and the others keep their places.
    record().relics.RemoveRelics({1});
    EXPECT_THAT(inventory().GetPreset().l_relics, ElementsAre(0, -1, 3, 4));
}

TEST_F(Collection, CoOpPicksAreMadeUpWithLoans) {
    record().tower.l_t = {{UnitType{620}, 1, 1}, {UnitType{607}, 1, 9}};
    // The named tower 620 is left out although the player owns it. The owned 607 comes first with
    // its own level 9, and 606 and 608 are lent to make three.
    const auto towers = TowerDeck::PickRandTower(3, UnitType{620});
    EXPECT_THAT(KeysOf(towers, &TowerData::Tower::t),
                ElementsAre(UnitType{607}, UnitType{606}, UnitType{608}));
    EXPECT_EQ(towers[0].lv, 9);

    record().hero.l_h = {{UnitType{199}, 1}, {UnitType{102}, 1}};
    // Of the owned heroes only 102 is picked; 101 and 103 fill up the rest, passing over 102,
    // which is already there.
    EXPECT_THAT(KeysOf(HeroRoster::PickRandHero(3), &HeroData::Hero::t),
                ElementsAre(UnitType{102}, UnitType{101}, UnitType{103}));
}

TEST_F(Collection, AHeroAbilityIsAListOfStats) {
    // A bar separates the stats and slashes split off their values: 8/5/1.5 is stat 8 with 5 and
    // 1.5, and 1171 alone has no values. The second ability names stat 8 twice, which throws.
    ChartManager::UseText(Chart::Chart_Hero, "ID,Ability_1,Ability_2\n101,8/5/1.5|1171,8/1|8/2\n");
    EXPECT_THAT(HeroHelper::GetHeroAbility(UnitType{101}, 0),
                ElementsAre(Pair(StatType{8}, ElementsAre(5, 1.5f)), Pair(StatType{1171}, IsEmpty())));
    EXPECT_ANY_THROW(HeroHelper::GetHeroAbility(UnitType{101}, 1));
}

}  // namespace
}  // namespace game
