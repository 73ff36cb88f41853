/*
 * Checks what worn items do by themselves and what cards do when dragged onto the field. Item
 * tests write a single power into the chart, start the battle and put the hero's weapon out of
 * action, so that damage seen on a dummy comes from the item. Card tests deal a card, hold it over
 * a point and release it, then look at the hand as well as the field, because a card that finds no
 * target must stay. Effects that depend on contact need Settle before they are checked.
 */
#include "engine/platform/input.h"
#include "game/battle/curses/curse_manager.h"
#include "game/battle/objects/map_obj.h"
#include "game/battle/objects/map_obj_manager.h"
#include "hero_test.h"

namespace game {
namespace {

using Goods = ShopGoodsType;
using enum CrowdControl;

// Each test calls StartWearing first, since it writes the chart, equips the item and only then
// starts the battle. Disarm comes last because it needs the hero of that battle.
class WornItem : public HeroTest {
protected:
    // The item with just this power, which is named after it.
    void StartWearing(int item, std::string_view values) {
        // For item 7208 and "1/250" the cell reads "7208|1/250": the number of the stat, a bar,
        // then its values parted by slashes.
        SetCell(Chart::Chart_Item, item, "ExtraStat_1", fmt::format("{}|{}", item, values));
        Wear(ItemType{item});
        StartBattle();
        Disarm();
    }

    // The share is a multiple of the hero's attack, so a power of 250 percent is passed as 2.5.
    // NextHit counts from the damage already taken, which lets a test call this again on the same
    // monster.
    void ExpectHit(const Monster* monster, float share) {
        EXPECT_NEAR(NextHit(monster), hero()->GetAtt() * share, 0.05f);
    }
};

TEST_F(WornItem, TheMeteorFallsOnTheLowestMonsterEvenWhileTheHeroIsDead) {
    StartWearing(7208, "1/250");
    const Monster* high = Dummy({0, 6});
    // This one is farther from the hero than the other, about 7.8 units against 6, so picking the
    // nearest target would fail the test.
    const Monster* low = Dummy({5, -6});
    KillHero();
    ExpectHit(low, 2.5f);
    EXPECT_EQ(Lost(high), 0);
}

TEST_F(WornItem, WispsComeAndGo) {
    StartWearing(7210, "3/2/50");
    ExpectHit(Dummy({2, -0.3f}), 0.5f);
    Wait(2);
    EXPECT_FALSE(hero()->IsEf(Ef_Type::Ef_Wisp));
}

TEST_F(WornItem, TheIceWispsEndWithADeathButTheirMeteorsGoOn) {
    StartWearing(7223, "40/1/200/2/35");
    EXPECT_TRUE(hero()->IsEf(Ef_Type::Ef_Wisp_23));
    DieAndRevive();
    EXPECT_FALSE(hero()->IsEf(Ef_Type::Ef_Wisp_23));
    // Summoned only after the revival, so the hit and the 35 of slow must come from a meteor that
    // fell after the wisps had ended.
    const Monster* monster = Dummy({0, 8});
    ExpectHit(monster, 2);
    EXPECT_FLOAT_EQ(monster->SumCC(Slow_By_IceMeteor), 35);
}

TEST_F(WornItem, LightningReachesFiveUnitsAndSkipsTheNearestNeighbour) {
    StartWearing(7409, "120/100/1");
    // Six units from the hero, one too far for the lightning to start on.
    const Monster* skipped = Dummy({0, 6});
    Wait(1.5f);
    EXPECT_EQ(Lost(skipped), 0);
    // This target is in reach and starts the chain. From it the monster at (0, 6) is 2 units away
    // and is passed over, while the one at (3, 6), about 3.6 away, takes 120 percent.
    Dummy({0, 4});
    ExpectHit(Dummy({3, 6}), 1.2f);
    EXPECT_EQ(Lost(skipped), 0);
}

TEST_F(WornItem, TheFlagReturnsOnceAfterEachRevival) {
    StartWearing(7411, "4/20");
    const Tower* tower = Build(UnitType::Tower_2, {0, 4});
    for (int life = 0; life < 3; ++life) {
        Settle();
        // SumCC adds up its entries, so exactly 20 also rules out a second flag working on the
        // same tower.
        EXPECT_FLOAT_EQ(tower->SumCC(Flag_AttUp), 20);
        DieAndRevive();
    }
    KillHero();
    EXPECT_FALSE(tower->IsCC(Flag_AttUp));
}

TEST_F(WornItem, TheSoulLampRevivesOnlyOncePerCooldown) {
    StartWearing(7209, "60");
    KillHero();
    Wait(0.6f);
    EXPECT_FALSE(hero()->IsDead());
    Wait(5);
    KillHero();
    // The first death was 5.6 seconds before the second. Had its 15 second countdown gone on, it
    // would have revived the hero about 9.4 seconds into this wait; the second death's own
    // countdown needs one second more.
    Wait(14);
    EXPECT_TRUE(hero()->IsDead()) << "the first death's countdown was cancelled";
}

TEST_F(WornItem, ADeathSetsOffTheCrownAndTheHelm) {
    StartWearing(7608, "60/1");
    AddStat(StatType::Item_7606, {20});
    const Monster* monster = Dummy({0, 9});
    DieAndRevive();
    EXPECT_TRUE(monster->IsCC(Stun));
    EXPECT_FLOAT_EQ(Lost(monster), kHp / 5);
    // The first stun has to run out, or the check after the second death would still see it.
    Wait(1);
    KillHero();
    EXPECT_FALSE(monster->IsCC(Stun)) << "the crown is cooling down";
}

TEST_F(WornItem, WavesBringCards) {
    using enum StatType;
    struct Case {
        StatType stat;
        std::vector<float> values;
        Goods card;
        int afterSixWaves;
    };
    for (const Case& given : std::vector<Case>{{Item_7407, {600, 2}, Goods::Bomb, 3},
                                               {Item_7407, {600, 0.9f}, Goods::Bomb, 0},
                                               {Item_7408, {5, 50}, Goods::MadnessPortion, 2},
                                               {Item_7410, {2}, Goods::EightTonTruck, 2},
                                               {Item_7056, {3, 100}, Goods::Break, 2},
                                               {Item_7622, {3, 0}, Goods::Break, 0},
                                               {Item_7420, {3, 0}, Goods::Tower, 1},
                                               {AddTowerWaveChanged, {100}, Goods::Tower, 6},
                                               {GetTowerBreakerEvery2Wave, {100}, Goods::Break, 3},
                                               {GetHero3SkillEveryWave, {100}, Goods::Hero_3_Skill, 6}}) {
        // Every row needs a battle of its own: the second one expects no bomb right after the
        // first has earned three.
        StartBattle();
        AddStat(given.stat, given.values);
        Waves(6);
        EXPECT_EQ(Cards(given.card), given.afterSixWaves) << EnumName(given.stat);
    }
}

// The battle is already running when a test body begins, so chart or loadout changes made there
// would come after its start.
class CardActionTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        StartBattle();
        Disarm();
    }
};

TEST_F(CardActionTest, BombAndTruckActWithinThreeUnitsOfTheDrop) {
    const Monster* inside = Dummy({2, 6});
    // The drop is at (0, 6), which puts this monster 4.5 units away and the other one 2.
    const Monster* outside = Dummy({-4.5f, 6});
    PlayCard(Goods::Bomb, {0, 6});
    EXPECT_EQ(Cards(Goods::Bomb), 0);
    EXPECT_NEAR(NextHit(inside), hero()->GetAtt() * 6, 0.05f);
    PlayCard(Goods::EightTonTruck, {0, 6});
    WaitUntil([inside] { return inside->IsCC(Stun); });
    EXPECT_EQ(Lost(outside), 0);
    EXPECT_FALSE(outside->IsCC(Stun));
}

TEST_F(CardActionTest, ACardIsPlayedByDraggingItOutOfTheHandAndKeptByDraggingItBack) {
    InGameShop::AddShopCard(Goods::Bomb);
    Wait(1);
    // Going back over the shop area before the release cancels the play. The time scale must be 1
    // again afterwards, whether or not the card was spent.
    Play("press card; move world:0,0; wait 0.1; move ShopArea; release; wait 0.1");
    EXPECT_EQ(Cards(Goods::Bomb), 1);
    EXPECT_EQ(Time::scale(), 1);
    Play("drag card world:0,0; wait 0.1");
    EXPECT_EQ(Cards(Goods::Bomb), 0);
}

TEST_F(CardActionTest, ACancelledTouchKeepsTheCardAndLetsTheBattleGoOn) {
    InGameShop::AddShopCard(Goods::Bomb);
    Hold(Goods::Bomb, {0, 4});
    // Hold leaves the finger down, so the touch ends here without a release, which must count as
    // putting the card back.
    Input::InjectCancelTouches();
    Step(3);
    EXPECT_EQ(Cards(Goods::Bomb), 1);
    EXPECT_EQ(Time::scale(), 1);
}

TEST_F(CardActionTest, TheBreakerIsOnlySpentOnATowerOrAnObstruction) {
    const Tower* tower = Build(UnitType::Tower_2, {4, 4});
    const MapObj* block = MapObjManager::CreateMapObj(MapObjType::Obstruction, {-4, 4});
    Settle();
    // Nothing stands at this point, so the card stays in the hand and is the one picked up by the
    // next Hold.
    PlayCard(Goods::Break, {0, 6});
    EXPECT_EQ(Cards(Goods::Break), 1);

    Hold(Goods::Break, {4.4f, 4.4f});
    EXPECT_TRUE(tower->IsEf(Ef_Type::Ef_Here));
    // Play moves the finger itself, without the offset that Hold subtracts, so y = 2 brings the
    // card over the block at (-4, 4).
    Play("move world:-4,2");
    EXPECT_FALSE(tower->IsEf(Ef_Type::Ef_Here));
    Play("release; wait 0.1");
    EXPECT_FALSE(block->IsActive());

    PlayCard(Goods::Break, {4, 4});
    EXPECT_EQ(TowerManager::GetTowerCnt(), 0);
    EXPECT_TRUE(InGameShop::GetList().empty());
}

TEST_F(CardActionTest, ARecalledTowerReturnsWithItsLevel) {
    Build(UnitType::Tower_2, {4, 4}, 2);
    PlayCard(Goods::TowerRecall, {4, 4});
    ASSERT_EQ(InGameShop::GetList().size(), 1);
    EXPECT_EQ(InGameShop::GetList()[0]->etc, ToInt(UnitType::Tower_2));
    EXPECT_EQ(InGameShop::GetList()[0]->lv, 2);
}

TEST_F(CardActionTest, SmokeHoldsMonstersBackWhileItLasts) {
    const Monster* monster = Dummy({1, 6});
    PlayCard(Goods::Hero_19_Skill, {0, 6});
    Settle();
    EXPECT_TRUE(monster->IsCC(Slow_By_Hero19Skill) && monster->IsCC(BleedByCollider));
    // Settle has already used up a little of the duration, so waiting for all of Value_3 ends just
    // after the smoke does.
    Wait(InGameShop::GetData(Goods::Hero_19_Skill).Value_3);
    EXPECT_EQ(monster->GetCCCnt(), 0);
}

TEST_F(CardActionTest, ACurseWorksWhereverItIsDropped) {
    // The default point is empty field, where a breaker would have stayed in the hand.
    PlayCard(Goods::Nerf_22);
    EXPECT_EQ(CurseManager::GetNerfCnt(Goods::Nerf_22), 1);
    EXPECT_EQ(Cards(Goods::Nerf_22), 0);
}

}  // namespace
}  // namespace game
