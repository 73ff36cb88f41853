#include "engine/scene/templates.h"
#include "game/foundation/constant.h"
#include "game/foundation/popups/popup_manager.h"
#include "support/battle_test.h"

namespace game {
namespace {

// What players get has no developer tools: no menus, no benches, and no frame counter to open them with.
TEST_F(GameTest, AnOrdinaryBuildHasNoDeveloperTools) {
    EXPECT_FALSE(Constant::IsQA);
    for (const PopUpState state : {PopUpState::Popup_Cheat_OutGame, PopUpState::Popup_Cheat_InGame}) {
        EXPECT_FALSE(PopUpManager::IsAvailable(state)) << EnumName(state);
    }
    for (const char* scene : {"90.TestScript", "91.ClientServer", "92.TestScene"}) {
        EXPECT_FALSE(engine::Templates::Exists(scene)) << scene;
    }
    Play("sign-in; scene 00.Lobby; wait 1");
    EXPECT_FALSE(IsVisible("UiFPS"));
    Play("key Space; wait 0.5");
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
}

TEST_F(BattleTest, AnOrdinaryBuildHasNoDeveloperMenuInBattle) {
    StartBattle();
    EXPECT_FALSE(IsVisible("UiFPS"));
    Play("tap Bt_Option; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_InGameOption"));
    EXPECT_FALSE(IsVisible("btCheat"));
}

}  // namespace
}  // namespace game
