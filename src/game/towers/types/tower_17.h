#pragma once

#include "game/towers/tower.h"

namespace game {

// Time Trinket: never attacks. Its card ripens in the hand into a higher card of another tower.
class Tower_17 : public Tower {
public:
    // The seconds that its card takes.
    static float GetDuration();
};

}  // namespace game
