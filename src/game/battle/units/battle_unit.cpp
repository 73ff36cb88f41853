/*
 * Holds both ends of a hit and the status records that bend a unit's numbers. GetAttInfo packs the
 * attack, the critical roll and the card bonuses into a SetDamageInfo; GetDamage takes the result
 * off the target's hit points and, on a kill, ends its life and credits the attacker. UpdateCC
 * steps the records in _dictCC and sends poison and burns through that same GetDamage. GetAtt,
 * GetAspd and GetCriDmg add the records' values to the plain numbers in battleData. SetStat has to
 * run before anything reads or sets those numbers, because GetBattleData fails without a record.
 */
#include "game/battle/units/battle_unit.h"

#include <algorithm>
#include <limits>
#include "engine/core/log.h"
#include "engine/scene/time.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// In seconds. The whole time gathered is passed on, not just this much: at 0.04 a frame the step
// comes on the third frame and runs 0.12.
constexpr float kCrowdControlStep = 0.1f;
// Slowing auras add up; without a floor two of them would stop a unit for good, and three speed it up.
constexpr float kSlowestAttackSpeed = -90;
// The strength of bleeding from cards is fixed here; the cards supply only its chance and
// duration.
constexpr float kOnHitBleedPercent = 20;

bool IsNothing(float value) {
    return std::abs(value) < 8 * std::numeric_limits<float>::denorm_min();
}

// May end slightly below zero and then stays there, so a cooldown counts as over at 0 or less. The
// overshoot is not carried into the next one.
void CountDown(float& seconds) {
    if (seconds > 0) {
        seconds -= Time::Delta();
    }
}

// The crowd control that a unit's buff cards put on its hits. Chances add up over the picks of a card, but
// the strength of poison and the length of poison and stuns do not.
std::vector<SetDamageInfo::CC> OnHitEffects(BattleUnit& unit, float attack) {
    const auto all = [&unit](StatType stat, int idx) {
        return BuffManager::GetTowerStatValue(unit.unitType, stat, idx);
    };
    const auto one = [&unit](StatType stat, int idx) {
        return BuffManager::GetTowerStatValue(unit.unitType, stat, idx, 0, true);
    };

    std::vector<SetDamageInfo::CC> effects;
    if (const float chance = all(StatType::CC_Tower_Bleed, 0); chance > 0) {
        effects.push_back({.t = CrowdControl::Bleed,
                           .per = chance,
                           .duration = all(StatType::CC_Tower_Bleed, 1),
                           .value = kOnHitBleedPercent});
    }
    if (const float chance = all(StatType::CC_Tower_Poison, 0); chance > 0) {
        effects.push_back({.t = CrowdControl::Poison,
                           .per = chance,
                           .duration = one(StatType::CC_Tower_Poison, 2),
                           .value = one(StatType::CC_Tower_Poison, 1),
                           .attacker = &unit});
    }
    // A burn has no chance of its own, so its duration decides whether there is one. Its strength
    // is a percentage of the attack: 200 attack at 15 percent burns for 30.
    if (const float duration = all(StatType::CC_Tower_Burn, 0); duration > 0) {
        effects.push_back({.t = CrowdControl::Burn,
                           .duration = duration,
                           .value = attack * all(StatType::CC_Tower_Burn, 1) * 0.01f,
                           .etc = unit.GetEtc(BattleEtc::Burn_Contagion),
                           .attacker = &unit});
    }
    if (const float chance = all(StatType::CC_Tower_Stun, 0); chance > 0) {
        effects.push_back(
            {.t = CrowdControl::Stun, .per = chance, .duration = one(StatType::CC_Tower_Stun, 1)});
    }
    return effects;
}

// The bit of a type in BattleUnit::lowTypes_, or none.
uint32_t LowBit(CrowdControl type) {
    // Shifting a 32-bit value by 32 or more is undefined, so higher types get 0, which FindCC
    // takes as a sign to search the list.
    const auto value = static_cast<uint32_t>(type);
    return value < 32 ? uint32_t{1} << value : 0;
}

}  // namespace

SetDamageInfo::SetDamageInfo(BattleUnit* attacker, float dmg, DamageType damageType)
    : attacker(attacker), dmg(dmg), damageType(damageType) {}

// Only the direct damage changes. Effects already worked out from the attack, such as the strength
// of a burn, keep their full value.
SetDamageInfo SetDamageInfo::Scaled(float factor) const {
    SetDamageInfo hit = *this;
    hit.dmg *= factor;
    return hit;
}

GetDamageInfo::GetDamageInfo(BattleUnit* target, float dmg) : dmg(dmg), target(target) {}

void BattleData::TimeFlow() {
    CountDown(coolTime);
}

float BattleData::GetHpRatio() const {
    return IsNothing(fullHp) ? 1 : hp / fullHp;
}

void BattleData_Hero20_Weapon::TimeFlow() {
    BattleData::TimeFlow();
    CountDown(coolTime1);
    CountDown(coolTime2);
}

void BattleUnit::OnCreate() {
    ef = node()->TryGet<Ef>();
    if (!ef) {
        ef = node()->Add<Ef>();
    }
}

// Effects and records of the previous life go before the node is switched on, so a reused unit
// does not start out stunned. The numbers in battleData are not touched here.
void BattleUnit::SetUnit(const UnitParams& parameters) {
    unitType = parameters.type;
    ef->HideAll();
    InitCC();
    SetActivate(true);
}

void BattleUnit::MyDestroyed() {
    _killCnt = 0;
    // From here on every UnitRef taken earlier reads as null, so hits still on their way are
    // dropped.
    ++life;
    ef->HideAll();
    SetState(UnitState::Death);
    SetActivate(false);
}

SetDamageInfo BattleUnit::GetAttInfo(DamageType damageType, int idx) {
    // Rolled once per call: a caller that reuses the result for several targets gives them all the
    // same outcome.
    const bool critical = MainUiHelper::Is_Lotto(GetCri());
    const float attack = GetAtt(idx);
    SetDamageInfo hit(this, attack, damageType);
    if (critical) {
        // With 100 attack and 50 critical damage the hit deals 150. The local attack stays at 100,
        // so a burn from cards does not grow with the critical.
        hit.dmg *= 1 + GetCriDmg() * 0.01f;
        hit.damageType = damageType | DamageType::Cri;
    }

    const auto cards = [this](StatType stat, int position = 0) {
        return BuffManager::GetTowerStatValue(unitType, stat, position);
    };
    hit.l_cc = OnHitEffects(*this, attack);
    hit.bossDmg = cards(StatType::Tower_BossDmgUp) + StatManager::GetStat(StatType::BossDmgUp) +
                  StatManager::GetStat(StatType::Tower_BossDmgUp);
    hit.slowDmg = cards(StatType::Slow_Dmg_Added);
    hit.stunDmg = cards(StatType::Stun_Dmg_Added);
    hit.ccDmg = cards(StatType::CC_Dmg_Added);
    hit.perDmg = cards(StatType::Attack_Ratio);
    hit.perRatio = cards(StatType::Attack_Ratio, 1);
    hit.execution_underHp = cards(StatType::Execution_UnderHp);
    hit.execution_per = cards(StatType::Execution_Per);
    hit.execution_per_MonFly = cards(StatType::Execution_MonFly_Per);
    hit.flyDmg = StatManager::GetStat(StatType::Fly_Mon_Dmg_Added);
    hit.immuneDmg = StatManager::GetStat(StatType::ImmuneMonsterDmgAdded);
    return hit;
}

// The base reads the plain damage alone; the boss, slow, stun and other bonuses on the hit have no
// effect unless an override applies them.
GetDamageInfo BattleUnit::GetDmgInfo(const SetDamageInfo& info) {
    return {this, info.dmg};
}

// By value, as the overrides take it: a monster or a hero changes its own copy before passing it on.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
GetDamageInfo BattleUnit::GetDamage(SetDamageInfo info) {
    GetDamageInfo result = GetDmgInfo(info);
    // Kept so that only the hit that takes the unit from above zero destroys it and counts as a
    // kill. A later hit on the dead unit still reports isDead, but not isKillCnt. The reported
    // damage is not cut to what was left: 50 on a unit with 30 reports 50.
    const float hpBefore = GetBattleData().hp;
    SetHp(hpBefore - result.dmg);
    if (!GetBattleData().Is_Dead()) {
        return result;
    }

    result.isDead = true;
    if (hpBefore > 0) {
        MyDestroyed();
        if (info.attacker) {
            info.attacker->AddKillCnt();
        }
        result.isKillCnt = true;
    }
    return result;
}

// The record is created once and then kept. InitBattleData is virtual so that a subclass can
// supply a larger record.
void BattleUnit::SetStat() {
    if (!battleData) {
        battleData = InitBattleData();
    }
}

std::unique_ptr<BattleData> BattleUnit::InitBattleData() const {
    return std::make_unique<BattleData>();
}

// Const, yet it hands out a record that can be changed; the setters write through it.
BattleData& BattleUnit::GetBattleData() const {
    if (!battleData) {
        Fail("{} has no stats yet", node()->Path());
    }
    return *battleData;
}

void BattleUnit::AddCC(const CC& cc) {
    // The first application is stored as a clone, which keeps its concrete class, and that class
    // decides how later ones merge.
    const auto stored = std::ranges::find(_dictCC, cc.type, &CC::type);
    if (stored == _dictCC.end()) {
        _dictCC.push_back(cc.Clone());
        lowTypes_ |= LowBit(cc.type);
    } else {
        (*stored)->AddCC(cc);
    }
}

bool BattleUnit::RemoveCC(const CC& cc) {
    const auto stored = std::ranges::find(_dictCC, cc.type, &CC::type);
    if (stored == _dictCC.end() || !(*stored)->RemoveCC(cc)) {
        return false;
    }
    // Has to come before the erase: cc may be this very record, and its type is still needed to
    // clear the bit.
    lastRemoved_ = std::move(*stored);
    _dictCC.erase(stored);
    lowTypes_ &= ~LowBit(cc.type);
    return true;
}

void BattleUnit::UpdateCC() {
    aggregatedTime += Time::Delta();
    if (aggregatedTime < kCrowdControlStep) {
        return;
    }

    // A hit may add and remove records, so the step walks a copy of the list.
    const float elapsed = std::exchange(aggregatedTime, 0);
    // The copies also share ownership, so the plain pointers in keysToRemove stay valid even if a
    // hit removes a record during the walk.
    stepping_.assign(_dictCC.begin(), _dictCC.end());
    keysToRemove.clear();
    for (const std::shared_ptr<CC>& cc : stepping_) {
        // A record with no duration never runs out here. One that does run out is still asked for
        // its damage below, which is how the hit at zero seconds left gets dealt.
        if (cc->duration > 0 && cc->Flow(elapsed)) {
            keysToRemove.push_back(cc.get());
        }
        if (cc->CheckSecond()) {
            TakeDamageOverTime(*cc);
        }
    }
    for (const CC* expired : keysToRemove) {
        // A hit during the walk may have replaced the record with a new one of the same type,
        // which must stay.
        if (FindCC(expired->type) == expired) {
            // The record is withdrawn from itself, so kinds that subtract values reach 0 and go
            // whole, however many applications they had merged.
            RemoveCC(*expired);
        }
    }
}

void BattleUnit::TakeDamageOverTime(const CC& cc) {
    if (cc.type == CrowdControl::Poison) {
        // Poison of 2 on a unit with 500 full HP deals 10.
        GetDamage({cc.attacker, GetFullHp() * cc.GetDmg() * 0.01f, DamageType::Poison});
    } else {
        // A weak burn still deals at least 1.
        GetDamage({cc.attacker, std::max(cc.GetDmg(), 1.0f), DamageType::Burn});
    }
}

const CC* BattleUnit::FindCC(CrowdControl type) const {
    // A clear bit proves that there is no record. This holds only while AddCC, RemoveCC and InitCC
    // change the bits together with the list.
    if (const uint32_t bit = LowBit(type); bit != 0 && (lowTypes_ & bit) == 0) {
        return nullptr;
    }
    for (const std::shared_ptr<CC>& cc : _dictCC) {
        if (cc->type == type) {
            return cc.get();
        }
    }
    return nullptr;
}

bool BattleUnit::IsCC(const std::vector<CrowdControl>& controls) const {
    return std::ranges::any_of(controls, [this](CrowdControl type) { return IsCC(type); });
}

bool BattleUnit::HasCC(CrowdControl first, CrowdControl last) const {
    return std::ranges::any_of(_dictCC,
                               [=](const auto& cc) { return cc->type >= first && cc->type <= last; });
}

const CC& BattleUnit::GetCC(CrowdControl type) const {
    const CC* cc = FindCC(type);
    if (!cc) {
        Fail("{} is not under {}", node()->Path(), EnumName(type));
    }
    return *cc;
}

// Relies on the order of the CrowdControl enumerators: a new type counts toward a sum only if it
// is declared between that sum's two ends.
float BattleUnit::SumCC(CrowdControl first, CrowdControl last) const {
    float sum = 0;
    for (const std::shared_ptr<CC>& cc : _dictCC) {
        if (cc->type >= first && cc->type <= last) {
            sum += cc->GetValue();
        }
    }
    return sum;
}

// All percentages are added before they multiply. A basic 100 with 20 from records, 3 for each of
// 5 towers and 10 in-game gives 100 * 1.45 = 145.
float BattleUnit::GetAtt(int idx) const {
    float percent = SumCC(CrowdControl::Att_Start, CrowdControl::Att_End);
    if (StatManager::IsStat(StatType::AddAllAttPerUpByTowerCnt)) {
        percent += StatManager::GetStat(StatType::AddAllAttPerUpByTowerCnt) *
                   static_cast<float>(TowerManager::GetTowerCnt());
    }
    return GetBasicAtt(idx) * (1 + (percent + StatManager::GetStat(StatType::All_AttPerUp_InGame)) / 100);
}

// The basic value is an interval, so speed divides it: 2 seconds become 1 at +100 percent, 4 at
// -50, and at most 20 at the floor.
float BattleUnit::GetAspd(int idx) const {
    const float percent = SumCC(CrowdControl::Aspd_Start, CrowdControl::Aspd_End);
    return GetBasicAspd(idx) / (1 + std::max(percent, kSlowestAttackSpeed) / 100);
}

float BattleUnit::GetCriDmg() const {
    return GetBattleData().criDmg + SumCC(CrowdControl::CriDmg_By_Tower19, CrowdControl::CriDmg_By_Anchor);
}

// Set the full HP first, since the value is clamped to it. Overkill is stored as 0 and an exact
// zero as -1; Is_Dead accepts both.
void BattleUnit::SetHp(float hp) {
    GetBattleData().hp = IsNothing(hp) ? -1 : std::max(std::min(hp, GetFullHp()), 0.0f);
}

// Can be called every frame, because only a change reaches the Ef.
void BattleUnit::SetEf(Ef_Type type, bool shown) {
    if (shown == IsEf(type)) {
        return;
    }
    if (shown) {
        ShowEf(type);
    } else {
        HideEf(type);
    }
}

}  // namespace game
