#include <filesystem>

#include "driver/targets.h"
#include "engine/scene/world.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/user_option.h"
#include "support/game_test.h"

namespace game {
namespace {

class EveryPopup : public GameTest, public testing::WithParamInterface<SystemLanguage> {
protected:
    EveryPopup() { options.language = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(, EveryPopup, testing::ValuesIn(UserOption::Translated_Language()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

// A popup is made from its template the first time it is shown, so a name that its code looks for in vain, a
// text that cannot be drawn, or a translation too long for its place even at the label's smallest size,
// would otherwise wait for the first player who opens it in that language.
TEST_P(EveryPopup, OpensDrawsAndFitsItsTextsInTheLobby) {
    // Asks for the towers of a battle.
    const PopUpState battleOnly = PopUpState::Popup_BonusSelect;
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / fmt::format("every_popup_test_{}.png", EnumName(GetParam()));
    Play("sign-in; scene 00.Lobby; wait 2");
    int shown = 0;
    for (const PopUpState state : EnumValues<PopUpState>()) {
        if (state == PopUpState::None || state == battleOnly || !PopUpManager::IsAvailable(state)) {
            continue;
        }
        SCOPED_TRACE(EnumName(state));
        Play(fmt::format("popup {}; wait 0.5", EnumName(state)));
        Shot(picture);
        for (const engine::Node* node : driver::FindOverflowing(*engine::World::Root())) {
            ADD_FAILURE() << node->Path() << " does not fit: " << driver::TextOf(*node);
        }
        PopUpManager::HideAll();
        ++shown;
    }
    std::filesystem::remove(picture);
    EXPECT_GT(shown, 20);
}

}  // namespace
}  // namespace game
