#pragma once

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "game/catalogue/player_types.h"
#include "game/foundation/prelude.h"

namespace game {

// A body of the Gear page's tabs, which the page's TabView names in the order of the tab buttons. Its
// template says whether it sits in the list frame that the item and tower tabs share, and whether the item
// filter goes with it.
class InventoryTab : public Component {
public:
    void Load(const Element& element) override;

    virtual void Show() { node()->SetActive(true); }
    virtual void Hide() { node()->SetActive(false); }
    // The hero's level is given to tabs that lock slots by it.
    virtual void SetHero(UnitType /*heroType*/, int /*heroLv*/) {}

    bool InListFrame() const { return inListFrame_; }
    bool HasFilter() const { return hasFilter_; }

private:
    bool inListFrame_ = true;
    bool hasFilter_ = false;
};

}  // namespace game
