#pragma once

#include <string_view>

#include "game/battle/control/out_game_data.h"

namespace driver {

// A map and one of its stages.
struct BattleChoice {
    // "MAP" or "MAP:STAGE", where the map is a row of Chart_MapManager or the name of a MapType and stages
    // count from 0: "1008", "Stage_1:7", "Medusa", "401:3".
    static BattleChoice Parse(std::string_view text);
    static BattleChoice Of(game::MapType type, int stage = 0);

    // Sends a loadout into this battle.
    void Apply(game::OutGameData& loadout) const;

    int mapID = 0;
    int stage = 0;
};

}  // namespace driver
