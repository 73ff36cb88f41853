#pragma once

#include <string>
#include "game/catalogue/player_types.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace game {

// How towers read and look: names, explanations, grades' names and colours, and the names of their sprites.
class TowerDisplay {
public:
    static std::string GetTowerName(UnitType type);
    static std::string GetTowerExplain(UnitType type);
    static std::string GetTowerIcon(UnitType type);
    static std::string GetTowerRewardIcon(UnitType type);
    static std::string GetTowerGradeName(TowerGrade grade);
    // Empty, or white, for a number that is no grade.
    static std::string GetGradeColorString(TowerGrade grade);
    static Color GetGradeColor(TowerGrade grade);
    // Attacks per second, for display.
    static std::string GetTowerAspdString(float aspd);
};

}  // namespace game
