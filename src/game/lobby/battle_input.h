#pragma once

#include "game/battle/control/out_game_data.h"
#include "game/lobby/loading.h"

namespace game {

// The hero's towers, pets and houses, and the relics, each without its empty slots, as a battle is told them.
void AddWornLoadout(OutGameData& data, UnitType heroType);

// What a battle on that map is told of the player, with the selected hero's own loadout. The leaderboard
// placing is left at "none", for the caller to look up.
OutGameData MakeBattleInput(int mapID, int stage, DateTime now);

// The same for the two dungeons that lend their loadout.
OutGameData MakeDailyDungeonInput(int mapID, int stage, DateTime now);
OutGameData MakeGuildDungeon2Input(int mapID, int stage, DateTime now, const Loading::Guild2Data& loadout);

}  // namespace game
