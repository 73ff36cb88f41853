/*
 * Common ground for the battle interface tests: shortcuts to the hand, popups, auto play and the
 * end of a battle, with helpers that count visible nodes and go through an ad. Just the ad helper
 * keeps state of its own.
 */
#pragma once

#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/services/brevanto.h"
#include "game/player/user_option.h"
#include "game/towers/tower_manager.h"
#include "support/battle_test.h"

namespace game {

class BattleUiTest : public BattleTest {
protected:
    static const std::vector<InGameShop::Card>& hand() { return InGameShop::GetList(); }
    static bool IsOpen(PopUpState popup) { return PopUpManager::IsPopupShowing(popup); }
    static void SetAuto(MapType map = MapType::Stage_1) { LocalSaving::GetOption().SetAuto(map, true); }
    static void End(EndResult result) {
        EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, result);
    }

    // How many nodes of that name or path are visible.
    int CountOf(std::string_view target) const {
        int count = 0;
        // Probes numbers from 1 until one is not visible: with three shown, #4 ends the loop and
        // the result is 3.
        while (IsVisible(fmt::format("{}#{}", target, count + 1))) {
            ++count;
        }
        return count;
    }

    // Taps what asks for an ad, and sees the ad through or closes it early.
    void TapForAd(const std::string& target, bool watch) {
        // The exchange returns the old flag while setting it, so the service is initialised on the
        // first ad of a test alone.
        if (!std::exchange(adsReady_, true)) {
            Brevanto::instance().Init();
        }
        Wait(0.2f);
        Play("tap " + target +
             (watch ? "; wait-for claim 40; tap claim" : "; wait 0.5; tap Popup_HouseAd/close"));
        Wait(0.2f);
    }

private:
    bool adsReady_ = false;
};

}  // namespace game
