/*
 * Offers the back key to the popups first and leaves it to the scene's EscPopup only when none is
 * in front.
 */
#include "game/foundation/popups/scene_parent.h"

#include "engine/platform/input.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/widgets/ui_button.h"

namespace game {

void SceneParent::Tick() {
    // ClosePopUp acts as well as answers, so the key must be tested before it.
    if (Input::KeyPressed(Key::Escape) && !PopUpManager::ClosePopUp()) {
        Play_Sound(Sound_UI::Close);
        EscPopup();
    }
}

void SceneParent::EscPopup() {
    Popup_Common::Show(Lan::Get("Str_ExitConfirm"))->SetCallBack(this, &MainUiHelper::Quit);
}

}  // namespace game
