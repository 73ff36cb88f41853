#pragma once

#include "game/heroes/hero.h"

namespace game {

// Drops one anchor after another on the field.
class Hero_16 : public Hero {
public:
    static void ShootAnchor();
};

}  // namespace game
