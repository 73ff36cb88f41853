/*
 * Creates a tower under the given node from the template that its chart row names as Resource.
 */
#include "game/towers/tower_units.h"

#include "engine/scene/templates.h"
#include "game/foundation/chart.h"
#include "game/towers/tower.h"

namespace game {

Tower* TowerUnits::InstantiateTower(UnitType type, Node* parent) {
    return Instantiate<Tower>(ChartManager::GetData(Chart::Chart_Tower, type, "Resource"), parent);
}

}  // namespace game
