#pragma once

#include "game/battle/battle_types.h"
#include "game/foundation/popups/ui_popup.h"

namespace game {

// Shows how the battle ended, and hands its result to the lobby.
class Popup_GameResult : public UIPopUp {
public:
    void SetUi(EndResult endResult);
};

}  // namespace game
