#pragma once

#include "game/player/reward.h"

namespace game {

// A reward as a screen shows it: a count, a picture that exists, and a name, tag and explanation with every
// placeholder filled. A language key that no table holds is a logged error, which fails the test as well.
void ExpectShowable(const Reward& reward);

}  // namespace game
