/*
 * Plays short battles through the BattleTest fixture and checks how they end, what they pay, and
 * how timers, cards, steering, camera and pointer input react. Table cells and loadout values are
 * set before StartBattle, so the battle starts with them. Endings are forced by sending the
 * GameStateChanged event, and the outcome is then read from the shared result(). Input tests feed
 * small scripts to Play and look at the hero, the camera or a recording component afterwards.
 */
#include "engine/core/strings.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/drag_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/move_pad.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero.h"
#include "game/player/etc.h"
#include "support/battle_test.h"

namespace game {
namespace {

class ResultTest : public BattleTest {
protected:
    static void End(EndResult endResult) {
        EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, endResult);
    }

    // Sums every entry of the type, because one type may be listed more than once; a type that is
    // absent gives 0. The battle must have ended, since result() is dereferenced.
    static int64_t Total(RewardType type) {
        int64_t total = 0;
        for (const Reward& reward : result()->listRewards) {
            total += reward.rewardType == type ? reward.count : 0;
        }
        return total;
    }
};

// The boss's death settles the battle before the two End calls. If either of them still counted,
// clear would turn false or the loss counter would leave 0.
TEST_F(ResultTest, TheLastBossWinsAndOnlyTheFirstEndCounts) {
    ChartManager::UseText(Chart::Stage_1,
                          "ID,Wave,Kind,Time,Duration,MoveSpeed,Mon_1,Count_1,Hp_1,Atk_1\n"
                          "0,1,1,0,70,0,201,1,10,1\n1,5,3,70,9,0,502,1,10,1\n");
    SetCell(Chart::Chart_MapManager, 1001, "Gold", "10");
    SetCell(Chart::Chart_MapManager, 1001, "AccountExp", "2.5");
    loadout._playCnt = 5;
    loadout._exp2x = true;
    StartBattle();
    AddStat(StatType::Pet_GoldUp, {50});
    GameManager::AddReward(RewardType::Gold, 60);
    GameManager::AddReward(RewardType::Gold, 40);
    TickClockTo(71);
    Kill(MonsterManager::GetMonsters().at(0));
    End(EndResult::MonNumExceed);
    End(EndResult::Defeat);

    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->clear);
    EXPECT_FALSE(GameManager::_gameStart);
    // The table's 10 gold for each of 5 waves, raised by 50 percent, makes 75. The 60 and 40
    // collected during the battle make 100, raised likewise to 150.
    EXPECT_EQ(Total(RewardType::Gold), 75 + 150);
    // 12.5 rounds to the even 12.
    EXPECT_EQ(Total(RewardType::Exp), 24);
    // A stage record is the stage times 10000 plus the wave: stage 1, wave 5.
    EXPECT_EQ(result()->record, 10005);
    EXPECT_EQ(LocalSaving::GetEtc().GetLoseCnt(MapType::Stage_1, 0), 0);
}

// The modes that are survived or raced end by rules of their own, whoever falls in their last wave.
TEST_F(ResultTest, TheLastBossWinsOnlyWhereTheLastWaveEndsTheBattle) {
    using enum MapType;
    for (const MapType type : {Stage_1, Heretic_1, Gold_1, Exp_1, Rank_BossDeal, Rank_4Way, AutoChess,
                               TopToBottom, Medusa, Ice, Multi_1, Guild_1, Guild_2, DailyDungeon}) {
        SCOPED_TRACE(EnumName(type));
        const std::string tables =
            ChartManager::GetData(Chart::Chart_MapManager, MapHelper::GetMapID(type, 0), "Chart");
        ChartManager::UseText(ParseEnum<Chart>(Split(tables, '/').front()),
                              "ID,Wave,Kind,Time,Duration,MoveSpeed,Mon_1,Count_1,Hp_1,Atk_1\n"
                              "0,1,1,0,1,0,201,1,10,1\n1,2,3,1,100,0,502,1,10,1\n");
        StartBattle(type);
        TickClockTo(2);
        ASSERT_TRUE(MapManager::IsFinalWave());
        ASSERT_EQ(MonsterManager::GetMonsters().size(), 1u);
        Monster* boss = MonsterManager::GetMonsters().front();
        // An ordinary monster falling in the last wave must not end the battle while the boss
        // lives, in whichever mode.
        Kill(Summon({0, 6}));
        EXPECT_EQ(result(), nullptr) << "the boss still stands";
        Kill(boss);
        const bool won =
            type == Stage_1 || type == Heretic_1 || type == Gold_1 || type == Exp_1 || type == Rank_BossDeal;
        EXPECT_EQ(result() != nullptr && result()->clear, won);
    }
}

// Drops still lying on the field are paid out at the end, even after a defeat. With the pet
// storage full the pet is left out, while the item is still granted. The exact count of 1 also
// needs a battle number that brings no item or pet as a gift.
TEST_F(ResultTest, LootIsGrantedUncollectedUnlessItsStorageIsFull) {
    loadout._playCnt = 5;
    for (const bool full : {false, true}) {
        loadout._petMax = full;
        StartBattle();
        MapObjManager::CreateMapObj(MapObjType::DropItem, {4, 4});
        MapObjManager::CreateMapObj(MapObjType::DropPet, {4, 4});
        End(EndResult::Defeat);
        EXPECT_EQ(Total(RewardType::Item), 1);
        EXPECT_EQ(Total(RewardType::Pet), full ? 0 : 1);
    }
}

// The rows with count 0 matter as much as the others: a key comes after 4 battles but not after
// 104 or 204, where it has moved to 108 and 208.
TEST_F(ResultTest, GiftsFollowTheNumberOfBattlesPlayed) {
    const std::tuple<int, RewardType, int> cases[]{
        {0, RewardType::Item, 1},       {0, RewardType::ItemKeyA, 0},   {1, RewardType::Tower, 1},
        {2, RewardType::TowerKeyA, 1},  {4, RewardType::ItemKeyA, 1},   {7, RewardType::Pet, 1},
        {10, RewardType::Skin, 1},      {11, RewardType::House, 1},     {104, RewardType::ItemKeyA, 0},
        {108, RewardType::ItemKeyA, 1}, {204, RewardType::ItemKeyA, 0}, {208, RewardType::ItemKeyA, 1},
    };
    for (const auto& [played, type, count] : cases) {
        loadout._playCnt = played;
        StartBattle();
        End(EndResult::Defeat);
        EXPECT_EQ(Total(type), count) << "after " << played;
    }
}

TEST_F(ResultTest, TheFirstBattleCannotBeLostAndAShortOneIsNoLoss) {
    StartBattle(MapType::Tuto);
    End(EndResult::Defeat);
    EXPECT_TRUE(result()->clear);

    // At 60 seconds a defeat adds nothing, at 61 it adds one, so seconds - 60 is the expected
    // counter. The second End must not add another.
    for (const int seconds : {60, 61}) {
        StartBattle();
        MapManager::AddTimer(seconds);
        End(EndResult::Defeat);
        End(EndResult::Defeat);
        EXPECT_EQ(LocalSaving::GetEtc().GetLoseCnt(MapType::Stage_1, 0), seconds - 60);
    }
}

using ControlTest = BattleTest;

TEST_F(ControlTest, CountdownsAreExtendedOrRestartedAndEndOnce) {
    StartBattle();
    int ended = 0;
    const Tracked owner;
    EventManager::Add_Event<UEventType::UiBuffTimerEnd>(&owner, [&ended] { ++ended; });
    // Adding twice stacks to 2 seconds, while setting twice leaves 1. After 1.5 seconds the lamp's
    // timer is gone and the crown's has half a second left. Each sends a single end event, so four
    // calls make two events.
    for (int i = 0; i < 2; ++i) {
        BattleManager::AddTimer(InTimer::GhostCrown, 1);
        BattleManager::SetTimer(InTimer::SoulLamp, 1);
    }
    EXPECT_EQ(BattleManager::GetTimerCount(InTimer::SoulLamp), 1);
    Wait(1.5f);
    EXPECT_TRUE(BattleManager::IsTimerExist(InTimer::GhostCrown));
    EXPECT_FALSE(BattleManager::IsTimerExist(InTimer::SoulLamp));
    Wait(1);
    EXPECT_EQ(ended, 2);
}

TEST_F(ControlTest, HeldBreakerAndTower17CardsRaiseAttack) {
    StartBattle();
    AddStat(StatType::TowerBreakerAllAttUp, {5});
    InGameShop::AddShopCard(ShopGoodsType::Break);
    InGameShop::AddShopCard(ShopGoodsType::Break);
    EXPECT_FLOAT_EQ(StatManager::GetStat(StatType::All_AttPerUp_InGame), 10);
    // The false flag reports the card as removed, so the bonus drops from 2 x 5 back to 5.
    EventManager::Invoke_Event<UEventType::ModifyShopCard>(InGameShop::GetList().at(0), false);
    EXPECT_FLOAT_EQ(StatManager::GetStat(StatType::All_AttPerUp_InGame), 5);

    // Each Tower_17 card in the hand strengthens them, once the card that says so is picked.
    const auto possessionBonus = [] {
        return StatManager::GetStatWithID(StatType::Tower_AttPerUp, ToInt(BuffType::Tower_17_PossessDmgUp));
    };
    InGameShop::AddTowerCard(UnitType::Tower_17);
    EXPECT_EQ(possessionBonus(), 0);
    Grant(BuffType::Tower_17_PossessDmgUp, 2);
    // The card already in the hand counts from the moment of the pick: 2 x 8 x 1 = 16, and 48 once
    // three are held.
    EXPECT_FLOAT_EQ(possessionBonus(), 2 * 8 * 1);
    InGameShop::AddTowerCard(UnitType::Tower_17);
    InGameShop::AddTowerCard(UnitType::Tower_17);
    EXPECT_FLOAT_EQ(possessionBonus(), 2 * 8 * 3);
}

TEST_F(ControlTest, JoystickAndKeysSteerAndTheCameraFollowsOnlyOnLargeFields) {
    benchHero = false;
    for (const MapType type : {MapType::Stage_1, MapType::Guild_2}) {
        StartBattle(type);
        // The pointer moves 100 pixels to the right at the same height, which steers right only.
        // It stays pressed through the wait, so the pad must still report dragging.
        Play("press 200,500; move 300,500 0.1; wait 0.5");
        EXPECT_TRUE(MovePad::IsDragging());
        Play("release; key S 0.5");
        const Vec2 reached = hero()->GetPos();
        EXPECT_GT(reached.x, 1);
        EXPECT_LT(reached.y, -1);
        // With pointer and key both let go the hero has to stand still; drifting on would break
        // the distance check.
        Wait(0.3f);
        EXPECT_NEAR(Distance(hero()->GetPos(), reached), 0, 0.1f);
        EXPECT_NEAR(MainCamera::GetPosition(Dir::Up).x, type == MapType::Stage_1 ? 0 : reached.x, 0.1f);
    }
}

// The gold mine's ground is 22 x 22 round the middle. A hero squeezed into its fence, or through it, walks
// back onto the ground and no farther off, and the view stays over the ground with him.
TEST_F(ControlTest, TheHeroNeverLeavesTheGroundAndTheCameraStaysOverIt) {
    benchHero = false;
    StartBattle(MapType::Gold_1);
    constexpr float kEdge = 11;
    for (const float squeezedTo : {-11.5f, -12.5f, -13.9f}) {
        SCOPED_TRACE(squeezedTo);
        PlaceHero({squeezedTo, 0});
        // Key A pushes farther outward, yet the hero must end between -11 and -10: back on the
        // ground, but less than one unit inside the edge.
        Play("key A 1.5");
        EXPECT_GE(hero()->GetPos().x, -kEdge - 0.01f);
        EXPECT_LT(hero()->GetPos().x, -kEdge + 1);
        EXPECT_GE(MainCamera::GetPosition(Dir::Up).x, -kEdge - 0.01f);
        Play("key W 4");
        EXPECT_LE(hero()->GetPos().y, kEdge + 0.01f);
        EXPECT_GE(hero()->GetPos().x, -kEdge - 0.01f);
        PlaceHero({0, 0});
        Play("wait 0.2");
    }
}

TEST_F(ControlTest, TakingACardEndsTheSteering) {
    StartBattle();
    // The script leaves out the release, so the state change alone can be what ends the drag.
    Play("press 200,500; move 300,500 0.1");
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::TowerBuild, true);
    EXPECT_FALSE(MovePad::IsDragging());
}

TEST_F(ControlTest, TheWholePictureFitsEveryShapeOfScreen) {
    StartBattle();
    Camera::Main()->node()->Get<CameraSetting>()->InitCamera(1080, 1920, 100);
    // The picture is 1080 x 1920 at 100 pixels a unit. On the taller 1080 x 2340 the width
    // decides: 5.4 x 2340 / 1080 = 11.7 for half the height. On the wider 1440 x 1920 the height
    // decides, and half of 19.2 is 9.6.
    for (const auto& [width, height, size] : {std::tuple{1080, 2340, 11.7f}, {1440, 1920, 9.6f}}) {
        Screen::SetSize(width, height);
        Step();
        EXPECT_NEAR(Camera::Main()->orthographicSize(), size, 0.001f);
    }
}

// Writes down the pointer callbacks it receives, in their order, so that a whole gesture can be
// compared as one string.
class Probe : public Component, public IDrag {
public:
    // Assigns where the others append, so each press starts a new record and the cases need no
    // reset between them.
    void OnPointerDown() override { heard = "down"; }
    void OnPointerUp() override { heard += " up"; }
    void OnPointerExit() override { heard += " exit"; }
    void OnBeginDrag() override { heard += " begin"; }
    void OnEndDrag() override { heard += " end"; }
    void OnClick() override { heard += " click"; }
    Vec2 GetDragPos() const override { return node()->position(); }

    std::string heard;
};

TEST_F(ControlTest, PressesOnTheFieldBecomeClicksOrDrags) {
    StartBattle();
    Node* node = Node::Create("probe");
    node->SetLayer(Layer::Named("Dragging"));
    node->Add<BoxCollider>()->SetSize({6, 6});
    const Probe* probe = node->Add<Probe>();
    // The collider reaches 3 units from its middle. A drag to x = 2 stays inside and ends
    // normally, while one to x = 6 leaves it and gives an exit in place of the end. Holding for
    // 0.3 seconds, or a popup opening under the press, turns the click into a plain up.
    const std::pair<const char*, const char*> cases[]{
        {"tap world:0,0", "down click"},
        {"hold world:0,0 0.3", "down up"},
        {"drag world:0,0 world:2,0", "down begin end"},
        {"drag world:0,0 world:6,0", "down begin exit"},
        {"press world:0,0; popup Popup_Info; release", "down up"},
    };
    for (const auto& [script, heard] : cases) {
        Play(script);
        EXPECT_EQ(probe->heard, heard) << script;
    }
}

}  // namespace
}  // namespace game
