#pragma once

#include <optional>
#include <utility>
#include <vector>
#include "game/catalogue/player_types.h"
#include "game/player/relics_data.h"

namespace game {

// The player's relics: a new one dropped on a map, those worn, and the sets that they make.
class RelicsRules {
public:
    // By piece; an empty slot is a gap.
    using Equips = std::vector<std::optional<RelicsData::Relics>>;
    // A new relic, not yet the player's; none on a map that drops no relics.
    static std::optional<RelicsData::Relics> GetDrop(int mapID, int stage);

    static Equips GetEquips();
    // The types, or runes, worn at least twice, each with its count.
    static std::vector<std::pair<RelicsType, int>> GetRelicsSet(const Equips& equips);
    static std::vector<std::pair<RuneType, int>> GetRuneSet(const Equips& equips);
};

}  // namespace game
