/*
 * Runs a tower's life on the field: each tick either moves it under the player's finger or runs a
 * battle step that updates its crowd control, lets the cooldown flow and calls Attack. The
 * zero-based lv is the central state, since the figure, the attack value and the names of the
 * clips all follow from it. LvUp and LvDown set lv first and then share LvChanged, which brings
 * the rest into line. SetStat stores the base numbers, while the getters add the bonuses from
 * records and battle stats at the moment of reading. AddCC and RemoveCC mirror each other, so an
 * effect, a lock or a wider range that one brings in has to be undone by the other.
 */
#include "game/towers/tower.h"

#include "engine/animation/animator.h"
#include "engine/navigation/navigation.h"
#include "engine/render/figure.h"
#include "engine/scene/templates.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/towers/tower_areas.h"
#include "game/towers/tower_manager.h"
#include "game/towers/tower_preview.h"

namespace game {
namespace {

constexpr float kDoubleAttackDelay = 0.1f;

// The records that light a tower up.
const std::vector<CrowdControl> kPowerUps{
    CrowdControl::Hero_1_AttUp,      CrowdControl::AttUp_By_Hero18,     CrowdControl::AttUp_By_Hero23,
    CrowdControl::Flag_AttUp,        CrowdControl::AttUp_By_Pet,        CrowdControl::AspdUp_By_Tower19,
    CrowdControl::AspdUp_By_Tower22, CrowdControl::AttUp_By_Tower29,    CrowdControl::AttUp_By_Tower30,
    CrowdControl::AttUp_By_Tower35,  CrowdControl::AttUp_By_Item_70122, CrowdControl::AttUp_By_Tower32};

}  // namespace

// Parts looked up with TryFind may be missing from a template, so their users test the handle
// first. _image and built_ must be found before the parts that are searched for beneath them.
void Tower::Load(const Element& element) {
    BattleUnit::Load(element);
    _collider2D = node()->Get<Collider>();
    flourish_ = node()->Get<Animator>();
    _navObstacle = node()->FindInChildren<NavObstacle>();
    _towerPreview = node()->Find<TowerPreview>("preview");
    _image = node()->Find("image");
    _animator = _image->Get<Animator>();
    figure_ = _image->Find<Figure>("figure");
    _uiTowerUpgrade = node()->TryFind("upgrade");
    _trRange = node()->TryFind("range");
    oRange = node()->TryFind("oRange");
    built_ = node()->Find("built");
    auras_ = built_->Find("auras");
    layer_tower = node()->layer();
}

TowerPreview* Tower::GetTowerPreview() const {
    return _towerPreview;
}

Animator* Tower::GetAnimator() const {
    return _animator;
}

void Tower::SetUnit(const UnitParams& parameters) {
    BattleUnit::SetUnit(parameters);
    // With a MaxLv of 5, a requested level of 7 becomes 4. This must precede SetStat and SetState,
    // which both read lv.
    lv = std::clamp(parameters.lv, 0, GetMaxLv() - 1);
    figure_->SetLevel(lv + 1);
    SetStat();
    // Starting from 0 lets the first unlocked battle step attack without a wait.
    SetCoolTime(0);
    EnableCollider(true);
    SetState(UnitState::Idle);
    _towerPreview->SetType(unitType);
}

void Tower::MyDestroyed() {
    BattleUnit::MyDestroyed();
    SetPreview(false);
    EventManager::Invoke_Event<UEventType::DestroyTower>(*this);
    EventManager::Invoke_Event<UEventType::TowerBuilt>(*this, false);
    // The tower is parked last, so both events go out before this method moves it off its place.
    SetPos(kParking);
}

Node* Tower::SetLobby(int) {
    _animator->SetClock(Clock::Unscaled);
    // The picture has to leave the tower's node before that node is destroyed, or it would go down
    // with it. Afterwards only the returned node may be used.
    _image->SetParent(node()->parent());
    SetActivate(false);
    node()->Destroy();
    return _image;
}

void Tower::Tick() {
    if (_isDragging) {
        UpdateDrag();
    } else {
        Update_Battle();
    }
}

void Tower::Update_Battle() {
    // Records are updated even under a lock, but the return below comes before TimeFlow, so the
    // cooldown stands still. A tower locked with 0.4 s to go still has 0.4 s to go when it is
    // freed.
    UpdateCC();
    if (IsLock()) {
        return;
    }
    TimeFlow();
    if (GetBattleData().coolTime <= 0) {
        Attack();
    }
}

// The chance is rolled anew at every reset, so one short wait can follow another.
void Tower::ResetCoolTime(int) {
    const bool twice = MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::TowerDoubleAttack));
    SetCoolTime(twice ? kDoubleAttackDelay : GetAspd(0));
}

// The base class goes first, so the tower's own numbers have the last word. Only the attack
// depends on lv. The last three steps need the new numbers: the clip speed reads the interval, the
// range picture reads the range, and the auras give again on the basis of the present level.
void Tower::SetStat() {
    BattleUnit::SetStat();
    const TowerManager::Buffs buffs = BuffManager::GetTowerBuffs(unitType);
    SetAtt(TowerManager::GetStat_Att(buffs, unitType, lv));
    SetAspd(TowerManager::GetStat_Aspd(buffs, unitType));
    SetRange(TowerManager::GetStat_Range(unitType));
    SetCri(TowerManager::GetStat_Cri(unitType));
    SetCriDmg(TowerManager::GetStat_CriDmg(unitType));
    UpdateAnimationSpeed();
    if (_trRange) {
        _trRange->SetLocalScale(GetRange(0));
    }
    OnAndOffCollider();
}

// The stat is a percentage, so 100 doubles the attack. It is read on each call and takes effect
// without another SetStat.
float Tower::GetAtt(int idx) const {
    return BattleUnit::GetAtt(idx) * (1 + StatManager::GetStat(StatType::Tower_AttPerUp_Ingame) / 100);
}

// The value is a time between attacks, so smaller is faster. An interval of 0.02 is returned as
// 0.033 for index 0 but as 0.02 for index 1000. The floor also keeps UpdateAnimationSpeed from
// dividing by zero.
float Tower::GetAspd(int idx) const {
    const float interval = BattleUnit::GetAspd(idx);
    return idx < kUnfloored ? std::max(interval, kMinInterval) : interval;
}

float Tower::GetCri() const {
    return BattleUnit::GetCri() + SumCC(CrowdControl::Tower_12_CriUp, CrowdControl::CriUp_By_TileUp);
}

float Tower::GetRange(int idx) const {
    return BattleUnit::GetRange(idx) + SumCC(CrowdControl::RangeUp_By_Tower30);
}

void Tower::AddCC(const CC& cc) {
    // The record is stored first, because the count and the duration read below must already
    // include it.
    BattleUnit::AddCC(cc);
    if (cc.type == CrowdControl::RangeUp_By_Tower30) {
        OnAndOffCollider();
    } else if (cc.type == CrowdControl::AspdDown_ByNerf29 && GetCC(cc.type).count > 1) {
        // The first of these records leaves the level alone; from a count of 2 on, each new one
        // also costs a level. At lv 0 that destroys the tower.
        LvDown(1);
    } else if (cc.type == CrowdControl::Lock) {
        SetEf(Ef_Type::Ef_Lock, true);
        ef->GetEf(Ef_Type::Ef_Lock)->As<Ef_Timer>()->SetTimer(GetCC(cc.type).duration);
        // Only the auras are switched off here. Attacks stop because Update_Battle asks IsLock.
        EnableCollider(false);
    }
    // The curse may have taken its last level.
    if (!IsActive()) {
        return;
    }
    if (IsCC(kPowerUps)) {
        SetEf(Ef_Type::Ef_TowerPowerUp, true);
    }
    if (IsCC(CrowdControl::AspdDown_ByBoss)) {
        SetEf(Ef_Type::Ef_Slow, true);
    }
    if (cc.type == CrowdControl::AspdDown_ByNerf29 && !IsEf(Ef_Type::Ef_R6_Ability)) {
        // The end of the effect is what lifts the curse. The callback owns a clone because cc is
        // only borrowed for this call, and while the effect is showing no second callback is
        // added.
        ShowEf(Ef_Type::Ef_R6_Ability)->AddCallBack(this, [this, curse = cc.Clone()] { RemoveCC(*curse); });
    }
    UpdateAnimationSpeed();
}

// An effect is hidden only once no record of its kind is left: a tower with two power-ups that
// loses one stays lit. The lock is undone only if the base class reports it gone.
bool Tower::RemoveCC(const CC& cc) {
    const bool gone = BattleUnit::RemoveCC(cc);
    if (cc.type == CrowdControl::RangeUp_By_Tower30) {
        OnAndOffCollider();
    } else if (gone && cc.type == CrowdControl::Lock) {
        HideEf(Ef_Type::Ef_Lock);
        EnableCollider(true);
    }
    if (!IsCC(kPowerUps)) {
        HideEf(Ef_Type::Ef_TowerPowerUp);
    }
    if (!IsCC(CrowdControl::AspdDown_ByBoss)) {
        HideEf(Ef_Type::Ef_Slow);
    }
    if (!IsCC(CrowdControl::AspdDown_ByNerf29)) {
        HideEf(Ef_Type::Ef_R6_Ability);
    }
    UpdateAnimationSpeed();
    return gone;
}

void Tower::OnAndOffCollider() {
    for (Aura* aura : auras_->AllInChildren<Aura>()) {
        aura->OnAndOff();
    }
}

void Tower::EnableCollider(bool on) {
    auras_->SetActive(on);
}

int Tower::GetMaxLv() const {
    return TowerManager::GetData(unitType).MaxLv;
}

bool Tower::IsMaxLv() const {
    // Levels count from 0, so with a MaxLv of 5 the last one is 4.
    return lv >= GetMaxLv() - 1 || GameManager::_outGameData().IsTuto({0, 1});
}

// One call counts as one upgrade whatever n is: LvUp(2) adds the attack bonus once and rolls once
// for the extra card.
void Tower::LvUp(int n) {
    lv = std::clamp(lv + n, 0, GetMaxLv() - 1);
    LvChanged();
    flourish_->Play("LvUp");
    ShowEf(Ef_Type::Ef_TowerUprade);
    Sound_Manager::Play_Sound("TowerUpgrade");

    StatManager::AddStat(StatType::All_AttPerUp_InGame,
                         Stat(StatManager::ID_Static, StatManager::GetStat(StatType::Tower_LvUp_AllAttUp)));
    if (MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::Tower_Upgrade_NewTower))) {
        InGameShop::AddTowerCard(unitType, 0);
    }
    if (IsCC(CrowdControl::Lock)) {
        // Going through RemoveCC also hides the lock effect and switches the auras back on.
        RemoveCC(CC_Lock());
    }
}

// From lv 1, LvDown(1) leads to 0; from lv 0 it destroys the tower and skips the rest. Callers
// that go on using the tower must check IsActive afterwards, as AddCC does.
void Tower::LvDown(int n) {
    if (lv - n < 0) {
        MyDestroyed();
        return;
    }
    lv = std::min(lv - n, GetMaxLv() - 1);
    LvChanged();
    ShowEf(Ef_Type::Ef_TowerDownGrade);
    Sound_Manager::Play_Sound("No");
}

// Expects lv to be set already. Idle is replayed because clip names carry the level, and the event
// goes last so that listeners find the new figure and numbers.
void Tower::LvChanged() {
    figure_->SetLevel(lv + 1);
    SetStat();
    SetState(UnitState::Idle);
    _collider2D->Rearm();
    EventManager::Invoke_Event<UEventType::LvUpTower>(*this);
}

void Tower::ShowUpgrade(bool show, UnitType type) {
    if (_uiTowerUpgrade) {
        // All conditions feed one SetActive, so a call with another type also turns off a mark
        // that is showing.
        _uiTowerUpgrade->SetActive(!_isDragging && show && type == unitType && !IsMaxLv());
    }
}

void Tower::ShowSuccessFail(bool success) {
    ShowEf<Ef_Animator>(Ef_Type::Ef_FailSuccess)->PlayAnimation(success ? "Success" : "Fail");
}

// Only Idle and Attack have a clip to play here; any other state is just stored.
void Tower::SetState(UnitState state) {
    if (state == UnitState::Idle || state == UnitState::Attack) {
        PlayAnimation(EnumName(state));
    }
    unitState = state;
}

void Tower::PlayAnimation(std::string_view anim) {
    _animator->Play(fmt::format("{}_{}", lv + 1, anim));
}

// The chart's interval divided by the present one: 1.0 s in the chart and 0.5 s now play the clip
// at double speed.
void Tower::UpdateAnimationSpeed() {
    _animator->SetSpeed(TowerManager::GetData(unitType).AttackSpeed.at(0) / GetAspd(0));
}

void Tower::Look(Vec2 point, Node* part) const {
    const Vec2 scale = part->localScale();
    // copysign keeps the size and replaces only the sign, so repeated calls never flip the part
    // back and forth. A point straight above or below counts as being to the right.
    part->SetLocalScale({std::copysign(scale.x, point.x >= GetPos().x ? 1.0f : -1.0f), scale.y});
}

void Tower::ShowRange(bool show) {
    if (_trRange) {
        // Records may have changed the range since SetStat, so the picture is scaled again before
        // it is shown.
        _trRange->SetLocalScale(GetRange(0));
        _trRange->SetActive(show && GetRange(0) > 0);
    }
    if (oRange) {
        oRange->SetActive(show);
    }
}

void Tower::OnClick() {
    EventManager::Invoke_Event<UEventType::OnClickTower>(*this);
}

}  // namespace game
