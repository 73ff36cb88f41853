#pragma once

#include "game/heroes/hero.h"

namespace game {

// Captain Brine: drops anchors on the field, each of which calls the next when its time is up.
class Hero_16 : public Hero {
public:
    // On a random free tile, if there is one.
    static void ShootAnchor();

    void SetHero(const HeroSetup& setup) override;
    void Cheat() override { ShootAnchor(); }

private:
    void DropFirstAnchors(int left);
};

}  // namespace game
