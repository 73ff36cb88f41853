/*
 * Announces the start and end of each summoned unit as events, and keeps the pool that the units
 * are drawn from. The destroy event closes the circle: the manager listens for it and returns the
 * unit under its type.
 */
#include "game/battle/units/unit.h"

#include "game/foundation/event_manager.h"

namespace game {
namespace {

Handle<UnitManager> current;

}  // namespace

REGISTER_COMPONENT(Unit);
REGISTER_COMPONENT(UnitManager);

void Unit::SetUnit(const UnitParams& parameters) {
    BattleUnit::SetUnit(parameters);
    EventManager::Invoke_Event<UEventType::InstantiateUnit>(*this);
}

void Unit::MyDestroyed() {
    BattleUnit::MyDestroyed();
    EventManager::Invoke_Event<UEventType::DestroyUnit>(*this);
}

UnitManager* UnitManager::instance() {
    return current;
}

void UnitManager::OnCreate() {
    current = this;
    EventManager::Add_Event<UEventType::DestroyUnit>(this, &UnitManager::DestroyUnit);
}

BattleUnit* UnitManager::CreateUnit(UnitType unitType) {
    // Uses the manager that OnCreate stored, so one must exist first.
    BattleUnit* unit = current->Get(unitType);
    unit->SetUnit({.type = unitType});
    return unit;
}

void UnitManager::DestroyUnit(Unit& unit) {
    Return(&unit, unit.unitType);
}

}  // namespace game
