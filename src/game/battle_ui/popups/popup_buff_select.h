#pragma once

#include "game/foundation/popups/ui_popup.h"

namespace game {

// The choice of a buff card.
class Popup_BuffSelect : public UIPopUp {
public:
    // Adds picks that the player is owed, and deals the next.
    void AddBuff(int cnt);
};

}  // namespace game
