#pragma once

#include "game/battle/units/battle_unit.h"
#include "game/foundation/pool_generic.h"

namespace game {

// What a card or skill summons onto the field, and is neither tower, hero, pet nor monster.
class Unit : public BattleUnit {
public:
    void SetUnit(const UnitParams& parameters) override;
    void MyDestroyed() override;
};

// The battle's pool of summoned units.
class UnitManager : public PoolGeneric<BattleUnit, UnitType> {
public:
    static UnitManager* instance();
    // The caller places it.
    static BattleUnit* CreateUnit(UnitType unitType);

    void OnCreate() override;

private:
    void DestroyUnit(Unit& unit);
};

}  // namespace game
