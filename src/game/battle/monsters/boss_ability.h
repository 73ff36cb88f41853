#pragma once

#include "engine/core/enum.h"

namespace game {

struct MonsterData;

// The skills that the cards of the dungeons' bosses tell of, by the "AbilityID" of the boss's chart row. The
// card's text is `Boss_Ability_<AbilityID>`, and its number the row's "AbilityValue".
ENGINE_ENUM(BossAbility, None = 0, ThornVolley, BurningAura, Spores, Hatching, ThornRain);

// The number of a boss's skill: the "AbilityValue" of its row when the row tells of this skill, or `standard`
// for a boss without a card. A row that tells of another skill is an error: its card would promise what the
// boss does not do. The monster chart checks the numbers as it loads.
float AbilityValue(const MonsterData& boss, BossAbility skill, float standard);

// Whether the boss's card tells of this skill, which it then announces as it uses it.
bool HasCard(const MonsterData& boss, BossAbility skill);

}  // namespace game
