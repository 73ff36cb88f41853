#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// The base of every scene's controller. The back key closes the front popup; with none open it is the
// scene's.
class SceneParent : public Component {
public:
    void Tick() override;
    // What the back key does when no popup is open: by default it asks whether to quit.
    virtual void EscPopup();
};

}  // namespace game
