#include <filesystem>

#include "game/foundation/popups/popup_manager.h"
#include "support/game_test.h"

namespace game {
namespace {

using EveryPopup = GameTest;

// A popup is made from its template the first time it is shown, so a name that its code looks for in vain, or
// a text that cannot be drawn, would otherwise wait for the first player who opens it.
TEST_F(EveryPopup, OpensAndDrawsInTheLobby) {
    // Asks for the towers of a battle.
    const PopUpState battleOnly = PopUpState::Popup_BonusSelect;
    const std::filesystem::path picture = std::filesystem::temp_directory_path() / "every_popup_test.png";
    Play("sign-in; scene 00.Lobby; wait 2");
    int shown = 0;
    for (const PopUpState state : EnumValues<PopUpState>()) {
        if (state == PopUpState::None || state == battleOnly || !PopUpManager::IsAvailable(state)) {
            continue;
        }
        SCOPED_TRACE(EnumName(state));
        Play(fmt::format("popup {}; wait 0.5", EnumName(state)));
        Shot(picture);
        PopUpManager::HideAll();
        ++shown;
    }
    std::filesystem::remove(picture);
    EXPECT_GT(shown, 20);
}

}  // namespace
}  // namespace game
