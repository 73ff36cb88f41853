/*
 * Checks rules that hold for towers whatever their type: how attack, pace and range add up, what a
 * lock or a curse does to a tower's level, and what the deck and the field hand to the battle.
 * Chart cells and the deck are set before StartBattle; stats, cards, towers and monsters come
 * after it.
 */
#include "game/catalogue/tower_helper.h"
#include "tower_test.h"

namespace game {
namespace {

using enum UnitType;

TEST_F(TowerTest, NumbersFollowTheLevelTheStatsAndEveryPickAtOnce) {
    const auto fasterCard = static_cast<BuffType>(60102);
    Tune(Tower_1, {{"Atk", 100}, {"AttackSpeed", 1}, {"Range", 3}});
    Tune(BuffType::Tower_1_Att, {{"Value_1", 20}});
    Tune(BuffType::Tower_1_Range, {{"Value_1", 1}});
    Tune(fasterCard, {{"Value_1", 100}});
    StartBattle();
    Tower* tower = Build(Tower_1, {0, 0}, 2);
    // At 4 away the monster is one beyond the tuned range of 3, so it stays unhurt until the range
    // card adds 1.
    Monster* far = Dummy({4, 0});
    Wait(1);
    EXPECT_FLOAT_EQ(tower->GetAtt(), 200);
    EXPECT_EQ(tower->GetCri(), 0);
    EXPECT_EQ(tower->GetCriDmg(), 150);
    EXPECT_EQ(Lost(far), 0);

    // Stat and cards multiply: attack is 200 × 1.1 × 1.4 = 308, the two picks of 20 making up the
    // 40 percent, and the interval is 1 / (1.25 × 2) = 0.4.
    AddStat(StatType::Tower_AttPerUp, {10});
    AddStat(StatType::Tower_AspdUp, {25});
    Grant(BuffType::Tower_1_Att, 2);
    Grant(BuffType::Tower_1_Range);
    Grant(fasterCard);
    EXPECT_FLOAT_EQ(tower->GetAspd(), 0.4f);
    EXPECT_NEAR(NextHit(far), 308, 0.1);

    // 1900 percent more pace divides 0.4 by 20, which gives 0.02; the plain reading stops at the
    // floor.
    tower->AddCC(CC_ASPD(CrowdControl::Hero_3_AspdUp, 0, 1900));
    EXPECT_FLOAT_EQ(tower->GetAspd(), Tower::kMinInterval);
    EXPECT_FLOAT_EQ(tower->GetAspd(Tower::kUnfloored), 0.02f);
}

TEST_F(TowerTest, TheStartersLoseNoHitWhenEveryAttackIsRepeated) {
    StartBattle();
    AddStat(StatType::TowerDoubleAttack, {100});
    for (const UnitType type : TowerHelper::First_Towers()) {
        Monster* monster = Dummy({2, -0.3f});
        Settle();
        Tower* tower = Build(type, {0, 0});
        Wait(3);
        // Lost health divided by attack counts hits, so each starter has to land 20 to 30 in three
        // seconds.
        EXPECT_NEAR(Lost(monster) / tower->GetAtt(), 25, 5) << EnumName(type);
        TowerManager::RemoveTower(tower);
        Kill(monster);
        Wait(1);
    }
}

TEST_F(TowerTest, ALockStopsATowerUntilItLevelsUp) {
    StartBattle();
    Tower* tower = Build(Tower_8, {0, 0});
    tower->AddCC(CC_Lock());
    Monster* monster = Dummy({2, 0});
    Wait(4);
    EXPECT_EQ(Lost(monster), 0);
    EXPECT_TRUE(tower->IsEf(Ef_Type::Ef_Lock));

    // Far more levels than there are: the level stops at the last one, counted from zero.
    tower->LvUp(99);
    EXPECT_EQ(tower->lv, tower->GetMaxLv() - 1);
    EXPECT_FALSE(tower->IsEf(Ef_Type::Ef_Lock));
    EXPECT_GT(NextHit(monster), 0);
}

TEST_F(TowerTest, EachFurtherCurseCostsALevelAndThenTheTower) {
    StartBattle();
    Tower* tower = Build(Tower_2, {0, 0}, 1);
    const CC_ASPD curse(CrowdControl::AspdDown_ByNerf29, 0, -30);
    tower->AddCC(curse);
    EXPECT_EQ(tower->lv, 1);
    tower->HideEf(Ef_Type::Ef_R6_Ability);
    Wait(1);
    EXPECT_FALSE(tower->IsCC(curse.type)) << "it lasts as long as its mark";

    // With the mark gone, the first curse is free again, the second costs the level and the third
    // the tower.
    tower->AddCC(curse);
    tower->AddCC(curse);
    EXPECT_EQ(tower->lv, 0);
    tower->AddCC(curse);
    EXPECT_EQ(TowerManager::GetTowerCnt(), 0);
    EXPECT_FALSE(tower->IsEf(Ef_Type::Ef_R6_Ability));
}

TEST_F(TowerTest, HighTowersOfTheDeckBringCardsAtTheStart) {
    loadout.l_eTowers.resize(3);
    int slot = 0;
    for (const UnitType type : {Tower_29, Tower_33, Tower_35}) {
        loadout.l_eTowers[slot].t = type;
        loadout.l_eTowers[slot++].lv = type == Tower_33 ? 1 : TowerHelper::TOWER_MAX_LV;
    }
    loadout.l_AllTowers = loadout.l_eTowers;
    StartBattle();
    Wait(1);
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Break), 1);
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Tower), 2);
}

TEST_F(TowerTest, AutoChessDrawsFromWhatStandsOnTheField) {
    StartBattle(MapType::AutoChess);
    // An empty field falls back on the starters; afterwards the list follows the order of
    // building.
    EXPECT_EQ(TowerManager::GetEquips(), TowerHelper::First_Towers());
    Build(Tower_4, {2, 0});
    Build(Tower_1, {4, 0});
    EXPECT_THAT(TowerManager::GetEquips(), testing::ElementsAre(Tower_4, Tower_1));
}

}  // namespace
}  // namespace game
