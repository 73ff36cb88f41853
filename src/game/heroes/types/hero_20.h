#pragma once

#include "game/heroes/hero.h"

namespace game {

// Fights with a weapon in each hand.
class Hero_20 : public Hero {
public:
    // How good a second weapon is.
    struct Data {
        int grade = 0;
        int per = 0;  // Its weight in the draw.
        float aspd = 0;
        float att = 0;
    };

    static const Data& GetData(int grade);
    static int GetRandGrade();
};

}  // namespace game
