#pragma once

#include "game/heroes/hero.h"

namespace game {

// A hero who has to run after things, and so passes over towers and obstructions. Monsters lose sight of
// one that is above them. Only its collider "colWithWall" keeps it on the field.
class HoveringHero : public Hero {
public:
    void SetHero(const HeroSetup& setup) override;
};

}  // namespace game
