/*
 * Passes a unit's type on to HeroDisplay or TowerDisplay, whichever UnitHelper says it belongs to,
 * with heroes tested first, so that other types get an empty text without a lookup in either.
 */
#include "game/display/unit_display.h"

#include "game/catalogue/unit_helper.h"
#include "game/display/hero_display.h"
#include "game/display/tower_display.h"

namespace game {

std::string UnitDisplay::GetName(UnitType unitType) {
    if (UnitHelper::IsHero(unitType)) {
        return HeroDisplay::GetHeroName(unitType);
    }
    return UnitHelper::IsTower(unitType) ? TowerDisplay::GetTowerName(unitType) : "";
}

std::string UnitDisplay::GetRewardIcon(UnitType unitType) {
    if (UnitHelper::IsHero(unitType)) {
        return HeroDisplay::GetHeroRewardIcon(unitType);
    }
    return UnitHelper::IsTower(unitType) ? TowerDisplay::GetTowerRewardIcon(unitType) : "";
}

}  // namespace game
