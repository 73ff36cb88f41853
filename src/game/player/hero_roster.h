#pragma once

#include <vector>
#include "game/player/hero_data.h"

namespace game {

// The player's heroes, as a battle that needs several of them picks them.
class HeroRoster {
public:
    // Different heroes of the player's, made up with loaned ones when there are too few.
    static std::vector<HeroData::Hero> PickRandHero(int count);
};

}  // namespace game
