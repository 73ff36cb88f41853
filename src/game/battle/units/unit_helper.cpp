/*
 * Tells the kind of a unit by looking its id up in the hero, tower and pet charts, and takes names
 * and reward icons from the helper of that kind.
 */
#include "game/battle/units/unit_helper.h"

#include "game/foundation/chart.h"
#include "game/heroes/hero_helper.h"
#include "game/towers/tower_helper.h"

namespace game {

bool UnitHelper::IsHero(UnitType t) {
    return ChartManager::IsIDExist(Chart::Chart_Hero, t);
}

bool UnitHelper::IsTower(UnitType t) {
    return ChartManager::IsIDExist(Chart::Chart_Tower, t);
}

bool UnitHelper::IsPet(UnitType t) {
    return ChartManager::IsIDExist(Chart::Chart_Pet, t);
}

std::string UnitHelper::GetName(UnitType unitType) {
    if (IsHero(unitType)) {
        return HeroHelper::GetHeroName(unitType);
    }
    // What is neither hero nor tower, a pet included, gets an empty name.
    return IsTower(unitType) ? TowerHelper::GetTowerName(unitType) : "";
}

std::string UnitHelper::GetRewardIcon(UnitType unitType) {
    if (IsHero(unitType)) {
        return HeroHelper::GetHeroRewardIcon(unitType);
    }
    return IsTower(unitType) ? TowerHelper::GetTowerRewardIcon(unitType) : "";
}

}  // namespace game
