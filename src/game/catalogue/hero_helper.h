#pragma once

#include <array>
#include <vector>
#include "game/catalogue/player_types.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace game {

// The catalogue of heroes and their skins: grades, pieces and abilities, in chart order.
class HeroHelper {
public:
    static constexpr UnitType First_Hero{101};
    // The two heroes that the season features.
    static constexpr UnitType NEW_HERO{124};
    static constexpr UnitType SUB_HERO{111};
    static constexpr int HERO_MAX_LV = 20;
    // The heroes that have a pass.
    static constexpr std::array HPass{UnitType{110}, UnitType{112}, UnitType{106}, UnitType{108},
                                      UnitType{109}, UnitType{102}, UnitType{104}, UnitType{103},
                                      UnitType{107}, UnitType{114}, UnitType{115}};
    // The hero level that opens each ability slot.
    static constexpr std::array<int, 4> HERO_ABILITY_OPEN{3, 6, 9, 12};
    // A hero's weight in a box, by grade.
    static constexpr std::array<int, 3> HERO_GRADE_GACHA_PER{80, 16, 4};

    static std::vector<UnitType> GetAllHeroes();
    static std::vector<UnitType> GetGradeHeroes(HeroGrade grade);
    static HeroGrade GetGrade(UnitType heroType);
    // The grade's share of the weights, from 0 to 1.
    static float GetHeroGachaPercentage(HeroGrade heroGrade);
    static int GetNeedPiece(int lv);
    static std::vector<StatValues> GetHeroAbility(UnitType t, int idx);
    static std::vector<int> GetAllSkins();
    static std::vector<int> GetHeroSkins(UnitType heroType);
};

}  // namespace game
