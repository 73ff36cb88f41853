#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "game/battle/units/crowd_control.h"

namespace game {

class BattleUnit;

// What kind of hit it is; several bits may be set together.
enum class DamageType : int {
    None = 0,
    Cri = 1,
    KnockBack = 2,
    Poison = 4,
    Percent = 8,
    FixedDmg = 16,
    Execution = 32,
    Burn = 64,
    All = 0x7FFFFFFF,
};

constexpr DamageType operator|(DamageType a, DamageType b) {
    return static_cast<DamageType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(DamageType bits, DamageType flag) {
    return (static_cast<int>(bits) & static_cast<int>(flag)) != 0;
}
constexpr DamageType WithoutFlag(DamageType bits, DamageType flag) {
    return static_cast<DamageType>(static_cast<int>(bits) & ~static_cast<int>(flag));
}

// One hit, as the attacker sends it. The bonuses are percentages, which the monster that is hit applies.
struct SetDamageInfo {
    // Crowd control that the hit may bring: a stun, bleed, burn, poison, slow or GoBack.
    struct CC {
        CrowdControl t = CrowdControl::None;
        float per = 0;  // Chance in percent; 0 means always.
        float duration = 0;
        float value = 0;
        int etc = 0;  // For a burn: not 0 lets it stack.
        engine::Handle<BattleUnit> attacker = nullptr;
    };

    SetDamageInfo(BattleUnit* attacker, float dmg, DamageType damageType = DamageType::None);

    // The same hit with its damage multiplied, as for a splash.
    SetDamageInfo Scaled(float factor) const;

    engine::Handle<BattleUnit> attacker;
    float dmg;
    DamageType damageType;
    std::vector<CC> l_cc;
    float perRatio = 0;          // The share of HP below which the two bonuses after this stop.
    float perDmg = 0;            // Adds this share of the target's full HP.
    float perDmgOnlyNormal = 0;  // The same, but not against bosses.
    float bossDmg = 0;
    float slowDmg = 0;
    float stunDmg = 0;
    float ccDmg = 0;  // For each crowd-control record on the target.
    float criDmg = 0;
    float immuneDmg = 0;  // Against a target with any immunity.
    float flyDmg = 0;
    float execution_underHp = 0;     // Kills at or below this share of HP, bosses too.
    float execution_per = 0;         // Chance to kill outright, never a boss.
    float execution_per_MonFly = 0;  // Added to that chance against a flyer.
    float execution_per_Slow = 0;    // Added to that chance against a slowed target.
};

// What a hit did.
struct GetDamageInfo {
    GetDamageInfo(BattleUnit* target, float dmg);

    float dmg;  // Not capped at the HP that was left.
    bool isDead = false;
    bool isKillCnt = false;  // This was the killing hit.
    engine::Handle<BattleUnit> target;
};

}  // namespace game
