#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// The bar over a monster or hero, which shows only once it is hurt. Its template has a node "oImage" and,
// below that, "trBar", which is squeezed along x.
class HpBar : public Component {
public:
    void Load(const Element& element) override;

    void SetHp(float ratio);

protected:
    Handle<Node> trBar;
    Handle<Node> oImage;
    float init = 1;  // The x scale of a full bar.
};

}  // namespace game
