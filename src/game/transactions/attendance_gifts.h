#pragma once

#include <vector>

#include "game/player/reward.h"

namespace game {

// What the seven days of an attendance calendar pay.
std::vector<Reward> GetAttendanceGifts(int calendar);

}  // namespace game
