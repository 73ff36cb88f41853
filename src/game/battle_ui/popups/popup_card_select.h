#pragma once

#include <functional>
#include <vector>

#include "game/battle/units/unit_type.h"
#include "game/foundation/popups/ui_popup.h"

namespace game {

// The choice of one of a few tower cards.
class Popup_CardSelect : public UIPopUp {
public:
    void SetBuff(const std::vector<UnitType>& listUnits, const Tracked* owner, std::function<void(UnitType)> callBack);
};

}  // namespace game
