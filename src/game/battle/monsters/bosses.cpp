#include "engine/physics/collider.h"
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "engine/scene/timers.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/maps/map_rank_boss_damage.h"
#include "game/battle/monsters/boss_ability.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/monsters/monster_shots.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/trigger_2d.h"
#include "game/heroes/hero_manager.h"

namespace game {
namespace {

// A boss whose skill comes round on a gauge. A stun holds the countdown.
class SkillBoss : public Monster {
public:
    void Load(const Element& element) override {
        Monster::Load(element);
        CoolTime = element.Float("CoolTime", CoolTime);
    }

    void SetUnit(const UnitParams& parameters) override {
        Monster::SetUnit(parameters);
        if (HasSkill()) {
            ResetSkillCoolTime();
        }
    }

    void Tick() override {
        Monster::Tick();
        if (IsStunned() || !HasSkill()) {
            return;
        }
        duration -= Time::Delta();
        if (duration <= 0 && CanUseSkill()) {
            ResetSkillCoolTime();
            UseSkill();
        }
    }

protected:
    explicit SkillBoss(float coolTime) : CoolTime(coolTime) {}

    // Whether this boss uses the skill at all; one without it shows no gauge.
    virtual bool HasSkill() const { return true; }
    virtual bool CanUseSkill() const { return true; }
    virtual void UseSkill() = 0;

private:
    void ResetSkillCoolTime() {
        duration = CoolTime;
        SetEf(Ef_Type::Ef_Loading, true);
        ef->GetEf(Ef_Type::Ef_Loading)->As<Ef_Loading>()->AddGauge(0, CoolTime);
    }

    float CoolTime;
    float duration = 0;  // Until the next use.
};

// The archer: five thorns, one after the other, each aimed at where the hero is then. A boss with a card
// fires as many as it says, each with a twang.
class Mon_a_Boss : public SkillBoss {
public:
    Mon_a_Boss() : SkillBoss(5) {}

    void OnHidden() override { shotsLeft_ = 0; }

    void Tick() override {
        SkillBoss::Tick();
        if (shotsLeft_ == 0) {
            return;
        }
        if (untilShot_ <= 0) {
            --shotsLeft_;
            untilShot_ += kShotInterval;
            ShootThorn(this, GetPos(), HeroManager::GetHero()->GetPos() - GetPos());
            if (HasCard(data(), BossAbility::ThornVolley)) {
                Sound_Manager::Play_Sound("Bow");
            }
        }
        untilShot_ -= Time::Delta();
    }

private:
    static constexpr int kShots = 5;
    static constexpr float kShotInterval = 0.2f;

    bool CanUseSkill() const override { return !HeroManager::GetHero()->IsDead(); }

    void UseSkill() override {
        shotsLeft_ = static_cast<int>(AbilityValue(data(), BossAbility::ThornVolley, kShots));
        untilShot_ = 0;
    }

    int shotsLeft_ = 0;
    float untilShot_ = 0;
};

// The burning one: a hero in its aura loses a share of its HP every second, even while the boss is stunned. A
// boss with a card takes the share that it says, and the hero flares up at each burn.
class Mon_b_Boss : public Monster {
public:
    void OnCreate() override {
        Monster::OnCreate();
        const auto setCountdown = [this](float seconds) {
            return [this, seconds](Collider* other) {
                if (other->HasTag("Hero")) {
                    second = seconds;
                }
            };
        };
        node()->Find<Trigger2D>("aura")->SetCallBack(this, setCountdown(1), setCountdown(kMaxFloat));
    }

    void Tick() override {
        Monster::Tick();
        second -= Time::Delta();
        if (second > 0) {
            return;
        }
        second = 1;
        if (Hero* hero = HeroManager::GetHero(); !hero->IsDead()) {
            const float percent = AbilityValue(data(), BossAbility::BurningAura, kPercentOfHp);
            hero->GetDamage({this, hero->GetFullHp() * percent / 100});
            if (HasCard(data(), BossAbility::BurningAura)) {
                Flare(*hero);
            }
        }
    }

private:
    static constexpr float kPercentOfHp = 5;
    static constexpr float kFlareSeconds = 0.5f;

    // The hero keeps the timer, as the boss may die while the flames show.
    static void Flare(Hero& hero) {
        hero.SetEf(Ef_Type::Ef_Burn, true);
        Timer::After(&hero, kFlareSeconds, [&hero] { hero.HideEf(Ef_Type::Ef_Burn); });
    }

    float second = kMaxFloat;  // Until the next burn; endless while no hero is in the aura.
};

// The spore mother: thorns in eight directions, and an aura in which towers attack at half their pace. One
// with a card does only what it says: its spores slow the towers as much as it says, and it fires no thorns.
class Mon_c_Boss : public SkillBoss {
public:
    Mon_c_Boss() : SkillBoss(10) {}

    void OnCreate() override {
        SkillBoss::OnCreate();
        node()->Find<Trigger2D>("aura")->SetCallBack(
            this, [this](Collider* other) { OnTowerEnter(other); },
            [this](Collider* other) { OnTowerExit(other); });
    }

private:
    static constexpr float kSlowPercent = 50;

    bool HasSkill() const override { return !HasCard(data(), BossAbility::Spores); }

    CC_ASPD Spores() const {
        return {CrowdControl::AspdDown_ByBoss, 0, -AbilityValue(data(), BossAbility::Spores, kSlowPercent),
                true};
    }

    void OnTowerEnter(Collider* other) const {
        if (BattleUnit* tower = UnitOf(other, "Tower")) {
            tower->AddCC(Spores());
        }
    }

    void OnTowerExit(Collider* other) const {
        if (BattleUnit* tower = UnitOf(other, "Tower")) {
            tower->RemoveCC(Spores());
        }
    }

    void UseSkill() override {
        for (const float x : {-1.0f, 0.0f, 1.0f}) {
            for (const float y : {-1.0f, 0.0f, 1.0f}) {
                if (x != 0 || y != 0) {
                    ShootThorn(this, GetTargetPos(), {x, y});
                }
            }
        }
    }
};

// The cannoneer: shoots at a hero anywhere in its aggro circle, without leaving its way to the nexus.
class Mon_R5_Boss : public Monster {
public:
    void SetUnit(const UnitParams& parameters) override {
        Monster::SetUnit(parameters);
        _trigger2DWithHero->EnableTrigger(true);
    }

private:
    void OnHeroEnter(Collider* other) override { NoticeHero(other); }
    bool IsEnoughCloseToAttack(float mul) const override { return true; }
    void Wait() override { Move(vDir()); }
    void AttackUnit() override { ShootCannonball(this, GetPos(), target->GetPos() - GetPos()); }
};

// The boss of the damage race: it never loses HP, and tells the map of every hit.
class Boss_Desert : public Monster {
public:
    void SetHp(float hp) override {
        if (hp >= GetFullHp()) {
            Monster::SetHp(hp);
        }
    }

    SetDamageInfo DamageChanged(SetDamageInfo hit) override {
        hit = Monster::DamageChanged(std::move(hit));
        if (Map_Rank_BossDamage::onDamaged) {
            Map_Rank_BossDamage::onDamaged(hit.dmg);
        }
        return hit;
    }
};

}  // namespace

REGISTER_COMPONENT(Mon_a_Boss);
REGISTER_COMPONENT(Mon_b_Boss);
REGISTER_COMPONENT(Mon_c_Boss);
REGISTER_COMPONENT(Mon_R5_Boss);
REGISTER_COMPONENT(Boss_Desert);

}  // namespace game
