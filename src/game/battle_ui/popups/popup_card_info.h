#pragma once

#include "game/foundation/popups/ui_popup.h"

namespace game {

class Tower;

// The details of a card, or of a tower on the field.
class Popup_CardInfo : public UIPopUp {
public:
    void SetTower(Tower* tower);
};

}  // namespace game
