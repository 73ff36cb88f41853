#pragma once

#include <string>
#include "game/catalogue/unit_type.h"

namespace game {

// The name and the reward's sprite of a hero or a tower.
class UnitDisplay {
public:
    // Both are empty for what is neither a hero nor a tower.
    static std::string GetName(UnitType unitType);
    static std::string GetRewardIcon(UnitType unitType);
};

}  // namespace game
