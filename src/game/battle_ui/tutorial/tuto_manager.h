#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// Guides the player through the first battles.
class TutoManager : public Component {
public:
    // Whether this battle is one of those stages of the tutorial map.
    static bool IsTuto(const std::vector<int>& stages);
};

}  // namespace game
