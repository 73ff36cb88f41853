#pragma once

#include <vector>

#include "game/heroes/hero.h"

namespace game {

// Offers a fourth buff card, behind which several buffs hide.
class Hero_6 : public Hero {
public:
    // The weights of one, two and three buffs.
    static std::vector<int> GetFourthBuffCntPer();
};

}  // namespace game
