#pragma once

#include "game/battle/maps/map.h"

namespace game {

// The curse dungeons: every stage starts cursed, and takes its numbers from Chart_MapBalance.
class Map_Heretic : public Map {
public:
    static constexpr bool IsMapHeretic(MapType type) {
        return type >= MapType::Heretic_1 && type <= MapType::Goblin_4;
    }

protected:
    // Three falling-thorn curses, as if they had been played.
    static void StartThorns();
};

}  // namespace game
