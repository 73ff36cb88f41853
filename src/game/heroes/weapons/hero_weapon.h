#pragma once

#include "game/battle/units/battle_unit.h"
#include "game/player/item_data.h"

namespace game {

// A main weapon, which attacks with the numbers of whoever wears it.
class HeroWeapon : public Component {
public:
    virtual void SetWeapon(const ItemData::Item& item, BattleUnit* unit);
    // Takes the wearer's time between attacks.
    virtual void SetAnimAttackSpeed(float interval);
    virtual void Attack(const BattleUnit::Monsters& listMon);
};

}  // namespace game
