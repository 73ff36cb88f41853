#pragma once

#include <optional>
#include <vector>
#include "game/catalogue/unit_type.h"
#include "game/player/tower_data.h"

namespace game {

// The towers of the player's decks, and those a battle that needs several of them picks.
class TowerDeck {
public:
    static std::vector<UnitType> GetEquipTowers(UnitType heroType);
    static bool IsTowerEquipped(UnitType heroType, UnitType towerType);
    // The records of the hero's deck; a tower not owned leaves a gap.
    static std::vector<std::optional<TowerData::Tower>> GetEquipTowerDatum(UnitType heroType);
    // Different towers of the player's, made up with loaned ones when there are too few.
    static std::vector<TowerData::Tower> PickRandTower(int count, UnitType except);
};

}  // namespace game
