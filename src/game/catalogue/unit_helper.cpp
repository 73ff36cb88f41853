/*
 * Sorts a unit by looking its id up in a chart, not by its number range or its name's prefix, so
 * an id without a row in the chart asked about gives false.
 */
#include "game/catalogue/unit_helper.h"

#include "game/foundation/chart.h"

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

}  // namespace game
