#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// The content of one tab of Popup_Dungeon.
class DungeonTap : public Component {
public:
    // The number by which the tab is chosen.
    virtual int Tap() const { return -1; }
    // Refreshes its cards.
    virtual void UpdateUi() {}
    virtual void Show();
    virtual void Hide();
};

}  // namespace game
