#pragma once

#include "game/battle/units/battle_unit.h"

namespace game {

// A thorn that flies straight on, and gives the first unit it touches the shooter's hit.
void ShootThorn(BattleUnit* shooter, Vec2 start, Vec2 direction);

// A cannonball that takes a share of the full HP of the first unit it touches.
void ShootCannonball(BattleUnit* shooter, Vec2 start, Vec2 direction);

}  // namespace game
