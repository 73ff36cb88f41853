#pragma once

#include <string>
#include "game/catalogue/player_types.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace game {

// How heroes read and look: names, explanations, grades' names and colours, and the names of their sprites.
class HeroDisplay {
public:
    static std::string GetHeroName(UnitType heroType);
    static std::string GetHeroExplain(UnitType heroType);
    static std::string GetHeroAbilityExplain(UnitType heroType, int idx);
    static std::string GetHeroGradeName(HeroGrade grade);
    // Empty, or white, for a number that is no grade.
    static std::string GetHeroGradeColorString(HeroGrade grade);
    static Color GetHeroGradeColor(HeroGrade grade);

    // Sprite names. Skin 0 is the hero's own look.
    static std::string GetHeroRewardIcon(UnitType unitType);
    static std::string GetHeroSelectIcon(UnitType heroType);
    static std::string GetHeroLobby(UnitType heroType, int skinID);
    static std::string GetHeroIcon(UnitType heroType);
    static std::string GetHeroIcon(UnitType heroType, int skinID);
};

}  // namespace game
