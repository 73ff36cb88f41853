/*
 * Places tower cards by injected touches and scripted input and checks what becomes of card and
 * tower. Hold puts a finger down, plays a card and carries it to a position; MoveTo carries it on,
 * and Release lifts the finger, which builds, merges or gives the card back. Tests read the
 * preview cells, the tower counts, the cards in hand and the drag events that Begin records.
 * Further tests cover auto play, the slowed time during a drag and taps on standing towers.
 */
#include "engine/platform/input.h"
#include "game/battle/control/main_camera.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/heroes/hero_manager.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "game/towers/tower_preview.h"
#include "tower_test.h"

namespace game {
namespace {

using enum UnitType;
using Cell = TowerPreview::State;
using testing::Each;
using testing::ElementsAre;

class Placement : public TowerTest {
protected:
    // The touch id of the finger that holds the card. The test of a second finger uses kFinger +
    // 1, so the two stay distinct.
    static constexpr int kFinger = 7;

    void Begin(MapType type = MapType::Stage_1, int stage = 0) {
        // The battle starts before the listener is added, so drags_ records TowerBuild changes
        // from then on: true as a drag begins, false as it ends.
        StartBattle(type, stage);
        EventManager::Add_Event<UEventType::GameStateChanged>(
            &listener_, [this](GameState state, GameStateDetail detail) {
                if (state == GameState::TowerBuild) {
                    drags_.push_back(detail.begins);
                }
            });
    }

    // As the hand does when a card is taken up.
    static void PlayCard(UnitType type, int lv = 0) {
        InGameShop::AddTowerCard(type, lv);
        // Loops over a copy of the hand, as the click may change the hand itself.
        for (const InGameShop::Card& card : std::vector(InGameShop::GetList())) {
            if (card->etc == ToInt(type) && card->lv == lv) {
                EventManager::Invoke_Event<UEventType::OnClickShopUI>(card->type, card);
            }
        }
    }

    // A held tower sits 2 units along y from the finger. For a tower at {2, 1} the finger must be
    // at world {2, -1}.
    static Vec2 FingerFor(Vec2 towerPosition) {
        return MainCamera::WorldToScreen(towerPosition - Vec2{0, 2});
    }

    // The finger goes down before the card is played, so that the card finds a touch to follow.
    // The tower returned is still held, not built.
    Tower* Hold(UnitType type, Vec2 position, int lv = 0) {
        Input::InjectTouchDown(kFinger, FingerFor({0, 8}));
        Step();
        PlayCard(type, lv);
        MoveTo(position);
        // The held tower is already in the manager's list, as the newest of its type and so the
        // last.
        return TowerManager::GetTowers(type)->back();
    }

    // Remembers the screen position, because Release must lift the finger where it was last moved.
    void MoveTo(Vec2 position) {
        finger_ = FingerFor(position);
        Input::InjectTouchMove(kFinger, finger_);
        Step(2);
    }

    void Release() {
        Input::InjectTouchUp(kFinger, finger_);
        Step(2);
    }

    // Keeps the order of the child nodes, on which the check of a half-covered tower depends.
    static std::vector<Cell> CellsOf(const Tower* tower) {
        std::vector<Cell> cells;
        for (const TowerPreviewTile* cell : tower->node()->AllInChildren<TowerPreviewTile>()) {
            cells.push_back(cell->GetState());
        }
        return cells;
    }

    // Across the field, but for a gap at x = 6.
    static void BuildWall() {
        // Six towers, at x = -6, -4, -2, 0, 2 and 4.
        for (float x = -6; x < 6; x += 2) {
            Build(Tower_Obstruction, {x, 3});
        }
    }

    std::vector<bool> drags_;

private:
    Tracked listener_;
    Vec2 finger_;
};

TEST_F(Placement, ACardSnapsToTheGridAndIsBuiltWhereItsCellsAreFree) {
    Begin();
    Monster* monster = Dummy({4, 1});
    Tower* tower = Hold(Tower_8, {2.3f, 0.8f}, 1);
    EXPECT_EQ(tower->GetPos(), (Vec2{2, 1}));
    EXPECT_THAT(CellsOf(tower), Each(Cell::AbleToBuild));
    // A held tower must not shoot. The monster is within its reach, as the damage after the
    // release shows.
    Wait(1);
    EXPECT_EQ(Lost(monster), 0);

    Release();
    EXPECT_THAT(CellsOf(tower), Each(Cell::Hide));
    EXPECT_EQ(tower->lv, 1);
    EXPECT_EQ(CardsInHand(), 0);
    EXPECT_EQ(TowerManager::GetBuiltCnt(), 1);
    EXPECT_EQ(TowerManager::FindTower(Tower_8, {2, 1}), tower);
    EXPECT_THAT(drags_, ElementsAre(true, false));
    EXPECT_GT(Lost(monster), 0);
}

TEST_F(Placement, WhatWouldSealTheRouteOrLiesOffTheFieldIsRefused) {
    Begin();
    BuildWall();
    // The gap is the last way through the wall, so a tower here would shut the monsters out. The
    // moves that follow show that the cells are judged afresh at each place, in both directions.
    Tower* tower = Hold(Tower_2, {6, 3});
    EXPECT_THAT(CellsOf(tower), Each(Cell::CannotBuild));
    MoveTo({6, -1});
    EXPECT_THAT(CellsOf(tower), Each(Cell::AbleToBuild));
    MoveTo({8, -1});
    EXPECT_THAT(CellsOf(tower), Each(Cell::CannotBuild));
    MoveTo({6, -1});
    EXPECT_THAT(CellsOf(tower), Each(Cell::AbleToBuild));
    MoveTo({6, 3});
    Release();
    // Dropped on refused cells, the held tower is gone and its card is back in the hand.
    EXPECT_EQ(TowerManager::GetTowerCnt(Tower_2), 0);
    EXPECT_EQ(CardsInHand(), 1);

    EXPECT_THAT(CellsOf(Hold(Ob_G1, {6, 3})), Each(Cell::AbleToBuild)) << "monsters walk through it";
}

TEST_F(Placement, AtTheCapACardStillMergesButIsNotBuilt) {
    Begin();
    Tower* standing = Build(Tower_2, {0, 0});
    const float attack = standing->GetAtt();
    // Set once the first tower stands, so the field is full from here on.
    TowerManager::SetTowerMax(1);

    EXPECT_THAT(CellsOf(Hold(Tower_2, {0.8f, 0.3f}, 1)), Each(Cell::SameTower));
    EXPECT_TRUE(standing->node()->Find("upgrade")->IsActive());
    Release();
    // Levels count from 0, so a merge adds the card's level and one more: 0 + 1 + 1 = 2.
    EXPECT_EQ(standing->lv, 2);
    EXPECT_FLOAT_EQ(standing->GetAtt(), 2 * attack);
    EXPECT_TRUE(standing->node()->Find("trim3")->IsActive());
    EXPECT_FALSE(standing->node()->Find("upgrade")->IsActive());
    EXPECT_EQ(CardsInHand(), 0);

    Hold(Tower_2, {4, 0});
    Release();
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("StrWarning_TowerFull"));
    EXPECT_EQ(TowerManager::GetTowerCnt(), 1);
    EXPECT_EQ(CardsInHand(), 1);
}

// The first two trainings teach building alone, and a card dropped on its like says so.
TEST_F(Placement, InTheFirstTrainingsACardOnItsLikeIsNotMergedAndSaysWhy) {
    for (const int stage : {0, 1, 2}) {
        SCOPED_TRACE(stage);
        Begin(MapType::Tuto, stage);
        Tower* standing = Build(Tower_2, {0, 0});
        Hold(Tower_2, {0.8f, 0.3f});
        Release();
        // Stages 0 and 1 refuse the merge and leave the tower at level 0. In stage 2 the same drop
        // raises it to 1.
        const bool training = stage < 2;
        EXPECT_EQ(standing->lv, training ? 0 : 1);
        EXPECT_EQ(ToastManager::CurrentText() == Lan::Get("Str_MergeAfterTraining"), training);
        // Clears the toast, so that the next stage cannot read this one's text.
        ToastManager::SetText("", 1);
    }
}

// A level gained while a card is held does not snatch it away: the buff choice waits for the drop.
TEST_F(Placement, ALevelGainedWhileACardIsHeldOpensTheBuffChoiceAfterTheDrop) {
    Begin();
    Hold(Tower_2, {0, 0});
    EventManager::Invoke_Event<UEventType::LvUp>();
    // The level itself counts at once; what waits for the drop is the popup.
    EXPECT_EQ(HeroManager::GetLv(), 1);
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect));
    Release();
    EXPECT_EQ(TowerManager::GetTowerCnt(), 1);
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect));
}

TEST_F(Placement, ACardMergesOnlyIntoOneWholeTowerOfItsTypeThatCanGrow) {
    Begin();
    Build(Tower_2, {-4, 0});
    Build(Tower_2, {-2, 0});
    Build(Tower_2, {2, 0}, 99);
    Build(Tower_3, {4, 0});
    Tower* tower = Hold(Tower_2, {0, 5});
    // Sets the tower down directly, without finger or snapping, so that exact overlaps can be
    // tried. CheckRoute then updates the cells for that position before they are read.
    const auto cellsAt = [tower](Vec2 position) {
        tower->SetPos(position);
        tower->GetTowerPreview()->CheckRoute(position);
        return CellsOf(tower);
    };
    // Halfway between the like towers at {-4, 0} and {-2, 0}, it covers a part of each and merges
    // with neither.
    EXPECT_THAT(cellsAt({-3, 0}), Each(Cell::CannotBuild));
    // Half of it lies on the tower at {-2, 0} and half on free ground. The free half is refused
    // too, since a merge needs the whole tower covered.
    EXPECT_THAT(cellsAt({-1, 0}),
                ElementsAre(Cell::SameTower, Cell::CannotBuild, Cell::SameTower, Cell::CannotBuild));
    // The type matches, but the tower built with level 99 cannot grow.
    EXPECT_THAT(cellsAt({2, 0}), Each(Cell::CannotBuild));
    EXPECT_THAT(cellsAt({4, 0}), Each(Cell::CannotBuild));
}

TEST_F(Placement, ASecondFingerOrAPopupEndsTheDragOnceAndKeepsTheCard) {
    Begin();
    const std::vector<std::function<void()>> cancels{[] {
                                                         Input::InjectTouchDown(kFinger + 1, {5, 500});
                                                         Input::InjectTouchUp(kFinger + 1, {5, 500});
                                                     },
                                                     [] { Popup_Common::Show("?")->HideUI(); }};
    int cards = 0;
    for (const auto& cancel : cancels) {
        drags_.clear();
        Hold(Tower_2, {0, 0});
        cancel();
        // The finger is lifted after the drag has already ended. This late release must neither
        // build nor report a second end.
        Release();
        EXPECT_EQ(TowerManager::GetTowerCnt(), 0);
        // The card of each round stays in the hand, so the count is 1 after the first cancel and 2
        // after the second.
        EXPECT_EQ(CardsInHand(), ++cards);
        EXPECT_THAT(drags_, ElementsAre(true, false));
    }
}

TEST_F(Placement, AutoPlayFillsTheFieldThenMergesAndNeverWastesACard) {
    // Two levels, 0 and 1, so a tower takes one card to build and one to merge before it is full.
    Tune(Tower_17, {{"MaxLv", 2}});
    Begin();
    LocalSaving::GetOption().SetAuto(MapType::Stage_1, true);
    const auto card = [](UnitType type) {
        return std::make_shared<StructShopCard>(StructShopCard{.etc = ToInt(type)});
    };
    int used = 0;
    Tracked listener;
    EventManager::Add_Event<UEventType::ModifyShopCard>(&listener, [&used] { ++used; });
    for (int i = 0; i < 130; ++i) {
        EventManager::Invoke_Event<UEventType::OnClickShopUI>(ShopGoodsType::Tower, card(Tower_17));
    }
    const TowerManager::Towers towers = TowerManager::GetExistTowers();
    ASSERT_GT(towers.size(), 20u);
    EXPECT_THAT(towers, Each(testing::Field(&Tower::lv, 1)));
    // Two cards for each tower and no more: the cards offered once all are full must go unused.
    EXPECT_EQ(used, 2 * std::ssize(towers));
}

TEST_F(Placement, DraggingFromTheHandSlowsTheGameUntilTheDrop) {
    Begin();
    InGameShop::AddTowerCard(Tower_2);
    Play("wait-for card; press card; move world:2,0");
    EXPECT_FLOAT_EQ(Time::scale(), 0.1f);
    // Letting go over the shop area gives the card back instead of building.
    Play("move ShopArea; release; wait 0.1");
    EXPECT_EQ(CardsInHand(), 1);

    Play("drag card world:2,0; wait 0.1");
    EXPECT_EQ(Time::scale(), 1);
    // The finger was let go at {2, 0} and the tower stands at {2, 2}, the same offset that
    // FingerFor allows for.
    EXPECT_NE(TowerManager::FindTower(Tower_2, {2, 2}), nullptr);
    EXPECT_EQ(CardsInHand(), 0);
}

TEST_F(Placement, AutoPlayBuildsEveryCardThatComesExactlyOnce) {
    LocalSaving::GetOption().SetAuto(MapType::Stage_1, true);
    Begin();
    for (const UnitType type : {Tower_1, Tower_2, Tower_2}) {
        InGameShop::AddTowerCard(type);
    }
    Wait(1);
    // Three cards make three towers: with room left, the second Tower_2 is built and not merged
    // into the first.
    EXPECT_EQ(TowerManager::GetTowerCnt(), 3);
    EXPECT_EQ(CardsInHand(), 0);
    EXPECT_EQ(Time::scale(), 1);
}

TEST_F(Placement, TappingATowerShowsItsRangeAndItsCard) {
    Begin();
    const Node* range = Build(Tower_2, {0, 2})->node()->Find("range");
    Play("tap world:0,2; wait-for Popup_CardInfo");
    EXPECT_TRUE(range->IsActive());
    Play("key Escape; wait-gone Popup_CardInfo");
    EXPECT_FALSE(range->IsActive());
}

TEST_F(Placement, ATapOnATowerUnderAPopupOpensNothing) {
    Begin();
    Build(Tower_2, {0, 2});
    Popup_Common::Show("?");
    const Vec2 finger = MainCamera::WorldToScreen({0, 2});
    // The same spot that opens Popup_CardInfo in the test above, but now with a popup over it.
    Input::InjectTouchDown(kFinger, finger);
    Step();
    Input::InjectTouchUp(kFinger, finger);
    Step(2);
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_CardInfo));
}

}  // namespace
}  // namespace game
