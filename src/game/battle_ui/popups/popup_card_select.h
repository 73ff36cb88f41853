#pragma once

#include "game/battle_ui/popups/choice_popup.h"
#include "game/catalogue/unit_type.h"

namespace game {

class UiInGameCardSelectElement;

// The choice of one tower out of up to three.
class Popup_CardSelect : public ChoicePopup {
public:
    // An empty list closes the popup, and `callBack` is never called.
    void SetBuff(const std::vector<UnitType>& listUnits, const Tracked* owner,
                 const std::function<void(UnitType)>& callBack);

    void Load(const Element& element) override;
    void ShowUI() override;

private:
    std::vector<Handle<UiInGameCardSelectElement>> listElements;
};

}  // namespace game
