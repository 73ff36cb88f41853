/*
 * Compares the ability in a boss's row with the skill that the caller asks about; AbilityValue
 * answers with a number or a failure, HasCard with yes or no.
 */
#include "game/battle/monsters/boss_ability.h"

#include "engine/core/log.h"
#include "game/battle/monsters/monster_manager.h"

namespace game {

float AbilityValue(const MonsterData& boss, BossAbility skill, float standard) {
    const auto told = static_cast<BossAbility>(boss.AbilityID);
    // Checked before the mismatch below, which would otherwise fail for bosses without a card.
    if (told == BossAbility::None) {
        return standard;
    }
    if (told != skill) {
        Fail("Monster {} is to have the ability {}, but its template {} gives it {}",
             static_cast<int>(boss.UnitType), EnumName(told), boss.Prefab, EnumName(skill));
    }
    return boss.AbilityValue;
}

bool HasCard(const MonsterData& boss, BossAbility skill) {
    return static_cast<BossAbility>(boss.AbilityID) == skill;
}

}  // namespace game
