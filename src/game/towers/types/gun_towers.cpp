// Towers that pick their targets and strike them directly.

#include "engine/animation/animator.h"
#include "engine/scene/timers.h"
#include "game/battle/effects/beams.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/projectiles/tower_projectiles.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

// Cannon: lobs shells that hurt everything near where they land.
class Tower_7 : public ArmedTower {
    void Attack() override {
        const Monsters targets = BeginAttack(Shots(BuffType::Tower_7_ProjectTile));
        for (Monster* target : targets) {
            // The distance counts from where the tower stood, since it may be gone when the shell lands.
            Lob(ProjectTileType::Ef_Tower7_Atk, target, [this, from = GetPos()](Vec2 point, Monster* aimed) {
                // The bonus is a percentage per unit of distance: a buff of 5 and a shell that
                // lands 4 units away give 1 + 5 * 4 / 100 = 1.2.
                const float factor = 1 + Value(BuffType::Tower_7_DistDmgUp) * Distance(from, point) / 100;
                // The aimed monster can be null at landing. The direct hit is then left out, but
                // the splash still happens at the point.
                if (aimed) {
                    Hit(aimed, factor);
                }
                Splash(point, kSplashRadius, (1 + Value(BuffType::Tower_7_SplashDmgUp) / 100) * factor,
                       aimed);
            });
        }
        if (!targets.empty()) {
            PlaySound();
        }
    }
};

// Watcher: its glare strikes the nearest monster at once.
class Tower_8 : public ArmedTower {
    void Attack() override {
        for (Monster* target : BeginAttack()) {
            ShowStrike(*target);
            Hit(target);
            Splash(target->GetPos(), kSplashRadius, Value(BuffType::Tower_8_Splash) / 100, target);
            PlaySound();
        }
    }
};

// Boxer: lands two or three quick punches on one monster.
class Tower_9 : public ArmedTower {
    static constexpr float kPunchInterval = 0.1f;

    void Attack() override {
        for (Monster* target : BeginAttack()) {
            Punch(UnitRef(target), Chance(BuffType::Tower_9_Triple) ? 3 : 2);
        }
    }

    // Each punch books the next one by timer, so a triple lands at about 0, 0.1 and 0.2 seconds.
    // The checks run again every time, because the target may have died or vanished and the tower
    // may have become inactive in between. Any of these ends the series.
    void Punch(const UnitRef<Monster>& target, int punches) {
        if (!target || target->IsDead() || !IsActive()) {
            return;
        }
        ShowStrike(*target.Get());
        Hit(target.Get());
        PlaySound();
        if (punches > 1) {
            Timer::After(this, kPunchInterval, [this, target, punches] { Punch(target, punches - 1); });
        }
    }
};

// Reaper: throws piercing scythe waves, and grows stronger with every kill for as long as it stands.
class Tower_15 : public ArmedTower {
public:
    // The kill bonus is in percent and applies on top of the base attack, so 25 collected points
    // multiply it by 1.25.
    float GetAtt(int idx) const override { return ArmedTower::GetAtt(idx) * (1 + _dmg_added / 100); }

    void AddKillCnt() override {
        ArmedTower::AddKillCnt();
        _dmg_added += BuffManager::GetBuffValue(BuffType::Tower_15_KillDmgUp, 0, Numbers().Value_1);
    }

    // Not at its removal: a wave that is still flying may kill after that.
    void SetUnit(const UnitParams& parameters) override {
        // The bonus is cleared before the base class sets the unit up, so that nothing it works
        // out through GetAtt can include kills from an earlier use of this object.
        _dmg_added = 0;
        ArmedTower::SetUnit(parameters);
    }

private:
    void Attack() override {
        ResetCoolTime();
        SetState(UnitState::Attack);
        // The waves are thrown from the animation callback, and Reap chooses its targets only
        // then. The cooldown has already started by that time, so it runs even if no monster is
        // found.
        _animCallBack = [this] { Reap(); };
    }

    void Reap() {
        const Monsters targets = Nearest(WholeShots(BuffType::Tower_15_ExtraAtt));
        for (const Monster* target : targets) {
            auto* wave = NewShot<ProjectTile_ColliderTrigger2D>(ProjectTileType::Tower_15_Projectile);
            wave->SetPos(GetPos());
            wave->Look(target->GetTargetPos() - GetPos());
            // The wave is not hidden on a hit, so one wave can strike several monsters, and each
            // kill among them shortens the cooldown again.
            wave->SetTrigger2D([this](Monster* monster) {
                if (Hit(monster).isKillCnt) {
                    ReduceCoolTime(Value(BuffType::Tower_15_Kill));
                }
            });
        }
        if (!targets.empty()) {
            Look(targets.front()->GetPos(), trLook);
            PlaySound();
        }
    }

    float _dmg_added = 0;
};

// Sun Prism: a beam that burns a spot for a second, and grows stronger the longer the tower has stood.
class Tower_31 : public ArmedTower {
public:
    void SetUnit(const UnitParams& parameters) override {
        second = 0;
        ArmedTower::SetUnit(parameters);
    }

    void SetStat() override {
        ArmedTower::SetStat();
        AddCritical(BuffType::Tower_31_Critical);
    }

    float GetAtt(int idx) const override {
        // Only full steps count. With Value_1 at 10 and Value_2 at 5, a tower that has stood for
        // 25 seconds has 2 steps and a factor of 1 + 2 * 5 / 100 = 1.1.
        const float steps = std::trunc(second / Numbers().Value_1);
        return ArmedTower::GetAtt(idx) * (1 + steps * Numbers().Value_2 / 100);
    }

private:
    static constexpr float kBeamSeconds = 1;
    static constexpr float kSearchInterval = 1;

    void Update_Battle() override {
        ArmedTower::Update_Battle();
        // Time spent locked adds nothing, but what was gathered before the lock is kept.
        if (!IsLock()) {
            second += Time::Delta();
        }
    }

    void Attack() override {
        const Monsters targets = Engage(Nearest(Shots(BuffType::Tower_31_ProjectTile)));
        if (targets.empty()) {
            // With nothing to burn, the tower looks again after this short interval and doesn't
            // spend its full cooldown.
            SetCoolTime(kSearchInterval);
            return;
        }
        ResetCoolTime();
        for (const Monster* target : targets) {
            // The beam receives the position the target has now, not the monster itself, so it
            // doesn't follow a target that walks on. Whatever it reports through the callback
            // takes the hit.
            EffectManager::ShowEf<Tower_31_TargetEf>(Ef_Type::Tower_31_TargetEf, EfTr::GetTr(EfTrType::World))
                ->SetTarget(Muzzle(), target->GetPos(), kBeamSeconds,
                            [this](Monster* monster) { Hit(monster); });
        }
        PlaySound();
    }

    float second = 0;  // That it has stood unlocked.
};

// Longshot: a sniper whose shots hit much harder beyond a certain distance.
class Tower_34 : public ArmedTower {
    static constexpr float kPierceSpeed = 20;
    static constexpr float kSecondsPerUnit = 0.02f;

    void Attack() override {
        targets_.clear();
        for (Monster* target : BeginAttack(WholeShots(BuffType::Tower_34_ProjectTileCnt))) {
            // Targets are chosen here but shot at in AnimationCallBack, so they are held as
            // UnitRef, which can tell later that a monster is gone.
            targets_.emplace_back(target);
        }
    }

    void AnimationCallBack() override {
        // This must come before the loop below, which uses each reference without checking it.
        std::erase_if(targets_, [](const UnitRef<Monster>& target) { return !target; });
        PlaySound();
        // Rolled once for the whole volley, so either all of its shots pierce or none do.
        const bool pierce = Chance(BuffType::Tower_34_Pierce);
        const auto strike = [this, from = GetPos()](Monster* monster) { Strike(monster, from); };
        for (const UnitRef<Monster>& target : targets_) {
            const Vec2 way = target->GetTargetPos() - Muzzle();
            if (pierce) {
                auto* shot = NewShot<Tower_27_Projectile>(ProjectTileType::Tower_34_Projectile_Pierce);
                shot->SetPos(Muzzle());
                shot->SetTarget(way.Normalized(), kPierceSpeed);
                shot->SetTrigger2D(strike);
            } else {
                // A plain shot whose target is gone at impact does nothing at all, not even
                // splash, since Strike needs a monster to work from.
                const auto impact = [strike](Vec2, Monster* aimed) {
                    if (aimed) {
                        strike(aimed);
                    }
                };
                // The flight time grows with the distance, which keeps the speed even: 5 units
                // take 0.1 seconds and 10 units take 0.2.
                Throw(NewShot(ProjectTileType::Tower_34_Projectile)->SetEase(Ease::Linear), Muzzle(),
                      target.Get(), impact, way.Length() * kSecondsPerUnit);
            }
        }
    }

    void Strike(Monster* target, Vec2 from) {
        // The distance runs from where the tower stood when it fired. Squares are compared to
        // spare a root: with Value_1 at 4, a monster counts as far when the squared distance is
        // above 16, and one at exactly 4 units does not.
        const auto farFactor = [&](const Monster* monster) {
            const float near = Numbers().Value_1;
            return SqrDistance(from, monster->GetPos()) > near * near ? Numbers().Value_2 : 1;
        };
        Hit(target, farFactor(target));
        if (const float splash = Value(BuffType::Tower_34_Splash) / 100; splash > 0) {
            for (Monster* monster : Around(target->GetPos(), kSplashRadius, target)) {
                // Each neighbour is judged by its own distance. With a splash of 30 percent and
                // Value_2 at 2, a far neighbour takes 0.6 of a normal hit and a near one 0.3,
                // whatever the aimed monster took.
                Hit(monster, splash * farFactor(monster));
            }
        }
    }

    std::vector<UnitRef<Monster>> targets_;
};

// Lucky Reels: every attack rolls a blast of critical hits, of stuns or of poison.
class Tower_36 : public ArmedTower {
public:
    using State = Tower_36_Projectile::State;

    void Load(const Element& element) override {
        ArmedTower::Load(element);
        anim_body = node()->Find<Animator>("stand");
        Expose("AnimationCallBack2", &Tower_36::AnimationCallBack2);
    }

    float GetCri() const override {
        // The bonus depends on the last roll, so it stays in force until Attack picks another
        // state.
        return ArmedTower::GetCri() + (state == State::Deal ? Numbers().Value_4 : 0);
    }

private:
    static constexpr float kBlastRadius = 2;
    static constexpr float kPoisonSeconds = 2;
    static constexpr float kPoisonPercent = 1;

    void Attack() override {
        ResetCoolTime();
        if (!Engage(InRange()).empty()) {
            const TowerManager::Data& numbers = Numbers();
            // The picked index is cast straight to State and also selects the clip in
            // AnimationCallBack, so these weights, the enum and kClips must keep the same order.
            // Without monsters in range there is no roll and the old state remains.
            const std::vector<float> weights{numbers.Value_1, numbers.Value_2, numbers.Value_3};
            state = static_cast<State>(MainUiHelper::Pick_Among_Possibility(weights));
        }
    }

    // The reels stop.
    void AnimationCallBack() override {
        constexpr std::array kClips{"1_Deal", "2_Stun", "3_Poison"};
        anim_body->Play(kClips.at(static_cast<size_t>(state)));
    }

    // It pays out.
    void AnimationCallBack2() {
        for (const Monster* target : Nearest(Shots(BuffType::Tower_36_ProjectTile))) {
            const float radius = kBlastRadius + Value(BuffType::Tower_36_SplashRangeUp);
            auto* blast = NewShot<Tower_36_Projectile>(ProjectTileType::Tower_36_Projectile);
            blast->SetPos(target->GetPos());
            // The blast is scaled to match its real reach: a range buff of 1 gives a radius of 3
            // and a scale of 3 / 2 = 1.5.
            blast->node()->SetLocalScale(radius / kBlastRadius);
            // Point, radius and state are copied now, because the target may move and a new attack
            // may roll another state before the blast goes off.
            blast->SetState(state, [this, point = target->GetPos(), radius, mode = state] {
                Explode(point, radius, mode);
            });
        }
    }

    void Explode(Vec2 point, float radius, State mode) {
        const SetDamageInfo hit = GetAttInfo();
        for (Monster* monster : Around(point, radius)) {
            if (mode == State::Stun) {
                monster->AddCC(CC_Stun(Numbers().Value_5));
            } else if (mode == State::Poison) {
                monster->AddCC(CC_Poison(kPoisonSeconds, kPoisonPercent, this));
            }
            monster->GetDamage(hit);
        }
    }

    Handle<Animator> anim_body;
    State state = State::Deal;
};

// Skyrocket: fireworks that go for flyers first, and slow those caught in the burst.
class Tower_38 : public ArmedTower {
    Monsters FindNearMonsters(int count) const {
        // Pairs compare by rank first and by distance only within a rank, so a flyer 5 units away
        // comes before a walker at 1 unit. A Token_Stage351 gets the first rank only while its
        // monType is Fly.
        const auto order = [this](const Monster* monster) {
            const bool drifts = monster->unitType == UnitType::Token_Stage351;
            const int rank = monster->monType != MonType::Fly ? 2 : drifts ? 0 : 1;
            return std::pair(rank, SqrDistance(monster->GetPos(), GetPos()));
        };
        Monsters monsters = InRange();
        std::ranges::stable_sort(monsters, {}, order);
        // The minimum keeps resize from padding the list with null pointers when fewer monsters
        // than count are in range.
        monsters.resize(std::min(monsters.size(), static_cast<size_t>(count)));
        return monsters;
    }

    void Attack() override {
        ResetCoolTime();
        const Monsters targets = Engage(FindNearMonsters(Shots(BuffType::Tower_38_ProjecTile)));
        if (targets.empty()) {
            return;
        }
        for (Monster* target : targets) {
            Lob(ProjectTileType::Ef_Tower38_Atk, target, [this](Vec2 point, Monster* aimed) {
                HitTarget()(point, aimed);
                // The aimed monster is left to HitTarget, and the slow goes to the monsters that
                // Around returns.
                for (Monster* monster : Around(point, kSplashRadius, aimed)) {
                    Hit(monster);
                    monster->AddCC(
                        CC_Slow(CrowdControl::Slow_By_Tower38, Numbers().Value_1, Numbers().Value_2));
                }
            });
        }
        PlaySound();
        if (MainUiHelper::Is_Lotto(static_cast<int>(Value(BuffType::Tower_38_DoubleAttack)))) {
            // The cut has to follow ResetCoolTime, which would otherwise overwrite it. Without
            // targets the method has returned earlier, so no repeat is rolled.
            ReduceCoolTime(kRepeatCut);
        }
    }
};

}  // namespace

// These classes live in an unnamed namespace and can't be named from another file, so their
// registration has to stay in this one.
REGISTER_COMPONENT(Tower_7);
REGISTER_COMPONENT(Tower_8);
REGISTER_COMPONENT(Tower_9);
REGISTER_COMPONENT(Tower_15);
REGISTER_COMPONENT(Tower_31);
REGISTER_COMPONENT(Tower_34);
REGISTER_COMPONENT(Tower_36);
REGISTER_COMPONENT(Tower_38);

}  // namespace game
