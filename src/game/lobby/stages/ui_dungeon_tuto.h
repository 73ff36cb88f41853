#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// The card that starts the next tutorial map. It goes once all of them are won.
class UiDungeon_Tuto : public Component {
public:
    void UpdateUi();
    void OnClick_Start();

    void Load(const Element& element) override;

private:
    std::vector<Handle<Node>> l_complete;
    Handle<Node> oClear;
    int _nextStage = 0;
};

}  // namespace game
