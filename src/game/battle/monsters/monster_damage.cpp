/*
 * Turns an incoming hit into final damage and crowd control, and carries out the death that may
 * follow. GetDamage has DamageChanged apply the hit's crowd control and work out the damage,
 * passes the result to BattleUnit and starts the flash. LateTick plays the flash, and at its end
 * EndDamaged removes a monster without HP and releases its death effects. Crowd control enters
 * through AddCC, where Refuses checks the immunities, and ShowStatus then brings the effect marks
 * and _slowRatio into line with the records held.
 */
#include <algorithm>
#include "engine/navigation/navigation.h"
#include "engine/render/figure.h"
#include "engine/scene/time.h"
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/floating_text.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/display/ui_texts.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/hero_manager.h"

namespace game {

// How a monster takes hits and crowd control, and how it dies. Its walking and fighting are in monster.cpp.
namespace {

// A hit darkens the monster, holds that, and lets it brighten again.
constexpr float kFlashDarkAt = 0.04f;
// These are points on the flash's clock, not lengths: dark from 0.04 to 0.12 seconds, over at 0.2.
constexpr float kFlashHeldUntil = 0.12f;
constexpr float kFlashSeconds = 0.2f;
// Stopping short of black leaves a monster under steady fire recognisable.
constexpr Color kFlashColor = Color::Hex(0xC05A70);

// One request in this many shows its notice of immunity.
constexpr int kNoticeEvery = 10;

constexpr float kBurnSpreadRadius = 1;
constexpr float kSpreadBurnSeconds = 3;
constexpr float kPoisonBombRadius = 1.5f;
constexpr float kDebuffJumpRadius = 2;

// Turns a percentage into a factor: 50 gives 1.5 and 0 gives 1, which changes nothing.
float Bonus(float percent) {
    return 1 + percent / 100;
}

float FlashStrength(float time) {
    // The smaller of a rising and a falling line: 0.02 seconds gives 0.5, 0.12 gives 1 and 0.16
    // gives 0.5 again.
    return Clamp01(std::min(time / kFlashDarkAt, (kFlashSeconds - time) / (kFlashSeconds - kFlashHeldUntil)));
}

// Runs when the bomb calls back, so it hits the monsters that are near it then, with the attack
// that the hero has then. A Hero110_1 of 40 deals 40 percent of it.
void ExplodePoisonBomb(EffectBase* bomb) {
    const float share = StatManager::GetStat(StatType::Hero110_1) / 100;
    for (Monster* monster : MonsterManager::GetRangeMonster(bomb->GetPos(), kPoisonBombRadius)) {
        monster->GetDamage(HeroManager::GetHero()->GetAttInfo().Scaled(share));
    }
}

}  // namespace

GetDamageInfo Monster::GetDamage(SetDamageInfo info) {
    info = DamageChanged(std::move(info));
    // DamageChanged has applied these entries already; BattleUnit gets the hit without them.
    info.l_cc.clear();
    GetDamageInfo result = BattleUnit::GetDamage(info);

    if (info.attacker) {
        // Credits the damage of the hit, not the HP lost: 500 against a monster with 100 HP left
        // counts as 500.
        BattleManager::AddDmg(info.attacker->unitType, info.dmg);
        if (result.isKillCnt) {
            BattleManager::AddKill(info.attacker->unitType);
        }
    }
    if (IsActive()) {
        // A hit during a flash does not restart it. Otherwise steady fire would keep putting off
        // the death, which waits for the flash to end.
        flashTime_ = flashTime_.value_or(0);
        if (GameManager::_dmgFont) {
            ShowDamage(info);
        }
    }
    return result;
}

SetDamageInfo Monster::DamageChanged(SetDamageInfo hit) {
    // Crowd control comes before the damage, so a hit that stuns or slows already gains its own
    // bonus against stunned or slowed monsters. A chance of 0 stands for an entry that is certain.
    for (const SetDamageInfo::CC& entry : hit.l_cc) {
        if (entry.per == 0 || MainUiHelper::Is_Lotto(entry.per)) {
            ApplyOnHit(entry, hit.attacker);
        }
    }
    // Poison is a share of the full HP already.
    if (!HasFlag(hit.damageType, DamageType::Poison)) {
        ApplyDamageFactors(hit);
        AddPercentDamage(hit);
        TryExecution(hit);
    }
    return hit;
}

void Monster::ApplyOnHit(const SetDamageInfo::CC& entry, BattleUnit* attacker) {
    switch (entry.t) {
    case CrowdControl::Stun:
        return AddCC(CC_Stun(entry.duration));
    case CrowdControl::Bleed:
        return AddCC(CC_Bleed(entry.t, entry.duration, entry.value));
    case CrowdControl::Burn:
        return AddCC(CC_Burn(entry.duration, entry.value, entry.etc != 0, attacker));
    case CrowdControl::Poison:
        return AddCC(CC_Poison(entry.duration, entry.value, attacker));
    case CrowdControl::GoBack:
        if (!data_->IsBoss) {
            RestartAtSummonPoint();
        }
        return;
    default:
        if (CC::IsSlow(entry.t)) {
            AddCC(CC_Slow(entry.t, entry.duration, entry.value));
        }
    }
}

void Monster::ApplyDamageFactors(SetDamageInfo& hit) {
    float& dmg = hit.dmg;
    dmg *= data_->IsBoss ? Bonus(hit.bossDmg) : 1;
    dmg *= IsSlowed() ? Bonus(hit.slowDmg) : 1;
    dmg *= IsStunned() ? Bonus(hit.stunDmg) : 1;
    dmg *= Bonus(SumCC(CrowdControl::Bleed, CrowdControl::BleedByCollider));
    dmg *= Bonus(SumCC(CrowdControl::Ef_Hero10_Debuff));
    // Grows with the number of effects: a ccDmg of 10 against three of them gives 1.3.
    dmg *= hit.ccDmg > 0 ? Bonus(hit.ccDmg * static_cast<float>(GetCCCnt())) : 1;
    dmg *= Bonus(StatManager::GetStat(StatType::MonGetMoreDmg));
    dmg *= monType == MonType::Fly ? Bonus(hit.flyDmg) : 1;
    dmg *= GetImmunes().empty() ? 1 : Bonus(hit.immuneDmg);
}

// Runs after the factors, so they do not multiply this share. With 2000 full HP a perDmg of 5 adds
// 100, provided the HP ratio has not fallen below perRatio.
void Monster::AddPercentDamage(SetDamageInfo& hit) {
    const bool healthyEnough = GetHpRatio() >= hit.perRatio / 100;
    for (const float percent : {hit.perDmg, data_->IsBoss ? 0 : hit.perDmgOnlyNormal}) {
        // The immunity is asked last because asking counts towards its notice; a hit without
        // percent damage should not trigger one.
        if (percent > 0 && healthyEnough && !IsPercentImmune()) {
            hit.dmg += GetFullHp() * percent / 100;
        }
    }
    if (HasFlag(hit.damageType, DamageType::Percent) && IsPercentImmune()) {
        hit.dmg = 0;
    }
}

void Monster::TryExecution(SetDamageInfo& hit) {
    const float chance = hit.execution_per + (monType == MonType::Fly ? hit.execution_per_MonFly : 0) +
                         (IsSlowed() ? hit.execution_per_Slow : 0);
    // The HP threshold works on bosses too, while the random chance below spares them. A threshold
    // of 0 turns the rule off.
    const bool weakEnough = hit.execution_underHp > 0 && GetHpRatio() <= hit.execution_underHp / 100;
    const bool executes = weakEnough || (!data_->IsBoss && MainUiHelper::Is_Lotto(chance));
    if (!executes && !HasFlag(hit.damageType, DamageType::Execution)) {
        return;
    }

    if (!IsImmune(CrowdControl::ExecutionImmune)) {
        // Adding the full HP makes the hit large enough to kill whatever HP is left. A hit that
        // was already marked as an execution and does not qualify here gets nothing more.
        hit.dmg += executes ? GetFullHp() : 0;
        hit.damageType = hit.damageType | DamageType::Execution;
        return;
    }
    // A hit that arrived as an execution has the full HP in its damage already.
    hit.dmg = std::max(hit.dmg - (executes ? 0 : GetFullHp()), 0.0f);
    hit.damageType = WithoutFlag(hit.damageType, DamageType::Execution);
    FloatText("Str_Immune_Execution");
}

const std::vector<CrowdControl>& Monster::GetImmunes() {
    // The map's immunity goes into a copy, so repeated calls do not pile it up in l_immunes.
    reusableImmunes = l_immunes;
    if (const CrowdControl ofMap = MapManager::GetMap()->MapImmune; ofMap != CrowdControl::None) {
        reusableImmunes.push_back(ofMap);
    }
    return reusableImmunes;
}

bool Monster::IsImmune(CrowdControl type) {
    return std::ranges::count(GetImmunes(), type) > 0;
}

bool Monster::IsPercentImmune() {
    // The order matters: a monster immune to everything shows that notice and never reaches the
    // second test.
    return Resists(CrowdControl::AllImmune, "Str_Immune_All") ||
           Resists(CrowdControl::PerDmg, "Str_Immune_PerDmg");
}

bool Monster::Resists(CrowdControl immunity, std::string_view notice) {
    if (!IsImmune(immunity)) {
        return false;
    }
    ShowText(notice);
    return true;
}

bool Monster::Refuses(CrowdControl type) {
    // Poison deals a share of the full HP but skips AddPercentDamage, so immunity to percent
    // damage has to stop it here, before it takes hold.
    if (type == CrowdControl::Poison) {
        return IsPercentImmune() || Resists(type, "Str_Immune_Poison");
    }
    if (Resists(CrowdControl::AllImmune, "Str_Immune_All")) {
        return true;
    }
    if (type == CrowdControl::Stun) {
        return Resists(type, "Str_Immune_Stun");
    }
    // Immunity to knock-back only shortens it.
    if (type != CrowdControl::KnockBack && IsImmune(type)) {
        return true;
    }
    return CC::IsSlow(type) && Resists(CrowdControl::Slow_Start, "Str_Immune_Slow");
}

void Monster::InitCC() {
    BattleUnit::InitCC();
    _slowRatio = 1;
}

void Monster::AddCC(const CC& cc) {
    if (Refuses(cc.type)) {
        return;
    }
    if (cc.type == CrowdControl::KnockBack && Resists(cc.type, "Str_Immune_KnockBack")) {
        // The caller's record is const, so a copy is shortened: one second of knock-back becomes
        // half a second.
        const std::shared_ptr<CC> shortened = cc.Clone();
        shortened->duration /= 2;
        BattleUnit::AddCC(*shortened);
        return;
    }
    BattleUnit::AddCC(cc);
    ShowStatus(cc.type);
}

bool Monster::RemoveCC(const CC& cc) {
    const bool removed = BattleUnit::RemoveCC(cc);
    ShowStatus(cc.type);
    if (removed && cc.type == CrowdControl::KnockBack) {
        // The push has moved the monster off its route, so it needs a path from where it stands
        // now.
        RePathToNexus();
    }
    return removed;
}

bool Monster::IsSlowed() const {
    return HasCC(CrowdControl::Slow_Start, CrowdControl::Slow_End);
}

// Brings what follows from one type of record up to date.
void Monster::ShowStatus(CrowdControl type) {
    // Marks follow the records still held, not the one just added or removed, so a bleed that ends
    // leaves the mark on while another lasts. An inactive monster shows none.
    const auto mark = [this](Ef_Type effect, bool shown) { SetEf(effect, shown && IsActive()); };
    switch (type) {
    case CrowdControl::Stun:
        return mark(Ef_Type::Ef_Stun, IsCC(type));
    case CrowdControl::Burn:
        return mark(Ef_Type::Ef_Burn, IsCC(type));
    case CrowdControl::Poison:
        return mark(Ef_Type::Ef_Poison, IsCC(type));
    case CrowdControl::Ef_Hero10_Debuff:
        return mark(Ef_Type::Ef_Hero10_Debuff, IsCC(type));
    case CrowdControl::Bleed:
    case CrowdControl::BleedByCollider:
        return mark(Ef_Type::Ef_Bleed, HasCC(CrowdControl::Bleed, CrowdControl::BleedByCollider));
    default:
        if (CC::IsSlow(type)) {
            // Slows are summed first and then divide the speed: a sum of 100 halves it, and no
            // sum, however large, brings it to zero.
            _slowRatio = 1 / Bonus(SumCC(CrowdControl::Slow_Start, CrowdControl::Slow_End));
            mark(Ef_Type::Ef_Slow, _slowRatio < 1);
        }
    }
}

void Monster::ShowText(std::string_view key) {
    // The count is shared by all notices and SetUnit resets it, so the first request shows at once
    // and the next to show is the eleventh.
    if (showTxtCnt++ % kNoticeEvery == 0) {
        FloatText(key);
    }
}

void Monster::FloatText(std::string_view key) const {
    auto* notice = EffectManager::ShowEf<Ef_Text>(Ef_Type::Ef_Text, EfTr::GetTr(EfTrType::World));
    notice->SetText(Lan::Get(key))->SetPos(GetPos() + Vec2{0, 1});
}

void Monster::ShowDamage(const SetDamageInfo& hit) {
    Ef_Damaged* number = nullptr;
    if (std::ssize(l_efDamageds) < MAX_DMG) {
        number = ShowEf<Ef_Damaged>(Ef_Type::Ef_Damaged);
        l_efDamageds.emplace_back(number);
        // A number leaves the list when it ends, which makes room for a new one.
        number->AddCallBack(this, [this, number] { std::erase(l_efDamageds, number); });
    } else {
        // With both places taken, the numbers are rewritten in turn: index 0, then 1, then 0. The
        // list is full here, so the index is in range.
        number = l_efDamageds[static_cast<size_t>(_dmgIdx)];
        _dmgIdx = (_dmgIdx + 1) % MAX_DMG;
    }
    number->SetText(UiTexts::SimplifyNumber(hit.dmg));
    number->SetColor(hit.dmg, hit.damageType);
}

void Monster::LateTick() {
    if (!flashTime_) {
        return;
    }
    *flashTime_ += Time::Delta();
    spr->SetColor(Lerp(Color::White(), kFlashColor, FlashStrength(*flashTime_)));
    if (*flashTime_ >= kFlashSeconds) {
        flashTime_.reset();
        EndDamaged();
    }
}

void Monster::EndDamaged() {
    // Every flash ends here, and for a monster that still has HP nothing more happens.
    if (!GetBattleData().Is_Dead()) {
        return;
    }
    // Both steps read crowd control that the monster still carries, so they come before its
    // removal.
    SpreadBurn();
    ReleaseHero10Debuff();
    EffectManager::ShowAt(Ef_Type::Ef_MonsterPuff, GetTargetPos())->node()->SetLocalScale(spr->size());

    // Monster overrides MyDestroyed with an empty body, so the base version has to be named to
    // take the monster off the field.
    BattleUnit::MyDestroyed();
    if (_navAgent) {
        _navAgent->Stop();
    }
    EventManager::Invoke_Event<UEventType::DestroyMon>(*this);
}

void Monster::SpreadBurn() {
    if (!IsCC(CrowdControl::Burn) || !BuffManager::IsBuff(BuffType::Tower_6_BurnContagion)) {
        return;
    }
    const CC& own = GetCC(CrowdControl::Burn);
    // The spread burn keeps the strength and the attacker of the original, but lasts its own 3
    // seconds.
    const CC_Burn spread(kSpreadBurnSeconds, own.value, false, own.attacker);
    for (Monster* monster : MonsterManager::GetRangeMonster(GetPos(), kBurnSpreadRadius)) {
        monster->AddCC(spread);
    }
}

void Monster::ReleaseHero10Debuff() {
    if (!IsCC(CrowdControl::Ef_Hero10_Debuff)) {
        return;
    }
    if (StatManager::IsStat(StatType::Hero110_1)) {
        // The bomb outlives this monster, so it is its own owner.
        auto* bomb = EffectManager::ShowAt<Ef_CallBack>(Ef_Type::Ef_PoisonBomb, GetPos());
        bomb->SetSpecialCallBack(bomb, ExplodePoisonBomb);
    }
    if (StatManager::IsStat(StatType::Hero110_2)) {
        const Monsters near = MonsterManager::GetRangeMonster(GetPos(), kDebuffJumpRadius);
        for (Monster* heir : MonsterManager::GetNearestMonster(near, GetPos(), 1, this)) {
            // The heir is given this monster's own record, so the debuff can travel on from one
            // death to the next.
            heir->AddCC(GetCC(CrowdControl::Ef_Hero10_Debuff));
        }
    }
}

}  // namespace game
