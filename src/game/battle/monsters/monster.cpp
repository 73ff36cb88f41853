/*
 * Puts a monster on the field, walks it to the nexus and makes it fight a hero it notices.
 * SetInitPosition comes before SetUnit, because SetUnit starts the walk and the destination is
 * looked up from vOrigin. The aggro trigger's callbacks fill listRangeUnits and set the target;
 * FixedTick reads both to choose between walking on, closing in and fighting. Tick handles what
 * runs on frame time: crowd control, the attack cooldown and the facing. Both go through SetState,
 * which ties a state to its animation and, for the nexus, to a new path.
 */
#include "game/battle/monsters/monster.h"

#include <algorithm>
#include "engine/animation/animator.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/figure.h"
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/floating_text.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/battle/units/hp_bar.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/trigger_2d.h"

namespace game {
namespace {

constexpr float kMass = 1000;
constexpr float kBossMass = 100000;
constexpr float kLookInterval = 0.1f;
// A walk that is this close to vertical does not decide the facing.
constexpr float kSidewaysThreshold = 0.05f;

}  // namespace

REGISTER_COMPONENT(Monster);

void Monster::Load(const Element& element) {
    for (const std::string& name : element.Words("immunes")) {
        const std::optional<CrowdControl> type = FindEnum<CrowdControl>(name);
        if (!type) {
            element.Fail("there is no crowd control " + name);
        }
        // Fail must not return, since an unknown name leaves no value to read here.
        templateImmunes_.push_back(*type);
    }

    Expose("EndAnimation", &Monster::EndAnimation);
    rg = node()->Get<Body>();
    animator = node()->Get<Animator>();
    // The agent is optional, so this lookup may leave the handle empty, and code that steers by it
    // tests it first.
    _navAgent = node()->TryGet<NavAgent>();
    _circleCollider2D = node()->Find<CircleCollider>("solid");
    _monCollideCollider2D = node()->Find<CircleCollider>("hit");
    _trigger2DWithHero = node()->Find<Trigger2D>("aggro");
    _hpBar = node()->Find<HpBar>("hpBar");
    trTarget = node()->Find("trTarget");
    trImage = node()->Find("trImage");
    spr = trImage->Find<Figure>("figure");
}

void Monster::OnCreate() {
    BattleUnit::OnCreate();
    // Taken before SetDir mirrors the picture for the first time; it is the base for both facings.
    vInitScale = trImage->localScale();
    _trigger2DWithHero->SetCallBack(
        this, [this](Collider* other) { OnHeroEnter(other); },
        [this](Collider* other) { OnHeroExit(other); });
    if (_navAgent) {
        _navAgent->started.Add(this, [this] { UpdateDir(); });
        _navAgent->regenerated.Add(this, [this] { RePathToNexus(); });
    }
}

void Monster::OnRemove() {
    ++life;
}

void Monster::SetInitPosition(Vec2 point) {
    vOrigin = point;
    SetPos(point);
}

// summonedWith_ and data_ are filled first because SetStat and the lines after it read them. The
// event goes out last, so its listeners get a monster that is fully set up.
void Monster::SetUnit(const UnitParams& parameters) {
    summonedWith_ = parameters;
    data_ = &MonsterManager::GetData(parameters.type);
    BattleUnit::SetUnit(parameters);
    SetStat();
    SetHp(GetFullHp());
    GoBack();

    // Only the normal kind reacts to heroes by itself. A subclass of another kind that should do
    // so has to enable the trigger after this method, as Mon_R5_Boss does.
    const bool ordinary = data_->Kind == MonKind::Normal;
    _trigger2DWithHero->EnableTrigger(ordinary);
    _trigger2DWithHero->SetRadius(data_->FindHero);
    // Flyers pass over everything, and a boss is never lost behind a tower.
    spr->SetSortLayer(ordinary && monType == MonType::Ground ? SortLayer::Units : SortLayer::Air);
    rg->SetMass(data_->IsBoss ? kBossMass : kMass);
    ShowHpBar(!GameManager::_hide_monHp);
    l_efDamageds.clear();
    _dmgIdx = 0;

    // Starting from the template's list again drops whatever AddImmune added in an earlier life.
    l_immunes = templateImmunes_;
    const CrowdControl bossImmune = MapManager::GetMap()->BossImmune;
    if (data_->IsBoss && bossImmune != CrowdControl::None) {
        AddImmune(bossImmune);
    }
    showTxtCnt = 0;
    EventManager::Invoke_Event<UEventType::InstantiateMon>(*this);
}

void Monster::SetStat() {
    BattleUnit::SetStat();
    // Full HP goes first: the bar shows the ratio of the two, and Boss_Desert ignores an HP below
    // its full value. Calling SetStat again also refills the HP.
    SetFullHp(summonedWith_.hp);
    SetHp(summonedWith_.hp);
    SetAtt(summonedWith_.atk);

    // A chart speed of 2 summoned with a factor of 1.5 gives 3; a flyer under a Fly_Mon_Slow of 20
    // keeps 80 percent of that, 2.4.
    float speed = data_->Speed * summonedWith_.speed;
    if (monType == MonType::Fly) {
        speed *= 1 - StatManager::GetStat(StatType::Fly_Mon_Slow) / 100;
    }
    SetMoveSpeed(speed);
}

void Monster::SetHp(float hp) {
    BattleUnit::SetHp(hp);
    _hpBar->SetHp(GetBattleData().GetHpRatio());
}

void Monster::ShowHpBar(bool shown) {
    _hpBar->node()->SetActive(shown);
}

Collider* Monster::hitCollider() const {
    return _monCollideCollider2D;
}

Collider* Monster::bodyCollider() const {
    return _circleCollider2D;
}

Node* Monster::SetLobby() {
    // The copy hangs from the parent, so destroying this node leaves it standing. The monster must
    // not be used afterwards.
    Node* picture = trImage->Clone(node()->parent());
    SetActivate(false);
    node()->Destroy();
    return picture;
}

void Monster::GoBack() {
    if (_navAgent) {
        _navAgent->Stop();
    }
    ++life;
    // SetState ignores a state that is already set. Going through Revive makes ToNexus a change
    // even for a monster on its way there, so the target is cleared and the path set anew.
    SetState(UnitState::Revive);
    SetState(UnitState::ToNexus);
    // Neither side is Down, so the next SetDir counts as a change and sets the scale.
    dir = Dir::Down;
}

// HP and vOrigin stay as they are, so the walk still leads to the nexus that belongs to the first
// position.
void Monster::RestartAtSummonPoint() {
    SetPos(MapManager::GetMap()->GetRandSummonPos());
    GoBack();
}

void Monster::SetState(UnitState state) {
    // FixedTick asks for ToUnit at every step of a chase; without this return the animation would
    // start over each time.
    if (std::exchange(unitState, state) == state) {
        return;
    }
    if (state == UnitState::Attack) {
        PlayAnimation("Attack");
    } else if (state == UnitState::ToUnit) {
        PlayAnimation("Move");
    } else if (state == UnitState::ToNexus) {
        target = nullptr;
        if (_navAgent) {
            _navAgent->SetDestination(NexusPos());
        }
        PlayAnimation("Move");
    }
}

void Monster::PlayAnimation(std::string_view name) {
    if (node()->IsActive()) {
        animator->Play(name);
    }
}

void Monster::EndAnimation(const std::string& name) {
    // Leaving Attack lets the next blow count as a new state and play its animation again. A
    // monster bound for the nexus ignores the event, as Idle would stop its walk.
    if (name == "Idle" && unitState != UnitState::ToNexus) {
        SetState(UnitState::Idle);
    }
}

Vec2 Monster::NexusPos() const {
    return MapManager::GetMap()->GetMonsterNexusPos(vOrigin);
}

void Monster::RePathToNexus() {
    if (_navAgent && unitState == UnitState::ToNexus) {
        _navAgent->RePath();
    }
}

void Monster::FixedTick() {
    if (IsStunned()) {
        return;
    }
    if (unitState == UnitState::ToNexus) {
        const Vec2 direction = vDir();
        // No direction and no path left means that the walk is over, so the monster starts again
        // from a summon point with full HP.
        if (direction == Vec2{} && !_navAgent->HasPath()) {
            SetHp(GetFullHp());
            RestartAtSummonPoint();
        }
        Move(direction);
    } else if (SeesHero() && !FightTarget()) {
        SetState(UnitState::ToUnit);
        Move(vDir());
    }
}

// A monster in the Attack state stays in the fight even when the hero steps out of reach; it gives
// chase only after EndAnimation has ended that state.
bool Monster::FightTarget() {
    if (unitState != UnitState::Attack && !IsEnoughCloseToAttack(kReach)) {
        return false;
    }
    if (attCoolTime <= 0 && target) {
        Attack();
    } else {
        Wait();
    }
    return true;
}

bool Monster::IsEnoughCloseToAttack(float mul) const {
    // Squares are compared to save the root: a body radius of 0.5 and a factor of 3 give a reach
    // of 1.5, tested as 2.25.
    const float reach = _circleCollider2D->radius() * mul;
    return target && SqrDistance(GetPos(), target->GetPos()) <= reach * reach;
}

void Monster::Move(Vec2 direction) {
    // A knock-back replaces the walk instead of adding to it, and slows do not touch its velocity.
    // It therefore moves even a monster whose direction is zero.
    const auto* push = dynamic_cast<const CC_KnockBack*>(FindCC(CrowdControl::KnockBack));
    const Vec2 velocity = push ? push->vKnock : direction * GetMoveSpeed();
    rg->MovePosition(GetPos() + velocity * Time::kFixedDelta);
}

Vec2 Monster::vDir() const {
    return _navAgent ? _navAgent->MovingDirection() : Vec2{};
}

void Monster::LoadAheadOfFixedTick() const {
    rg.LoadAhead(128);
    _navAgent.LoadAhead(128);
    __builtin_prefetch(battleData.get());
}

void Monster::Attack() {
    // Aspd is the pause in seconds between two blows, so a larger value attacks less often. The
    // damage falls at once, not at a point in the animation.
    attCoolTime = data_->Aspd;
    LookUnit(*target);
    SetState(UnitState::Attack);
    AttackUnit();
}

void Monster::AttackUnit() {
    target->GetDamage(GetAttInfo());
}

void Monster::UpdateAttack() {
    if (attCoolTime >= 0) {
        attCoolTime -= Time::Delta();
    }
}

void Monster::Tick() {
    // Comes before the stun check, or a stun would keep its own time from being updated. The
    // attack cooldown below does stand still during a stun.
    UpdateCC();
    if (IsStunned()) {
        return;
    }
    UpdateAttack();

    lookCoolTime -= Time::Delta();
    const bool walking =
        unitState == UnitState::Move || unitState == UnitState::ToNexus || unitState == UnitState::ToUnit;
    if (lookCoolTime > 0 || !walking || (_navAgent && !_navAgent->HasPath())) {
        return;
    }
    lookCoolTime = kLookInterval;
    if (target) {
        LookUnit(*target);
    } else {
        UpdateDir();
    }
}

void Monster::SetDir(Dir newDir) {
    if (std::exchange(dir, newDir) != newDir) {
        // The mirror image is a negative x scale, always made from the initial scale so that
        // repeated turns cannot add up.
        trImage->SetLocalScale({dir == Dir::Right ? -vInitScale.x : vInitScale.x, vInitScale.y});
    }
}

void Monster::LookUnit(const BattleUnit& unit) {
    SetDir(unit.GetPos().x > GetPos().x ? Dir::Left : Dir::Right);
}

void Monster::UpdateDir() {
    const float sideways = vDir().x;
    if (std::abs(sideways) <= kSidewaysThreshold) {
        // It looks towards the middle of the field.
        SetDir(GetPos().x >= 0 ? Dir::Right : Dir::Left);
    } else {
        SetDir(sideways >= 0 ? Dir::Left : Dir::Right);
    }
}

bool Monster::NoticeHero(Collider* other) {
    BattleUnit* hero = UnitOf(other, "Hero");
    // A hero is listed once however often it is reported, so a single erase on its exit is enough.
    if (!hero || std::ranges::count(listRangeUnits, hero, &Handle<BattleUnit>::Get) > 0) {
        return false;
    }
    listRangeUnits.emplace_back(hero);
    target = hero;
    LookUnit(*hero);
    SetState(UnitState::ToUnit);
    SetEf(Ef_Type::Ef_Aggro, true);
    return true;
}

void Monster::OnHeroEnter(Collider* other) {
    if (NoticeHero(other) && _navAgent) {
        _navAgent->SetDestination(target->GetPos());
    }
}

void Monster::OnHeroExit(Collider* other) {
    const BattleUnit* hero = UnitOf(other, "Hero");
    const auto isLeaving = [hero](const Handle<BattleUnit>& unit) { return unit.Get() == hero; };
    // A monster that is being taken off the field loses its contacts too, but has nowhere to walk to.
    if (hero && std::erase_if(listRangeUnits, isLeaving) > 0 && !SeesHero() && node()->IsActive()) {
        // Going through None forces the change to ToNexus, as in GoBack; the monster may be in
        // that state already if it was sent back with the hero still in range.
        SetState(UnitState::None);
        SetState(UnitState::ToNexus);
        HideEf(Ef_Type::Ef_Aggro);
    }
}

}  // namespace game
