#pragma once

#include "game/towers/tower.h"

namespace game {

// A figure of the hero that fights with the hero's weapon.
class Tower_Hero_19 : public Tower {
public:
    // The hero's fog came over it, or left it.
    void CollideWithFog(bool collide);
};

}  // namespace game
