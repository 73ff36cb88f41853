#pragma once

#include <vector>

#include "game/heroes/hero.h"

namespace game {

// Pip: every buff choice has a fourth card, behind which one or more random buffs hide.
class Hero_6 : public Hero {
public:
    // The weights of one, two and three buffs.
    static std::vector<int> GetFourthBuffCntPer();

    void OnCreate() override;
    bool IsDoubleRandBuff() const override { return true; }
};

}  // namespace game
