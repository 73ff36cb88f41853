/*
 * Checks the roulette popup: a spin costs a ticket, the wheel stops on the reward that was
 * granted, and milestones can be claimed from their strip. `Wheel` gives the counts of spins and
 * tickets, while `UnderThePointer` works out from positions on the screen what the player sees.
 * Comparing that with the reward popup ties the animation to the result.
 */
#include "driver/targets.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/progression/events/ui_score_reward_element.h"

namespace game {
namespace {

class RouletteEvent : public BackInTheLobby {
protected:
    // Fetched anew on each call, so the counts are read as they stand at that moment.
    static QuestData::Roulette& Wheel() { return QuestData::info().roulette; }
    void OpenWheel() {
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
        PopUpManager::Show(PopUpState::Popup_Roulette);
        Wait(0.5);
    }
    // The reward of the piece that the pointer stands over.
    Reward UnderThePointer() {
        const Vec2 pointer = driver().Find("Popup_Roulette/arrow")->position();
        const Node* nearest = nullptr;
        // Takes the piece whose position is closest to the arrow's. The answer means something
        // only when the wheel has stopped, and at least one piece must be visible for the reward
        // to be read.
        for (const Node* piece : driver::FindVisible("Popup_Roulette/trRoulette/RewardCell")) {
            if (!nearest ||
                (piece->position() - pointer).Length() < (nearest->position() - pointer).Length()) {
                nearest = piece;
            }
        }
        return nearest->Get<UiRewardElement>()->GetReward();
    }
};

// Done when: the wheel stops on the granted piece.
TEST_F(RouletteEvent, TheWheelStopsOnThePieceThatWasGrantedAndSpinsOnlyWithTickets) {
    OpenWheel();
    Play("tap Popup_Roulette/spin; wait 0.5");
    // With no ticket the tap ends in a toast, and no spin is counted.
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("NoGold"));
    EXPECT_EQ(Wheel().draw, 0);

    Grant(RewardType::RouletteTicket, 4);
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        Play("tap Popup_Roulette/spin; wait 0.5");
        // A second tap while it turns does nothing.
        Play("tap Popup_Roulette/spin; wait 0.2");
        // The count has gone up while the wheel is still turning; the reward popup comes only once
        // it has stopped. The second tap must not have raised the count again.
        EXPECT_EQ(Wheel().draw, spin + 1) << "one spin for the two taps";
        EXPECT_FALSE(IsVisible("Popup_AcquiredItem"));
        // The popup marks the end of the turn, so the pointer is read only after it has appeared.
        WaitUntil([this] { return IsVisible("Popup_AcquiredItem"); });
        const Reward won = PopUpManager::GetPopup(PopUpState::Popup_AcquiredItem)
                               ->node()
                               ->FindInChildren<UiRewardElement>()
                               ->GetReward();
        EXPECT_EQ(UnderThePointer(), won);
        // Closed so that the next round can tap the wheel, and so that its check for a hidden
        // popup starts true.
        PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
        Wait(0.3);
    }
    EXPECT_EQ(Wheel().draw, 3);
    // Four tickets less three spins leave one; a ticket taken by a second tap would show here.
    EXPECT_EQ(Wheel().ticket, 1);
    EXPECT_EQ(TextOf("Popup_Roulette/tDraw"), Lan::Format("Str_RouletteDrawCnt", 3));
}

// Spins that reach the first milestone bring it whole into the strip, with its button to claim it.
TEST_F(RouletteEvent, SpinsThatReachAMilestoneShowItWholeInTheStrip) {
    // The tickets are granted before the wheel opens, so the popup starts with all eight.
    Grant(RewardType::RouletteTicket, 8);
    OpenWheel();
    Play("tap Popup_Roulette/spinAll");
    WaitUntil([this] { return IsVisible("Popup_AcquiredItem"); });
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    const Rect strip = driver::ScreenRectOf(*driver().Find("Popup_Roulette/milestones"));
    // The first visible cell has to be the milestone just reached, as the next line requires that
    // it can be claimed.
    const Node* cell = driver::FindVisible("Popup_Roulette/milestones/cell").front();
    ASSERT_TRUE(cell->Get<UiScoreRewardElement>()->IsGetAble());
    // Both edges are checked against the strip: a cell that is only partly scrolled in would stick
    // out on one side.
    EXPECT_GE(driver::ScreenRectOf(*cell).min.x, strip.min.x);
    EXPECT_LE(driver::ScreenRectOf(*cell).max.x, strip.max.x);
}

}  // namespace
}  // namespace game
