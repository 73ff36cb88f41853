#pragma once

#include "game/foundation/date_time.h"

namespace game {

// The day's choices for the daily dungeon, the same for every player.
struct DailyDungeonData {
    static int GetRandSeed(DateTime serverTime);

    // Moves the seed on, for the developer menu.
    static inline int cheat = 0;
};

// The week's choice for the second guild dungeon.
struct GuildDungeon2Data {
    static int GetRandSeed(DateTime serverTime);

    // Moves the seed on, for the developer menu.
    static inline int cheat = 0;
};

}  // namespace game
