#pragma once

#include <vector>

#include "game/catalogue/player_types.h"
#include "game/foundation/date_time.h"

namespace game {

// The day's choices for the daily dungeon, the same for every player.
struct DailyDungeonData {
    static int GetRandSeed(DateTime serverTime);
    void Init(DateTime serverTime);

    UnitType hero{};
    std::vector<UnitType> towers;
    // A main weapon, a sub weapon, an accessory and a helmet.
    std::vector<ItemType> items;
    int mapLook = 0;
    int chart = 0;  // of the boss and the waves
    int obstruction = 0;

    // Moves the seed on, for the developer menu.
    static inline int cheat = 0;
};

// The week's choice for the second guild dungeon.
struct GuildDungeon2Data {
    static int GetRandSeed(DateTime serverTime);
    void Init(DateTime serverTime);

    int chart = 0;

    // Moves the seed on, for the developer menu.
    static inline int cheat = 0;
};

}  // namespace game
