/*
 * Defines how status records merge, run down and end. A repeated application goes to AddCC of the
 * stored record, which counts it and then follows its kind's rule for value and duration. RemoveCC
 * takes an application back and answers whether the whole record should go. Flow lowers the time
 * left, and CheckSecond compares that time with the next tick, so a step has to call Flow first.
 */
#include "game/battle/units/cc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "game/battle/units/battle_unit.h"

namespace game {
namespace {

// The shortest duration that still counts as one that runs out.
constexpr float kMoment = std::numeric_limits<float>::denorm_min();
// Counted on top of the first application, so burns of 10 add up to 40 at most.
constexpr int kMaxExtraBurns = 3;
// An endless burn has no whole seconds to count from.
constexpr float kEndlessBurnTick = 2147483648.0f;

}  // namespace

CC::CC(CrowdControl type, float duration, float value, BattleUnit* attacker)
    : type(type), duration(duration), value(value), attacker(attacker) {}

const std::vector<CrowdControl>& CC::GetSlow() {
    static const std::vector<CrowdControl> slows = [] {
        std::vector<CrowdControl> types = EnumValues<CrowdControl>();
        std::erase_if(types, [](CrowdControl each) { return !IsSlow(each); });
        return types;
    }();
    return slows;
}

// Credit passes to the latest source. Duration and value stay as they are, so a kind that should
// gain from a repeat has to override this.
void CC::AddCC(const CC& cc) {
    attacker = cc.attacker;
    ++count;
}

// One removal ends the record whatever the count says; kinds that add up override this.
bool CC::RemoveCC(const CC& cc) {
    --count;
    return true;
}

// A record without a duration would report its end at once, so the caller checks for that first,
// as UpdateCC does.
bool CC::Flow(float deltaTime) {
    duration -= deltaTime;
    return duration <= 0;
}

void CC::KeepLongerDuration(const CC& cc) {
    duration = std::max(duration, cc.duration);
}

// Pass the same value that was added: two bonuses of 20 make 40, the first removal leaves 20 and
// the second leaves 0, which ends the record.
bool CC::Withdraw(const CC& cc) {
    --count;
    value -= cc.value;
    return value <= 0;
}

// A duration of 0 would mean staying until removed, so it is raised to the smallest positive one.
CC_Stun::CC_Stun(float duration) : CC_Kind(CrowdControl::Stun, std::max(duration, kMoment)) {}

void CC_Stun::AddCC(const CC& cc) {
    CC::AddCC(cc);
    KeepLongerDuration(cc);
}

CC_Lock::CC_Lock() : CC_Kind(CrowdControl::Lock) {}

CC_Lock::CC_Lock(float duration) : CC_Kind(CrowdControl::Lock, std::max(duration, kMoment)) {}

void CC_Lock::AddCC(const CC& cc) {
    CC::AddCC(cc);
    KeepLongerDuration(cc);
}

// Keeps a lock without a duration from ending, even when the caller does not check the duration
// first.
bool CC_Lock::Flow(float deltaTime) {
    return duration > 0 && CC::Flow(deltaTime);
}

CC_KnockBack::CC_KnockBack(CrowdControl type, Vec2 vKnock, float duration)
    : CC_Kind(type, duration), vKnock(vKnock) {}

CC_Slow::CC_Slow(CrowdControl type, float duration, float value) : CC_Kind(type, duration, value) {}

void CC_Slow::AddCC(const CC& cc) {
    CC::AddCC(cc);
    KeepLongerDuration(cc);
}

// The sum lasts for the longer time: 20 for 2 seconds and 30 for 5 become 50 for 5.
void CC_Slow_Added::AddCC(const CC& cc) {
    CC_Slow::AddCC(cc);
    value += cc.value;
}

CC_Bleed::CC_Bleed(CrowdControl type, float duration, float value) : CC_Kind(type, duration, value) {}

void CC_Bleed::AddCC(const CC& cc) {
    CC::AddCC(cc);
    KeepLongerDuration(cc);
}

CC_Bleed_By_Collider::CC_Bleed_By_Collider(CrowdControl type, float duration, float value, int max)
    : CC_Kind(type, duration, value), max(max) {}

void CC_Bleed_By_Collider::AddCC(const CC& cc) {
    CC::AddCC(cc);
    // The first application is not in overlap, so with a max of 3 the second and third add their
    // value and the fourth does not.
    if (++overlap < max) {
        value += cc.value;
    }
    KeepLongerDuration(cc);
}

bool CC_Bleed_By_Collider::RemoveCC(const CC& cc) {
    --overlap;
    return Withdraw(cc);
}

CC_PerSecond::CC_PerSecond(CrowdControl type, float duration, float value, BattleUnit* attacker,
                           float firstTick)
    : CC(type, duration, value, attacker), tick(firstTick) {}

// At most one hit per call. Poison of 3 seconds starts with its tick at 2 and hits with 2, 1 and 0
// seconds left.
bool CC_PerSecond::CheckSecond() {
    if (duration > tick) {
        return false;
    }
    tick -= 1;
    return true;
}

void CC_PerSecond::AddCC(const CC& cc) {
    CC::AddCC(cc);
    if (cc.duration > duration) {
        // Uses the old duration, so it has to come before the next line. With 2 seconds left and
        // the tick at 1.5, a new 5 seconds moves the tick to 4.5: the hit is still half a second
        // away.
        tick = cc.duration - (duration - tick);
        duration = cc.duration;
    }
}

CC_Poison::CC_Poison(float duration, float value, BattleUnit* attacker)
    : CC_Kind(CrowdControl::Poison, duration, value, attacker, duration - 1) {}

void CC_Poison::AddCC(const CC& cc) {
    CC_PerSecond::AddCC(cc);
    value = std::max(value, cc.value);
}

// Unlike poison, a burn hits at whole seconds left: 2.5 seconds give a first tick at 1, then one
// at 0.
CC_Burn::CC_Burn(float duration, float value, bool duplicate, BattleUnit* attacker)
    : CC_Kind(CrowdControl::Burn, duration, value, attacker,
              std::isinf(duration) ? kEndlessBurnTick : std::trunc(duration) - 1),
      duplicate(duplicate) {}

void CC_Burn::AddCC(const CC& cc) {
    CC_PerSecond::AddCC(cc);
    // The stored record's own flag decides, not the newcomer's. Past the limit a stronger burn can
    // still raise the value, but no longer adds to it.
    if (duplicate && duplicateCnt < kMaxExtraBurns) {
        ++duplicateCnt;
        value += cc.value;
    } else {
        value = std::max(value, cc.value);
    }
}

CC_ASPD::CC_ASPD(CrowdControl type, float duration, float value, bool duplicate)
    : CC_Kind(type, duration, value), duplicate(duplicate) {}

void CC_ASPD::AddCC(const CC& cc) {
    CC::AddCC(cc);
    if (duplicate) {
        value += cc.value;
    }
    KeepLongerDuration(cc);
}

// Withdrawing the curse from itself brings its value to 0, however many applications were merged.
bool CC_ASPD::RemoveCC(const CC& cc) {
    // Lifting the curse lifts all of it.
    return Withdraw(type == CrowdControl::AspdDown_ByNerf29 ? *this : cc);
}

// With a duration of 0 it is never run down, so every source has to take its bonus back through
// RemoveCC.
CC_Bonus::CC_Bonus(CrowdControl type, float value) : CC_Kind(type, 0, value) {}

void CC_Bonus::AddCC(const CC& cc) {
    CC::AddCC(cc);
    value += cc.value;
}

}  // namespace game
