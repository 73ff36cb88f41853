/*
 * Runs the player's hero in battle: walking, attacking, taking hits, healing and coming back.
 * SetHero equips him, derives his stats and brings in the pets. The pad events set a direction and
 * a state, and FixedTick turns the direction into steps. Tick runs the clocks and attacks when the
 * cooldown is over, and LateTick heals if no hit has restarted the recovery clock. SetStat works
 * out the base figures, while GetAtt and GetAttInfo add what is read at each call. After death
 * _playerDead blocks changes of health until Revive clears it.
 */
#include "game/heroes/hero.h"

#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/scene/templates.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/curses/curse_manager.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/grid/tile_walk.h"
#include "game/battle/maps/field_pieces.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/nexus.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/hp_bar_hero.h"
#include "game/heroes/pets/pet.h"
#include "game/heroes/pets/pet_units.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {
namespace {

constexpr int kDirections = 20;
constexpr float kDirectionStep = 17.910448f;
constexpr float kFootStepSeconds = 0.3f;
constexpr float kPetInterval = 0.2f;
constexpr float kRecoverySeconds = 1;
constexpr float kBaseHealPercent = 5;
constexpr float kBaseCriDmg = 150;
constexpr float kBleedSeconds = 2;
constexpr float kBleedPercent = 20;
constexpr float kEndReachFactor = 100;

// The hero walks in one of a fixed set of directions, so that a trembling finger does not make it weave.
Vec2 SnapDirection(Vec2 direction) {
    static const auto _playerDir = [] {
        std::array<Vec2, kDirections> all;
        for (size_t i = 0; i < all.size(); ++i) {
            all[i] = Vec2::FromAngle(static_cast<float>(i) * kDirectionStep);
        }
        return all;
    }();
    // The candidates have length 1, so the largest dot product marks the smallest angle, and how
    // far the pad is pushed has no say. A push at 30 degrees lies 5.8 from the step at 35.8 and
    // 12.1 from the one at 17.9, so the hero walks at 35.8.
    return std::ranges::max(_playerDir, {},
                            [direction](Vec2 candidate) { return Dot(candidate, direction); });
}

float Percent(StatType type) {
    return StatManager::GetStat(type) / 100;
}

}  // namespace

void Hero::Load(const Element& element) {
    figure_.Load(*node());
    rg = node()->Get<Body>();
    _collider2D = node()->Get<Collider>();
    _animator = node()->Get<Animator>();
    _hpBar = node()->Find<HpBarHero>("hpBar");
    _mapobjCollider2D = node()->Find<CircleCollider>("collector");
    trDirection = node()->Find("trDirection");
    _petPositions = node()->FindInChildren<PetPositions>();
}

void Hero::OnCreate() {
    BattleUnit::OnCreate();
    EventManager::Add_Event<UEventType::PadBeginDrag>(this, &Hero::PadBeginDrag);
    EventManager::Add_Event<UEventType::PadDrag>(this, &Hero::PadDrag);
    EventManager::Add_Event<UEventType::PadEndDrag>(this, &Hero::PadEndDrag);
    EventManager::Add_Event<UEventType::TowerBuilt>(this, &Hero::TowerBuilt);
    EventManager::Add_Event<UEventType::WaveChanged>(this, &Hero::WaveChanged);
}

void Hero::SetHero(const HeroSetup& setup) {
    // The gear goes on first, because SetUnit ends in SetStat, which reads the weapon's attack,
    // interval and range.
    EquipItem(setup.itemTypes);
    SetUnit({.type = setup.unitType});
    for (const StatType stat : setup.listStats) {
        GetItemStat(stat);
    }
    CreatePet(setup.listPets, kPetInterval);
}

void Hero::CreatePet(std::vector<PetData::Pet> listPets, float interval) {
    // The number of pets made so far picks the next one. Three pets arrive at 0, 0.2 and 0.4
    // seconds, and a fourth call at 0.6 finds nothing left and ends the chain.
    const size_t idx = l_pets.size();
    if (idx >= listPets.size()) {
        return;
    }
    Pet* pet = PetUnits::InstantiatePet(listPets[idx].t, PetManager::GetTransform());
    pet->SetPet(listPets[idx], _petPositions->GetIdleTr(idx), _petPositions->GetMoveTr(idx), node());
    l_pets.emplace_back(pet);
    Timer::After(this, interval, [this, listPets, interval] { CreatePet(listPets, interval); });
}

// Strips the hero down to a picture for the lobby. The caller gets the node, since the hero gives
// itself up with Destroy.
Node* Hero::SetLobby() {
    SetEnabled(false);
    // Everything beside the picture belongs to the battle: bars, the arrow and the abilities' areas.
    for (Node* child : std::vector(node()->children())) {
        child->SetActive(child->name() == "trImage");
    }
    _collider2D->SetEnabled(false);
    rg->SetEnabled(false);
    Destroy();
    return node();
}

void Hero::SetUnit(const UnitParams& parameters) {
    BattleUnit::SetUnit(parameters);
    _isMoving = false;
    SetStat();
}

float Hero::Value(int column) const {
    return HeroManager::GetValue(unitType, column);
}

// Percentages within a group add up, and the groups multiply. With 20 and 10 owned, 50 picked and
// 10 down, the attack is scaled by 1.3 * 1.5 * 0.9 = 1.755, where one common sum would give 1.7.
// extraPercent joins the picked group.
Hero::AttackFactors Hero::AttackFactorsWith(float extraPercent) {
    const float owned =
        StatManager::GetStat(StatType::Hero_AttPerUp) + StatManager::GetStat(StatType::All_AttPerUp);
    const float picked = BuffManager::GetBuffValue(BuffType::HeroAttPerUp, 0, 1) + extraPercent;
    return {.owned = 1 + owned / 100,
            .picked = 1 + picked / 100,
            .multiply = StatManager::GetStat(StatType::All_Att_Multiply, 0, 1),
            .down = 1 - Percent(StatType::HeroAttDown)};
}

float Hero::AttackWith(const HeroWeapon& weapon, float extraPercent) {
    const AttackFactors factors = AttackFactorsWith(extraPercent);
    return weapon.GetAtt() * factors.owned * factors.picked * factors.multiply * factors.down;
}

float Hero::IntervalWith(const HeroWeapon& weapon) {
    // This is the time between attacks, so speed divides: 25 percent more turns 1 second into 0.8.
    // However large the bonus, a positive interval stays above zero.
    return weapon.GetAspd() * (1 + Percent(StatType::HeroAspdDown)) / (1 + Percent(StatType::Hero_AspdUp));
}

void Hero::SetStat() {
    BattleUnit::SetStat();
    const HeroManager::Data& data = HeroManager::GetData(unitType);
    // The share of health is taken before the full value changes, so a hero at 50 of 100 whose
    // maximum grows to 120 ends at 60.
    const float hpRatio = GetBattleData().GetHpRatio();
    const float pickedHp =
        BuffManager::GetBuffValue(BuffType::HeroHpPerUp) + StatManager::GetStat(StatType::Hero_HperUp_InGame);
    SetFullHp((std::trunc(data.Hp) + StatManager::GetStat(StatType::Hero_HpUp)) *
              (1 + StatManager::GetStat(StatType::Hero_HpPerUp, 0, 1) / 100) * (1 + pickedHp / 100));
    SetHp(hpRatio * GetFullHp());
    SetMoveSpeed(std::trunc(data.Speed) + StatManager::GetStat(StatType::HeroSpeedUp));

    const HeroWeapon& weapon = figure_.weapon();
    SetAtt(AttackWith(weapon));
    SetAspd(IntervalWith(weapon));
    HeroWeaponAspdChanged();
    SetRange(weapon.GetRange());
    _healRatio = kBaseHealPercent + StatManager::GetStat(StatType::Hero_HealUp);
    SetCri(StatManager::GetStat(StatType::Hero_CriUp));
    SetCriDmg(kBaseCriDmg + std::trunc(StatManager::GetStat(StatType::Hero_CriDmgUp)));
}

float Hero::GetAtt(int idx) const {
    // This stat is a plain fraction, not a percentage: at 0.5 and 40 percent health the factor is
    // 1 + 0.5 * 0.6 = 1.3. It is worked out at each call, so lost health counts at once, without
    // SetStat.
    const float desperation = StatManager::GetStat(StatType::GetHeroAttUpByHpDown) * (1 - GetHpRatio());
    return BattleUnit::GetAtt(idx) * (1 + desperation) * (1 + Percent(StatType::Hero_AttPerUp_InGame));
}

SetDamageInfo Hero::GetAttInfo(DamageType damageType, int idx) {
    using enum StatType;
    const auto stat = [](StatType type, int position = 0) { return StatManager::GetStat(type, position); };

    SetDamageInfo hit = BattleUnit::GetAttInfo(damageType, idx);
    hit.bossDmg += stat(Hero_BossDmgUp);
    hit.slowDmg += stat(Slow_Dmg_Added);
    hit.stunDmg += stat(Stun_Dmg_Added);
    hit.ccDmg += stat(CC_Dmg_Added);
    hit.execution_underHp += stat(Execution_UnderHp);
    hit.execution_per += stat(Execution_Per);
    hit.execution_per_MonFly += stat(Execution_MonFly_Per);
    hit.execution_per_Slow += stat(Execution_Slow);

    // For stun and slow, position 0 of the stat is the chance and 1 the duration; slow has its
    // strength at 2. Bleeding takes only its chance from the stat, and its 2 seconds and 20
    // percent are fixed.
    if (const float chance = stat(CC_Hero_Bleed); chance > 0) {
        hit.l_cc.push_back({CrowdControl::Bleed, chance, kBleedSeconds, kBleedPercent});
    }
    if (const float chance = stat(CC_Hero_Stun); chance > 0) {
        hit.l_cc.push_back({CrowdControl::Stun, chance, stat(CC_Hero_Stun, 1)});
    }
    if (const float chance = stat(CC_Hero_Slow); chance > 0) {
        hit.l_cc.push_back(
            {CrowdControl::Slow_Hero_Weapon, chance, stat(CC_Hero_Slow, 1), stat(CC_Hero_Slow, 2)});
    }
    return hit;
}

void Hero::Tick() {
    // This comes before the check, so that a stun can run out while the hero cannot act. Cooldown
    // and recovery stand still meanwhile.
    UpdateCC();
    if (!CanAct()) {
        return;
    }
    GetBattleData().TimeFlow();
    if (GetBattleData().coolTime <= 0) {
        Attack(0);
    }
    UpdateRecovery();
}

void Hero::UpdateRecovery() {
    // Under the curse the recovery clock runs only while he walks. Standing still runs _doNotMove
    // instead, and each time it is used up he is hit for Value_1 percent of full health per curse:
    // 2 percent, 3 curses and 500 health make 30. Walking fills it up to Value_2 again.
    const int curses = CurseManager::GetNerfCnt(ShopGoodsType::Nerf_22);
    if (curses <= 0) {
        _recoveryTime -= Time::Delta();
    } else if (const InGameShop::Data& curse = InGameShop::GetData(ShopGoodsType::Nerf_22); _isMoving) {
        _recoveryTime -= Time::Delta();
        _doNotMove = curse.Value_2;
    } else {
        _doNotMove -= Time::Delta();
        if (_doNotMove <= 0) {
            _doNotMove = curse.Value_2;
            GetDamage({this, curse.Value_1 * static_cast<float>(curses) * GetFullHp() / 100});
        }
    }
}

// The hero heals once a second has gone by without a hit. It looks after everything else has stepped, so that
// a hit that falls due in the same frame, such as a burning aura's every second, comes first and puts it off.
void Hero::LateTick() {
    if (CanAct() && _recoveryTime <= 0) {
        _recoveryTime = kRecoverySeconds;
        SetHp(GetHp() + GetFullHp() * _healRatio / 100);
    }
}

void Hero::Attack(int idx) {
    const Monsters listMon = MonsterManager::GetRangeMonster(GetPos(), GetRange(idx));
    if (!listMon.empty()) {
        // With nobody in range the cooldown is not reset, so the hero strikes as soon as a monster
        // comes near. The reset precedes the weapon's attack, because an extra attack sets the
        // cooldown to 0, and a later reset would undo that.
        ResetCoolTime(idx);
        WeaponAttack(listMon, idx);
    }
}

void Hero::WeaponAttack(const Monsters& listMon, int idx) {
    figure_.weapon().Attack(listMon);
}

void Hero::HeroWeaponAspdChanged() {
    figure_.weapon().SetAnimAttackSpeed(GetAspd(0));
}

void Hero::AttackMonster(const Monsters& monsters) {
    if (!monsters.empty() && unitState == UnitState::Idle) {
        Look(HeroFigure::DirTowards(monsters.front()->GetPos() - GetPos()));
    }
    RollExtraAttacks();
    if (RollStat(StatType::HeroAspdUpByAttack)) {
        Hasten(CrowdControl::Hero_Attack_AspdUp, StatManager::GetStat(StatType::HeroAspdUpByAttack, 1),
               StatManager::GetStat(StatType::HeroAspdUpByAttack, 2));
    }
}

void Hero::RollExtraAttacks() {
    // doubleAtk counts the extra attacks still owed. A double sets 1 and spends it by clearing the
    // cooldown, so one more attack follows. A triple sets 2: one is spent now and one at the next
    // attack, which makes three. While one is still owed only the triple is rolled, and a pass
    // fills the count up to 2 again.
    if (doubleAtk <= 0 && RollStat(StatType::Hero_DoubleAttack)) {
        doubleAtk = 1;
    }
    if (doubleAtk <= 1 && RollStat(StatType::Hero_TripleAttack)) {
        doubleAtk = 2;
    }
    if (doubleAtk > 0) {
        --doubleAtk;
        SetCoolTime(0);
    }
}

void Hero::Hasten(CrowdControl type, float duration, float percent) {
    AddCC(CC_ASPD(type, duration, percent));
    // The wait that is already running is shortened too, so the new pace is felt at once.
    ReduceCoolTime(percent);
    ShowSkillBar(duration);
}

void Hero::ShowSkillBar(float duration) {
    _hpBar->SetSkill(duration);
}

GetDamageInfo Hero::GetDamage(SetDamageInfo info) {
    // When this roll passes, the hit loses its damage and leaves the recovery clock alone, but it
    // still goes on to the roll below and to BattleUnit.
    if (RollStat(StatType::Item_7206)) {
        info.dmg = 0;
        ShowEf(Ef_Type::Ef_AcquiredCoin);
    } else {
        _recoveryTime = kRecoverySeconds;
        figure_.Flash();
    }
    if (RollStat(StatType::DropPortionByDamaged)) {
        EventManager::Invoke_Event<UEventType::SummonMapObj>(MapObjType::HpPortion, GetPos());
    }
    // More than full protection must not turn a hit into healing.
    info.dmg *= std::max(1 - Percent(StatType::HeroGetLessDmg), 0.0f);
    return BattleUnit::GetDamage(std::move(info));
}

void Hero::SetHp(float hp) {
    // A late heal or hit must not change the health of a dead hero, so Revive has to clear the
    // flag before it sets health.
    if (!_playerDead) {
        BattleUnit::SetHp(hp);
        _hpBar->SetHp(GetHpRatio());
    }
}

void Hero::AddCC(const CC& cc) {
    BattleUnit::AddCC(cc);
    CrowdControlChanged();
}

bool Hero::RemoveCC(const CC& cc) {
    const bool removed = BattleUnit::RemoveCC(cc);
    CrowdControlChanged();
    return removed;
}

void Hero::CrowdControlChanged() {
    HeroWeaponAspdChanged();
    // These marks follow the effects still in force, not the one just changed, so a mark stays on
    // while another of its kind lasts.
    SetEf(Ef_Type::Ef_TowerPowerUp, IsCC(CrowdControl::AttUp_By_Pet));
    SetEf(Ef_Type::Ef_Slow, IsCC(CrowdControl::AspdDown_ByBoss));
    SetEf(Ef_Type::Ef_Stun, IsCC(CrowdControl::Stun));
}

void Hero::PadBeginDrag() {
    // Without this, a second begin with no end between would leave two step sounds running.
    _footStep.Cancel();
    _footStep = Timer::Every(this, 0, kFootStepSeconds, [this] {
        if (!_playerDead) {
            Sound_Manager::Play_Sound("FootSteps");
        }
    });
}

void Hero::PadDrag(Vec2 direction) {
    vDir = SnapDirection(direction);
    SetState(UnitState::Move);
    Look(HeroFigure::DirTowards(vDir));
    trDirection->SetLocalRotation(vDir.Angle());
    // The pets' places are turned the opposite way, so that they trail behind him.
    _petPositions->node()->SetLocalRotation((-vDir).Angle());
    _isMoving = true;
}

void Hero::PadEndDrag() {
    SetState(UnitState::Idle);
    _isMoving = false;
    vDir = {};
    _footStep.Cancel();
}

void Hero::FixedTick() {
    // Heading for its own place keeps a stunned hero from drifting with whatever bumps into it.
    const Vec2 heading = IsCC(CrowdControl::Stun) ? Vec2{} : vDir;
    // The fence keeps him in as a rule, but a crowd that squeezes him against it, or a shove, can press him
    // into it or through it, where the fence then holds him out; he is put back on the ground at once.
    if (const Vec2 onGround = OntoWalkableGround(rg->position()); onGround != rg->position()) {
        SetPos(onGround);
    }
    rg->MovePosition(OntoWalkableGround(rg->position() + heading * GetMoveSpeed() * Time::kFixedDelta));
}

void Hero::SetState(UnitState state) {
    // PadDrag calls this throughout a drag; without the check the walking animation would be
    // started over each time.
    if (state == unitState) {
        return;
    }
    unitState = state;
    if (state != UnitState::Idle && state != UnitState::Move) {
        return;
    }
    PlayAnimation(EnumName(state));
    for (Pet* pet : l_pets) {
        if (pet->IsFollowingHero()) {
            pet->SetState(state);
        }
    }
}

void Hero::PlayAnimation(std::string_view name) {
    _animator->Play(name);
}

void Hero::CheckIsHeroLocked() {
    const TileWalk* tile = TileManager::GetClosestTile(GetPos());
    if (!tile || !TileManager::CheckIsHeroLocked(tile)) {
        return;
    }
    if (const TileWalk* free = TileManager::FindNearestEmpty(tile)) {
        SetPos(free->GetPos());
    }
}

void Hero::MyDestroyed() {
    BattleUnit::MyDestroyed();
    // The flag is up before the listeners and the three item effects run, so a SetHp from them
    // does nothing unless the hero has been revived by then.
    _playerDead = true;
    GameManager::Vibrate();
    EventManager::Invoke_Event<UEventType::HeroDead>();
    EventManager::Invoke_Event<UEventType::SummonMapObj>(MapObjType::Tombstone, GetPos());
    Item_GhostCrown();
    Item_LordHelmet();
    Item_SoulLamp();
}

void Hero::Revive() {
    _playerDead = false;
    SetState(UnitState::Revive);
    SetUnit({.type = unitType});
    // SetStat keeps the old share of health, which is no use to a hero who has just died, so he is
    // filled up here.
    SetHp(GetFullHp());
    SetPos(Nexus::GetHeroRevivePosition());
    _heroRevived();
}

void Hero::GameEnd() {
    // The radius is multiplied, not set: 0.5 becomes 50, and a second call would make it 5000.
    _mapobjCollider2D->SetRadius(_mapobjCollider2D->radius() * kEndReachFactor);
}

}  // namespace game
