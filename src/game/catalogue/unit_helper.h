#pragma once

#include "game/catalogue/unit_type.h"

namespace game {

// Tells heroes, towers and pets apart by the chart that lists them.
class UnitHelper {
public:
    static bool IsHero(UnitType t);
    static bool IsTower(UnitType t);
    static bool IsPet(UnitType t);
};

}  // namespace game
