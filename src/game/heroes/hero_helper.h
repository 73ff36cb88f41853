#pragma once

#include "game/foundation/prelude.h"
#include "game/player/hero_data.h"

#include <array>

namespace engine {
class Node;
}

namespace game {

class Hero;

// The catalogue of heroes and their skins: names, grades, pictures and abilities, in chart order.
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
    // In that skin, or with 0 in its own look. It goes on with SetHero, or in a menu with SetLobby.
    static Hero* InstantiateHero(UnitType heroType, Node* trHero, int skin = 0);
    static std::vector<int> GetAllSkins();
    static std::vector<int> GetHeroSkins(UnitType heroType);

    // One of the main weapons that the player brought to this battle.
    static ItemType GetRandWeaponType();
    // Different heroes of the player's, made up with loaned ones when there are too few.
    static std::vector<HeroData::Hero> PickRandHero(int count);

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
