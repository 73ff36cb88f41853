#pragma once

#include "game/battle/units/battle_unit.h"

namespace game {

// The player's figure in a battle. Its body collider is tagged "Hero".
class Hero : public BattleUnit {
public:
    SetDamageInfo GetAttInfo(DamageType damageType = DamageType::None, int idx = 0) override;
    GetDamageInfo GetDamage(SetDamageInfo info) override;
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;

    virtual void Revive();
};

}  // namespace game
