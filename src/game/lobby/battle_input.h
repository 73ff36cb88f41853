#pragma once

#include "game/battle/control/out_game_data.h"

namespace game {

// What a battle on that map is told of the player, with the selected hero's own loadout. The leaderboard
// placing is left at "none", for the caller to look up.
OutGameData MakeBattleInput(int mapID, int stage, DateTime now);

}  // namespace game
