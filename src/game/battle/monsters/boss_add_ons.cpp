#include <memory>
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/boss_ability.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/towers/tower_manager.h"

namespace game {

// Extra rules for bosses. Each sits on a child node of the boss, and works by itself while the boss is shown.
namespace {

// The row of the boss that the add-on sits on.
const MonsterData& BossOf(const Component& addOn) {
    return addOn.node()->FindInParents<Monster>()->data();
}

// Keeps a crowd-control record on the units inside its node's trigger.
class AuraAddOn : public Component {
public:
    void OnContactEnter(Collider* other) override {
        if (BattleUnit* unit = Affected(other)) {
            unit->AddCC(*record_);
        }
    }

    void OnContactExit(Collider* other) override {
        if (BattleUnit* unit = Affected(other)) {
            unit->RemoveCC(*record_);
        }
    }

protected:
    virtual bool Affects(const Collider& other) const = 0;

    void SlowAttacksBy(float percent) {
        record_ = std::make_unique<CC_ASPD>(CrowdControl::AspdDown_ByBoss, 0, -percent, true);
    }

    // `duration` is a lock's seconds (0: while inside), or the percentage of a cut in attack speed.
    void LoadRecord(const Element& element) {
        const CrowdControl ccType = element.Enum("ccType", CrowdControl::None);
        const float duration = element.Float("duration", 5);
        if (ccType == CrowdControl::Lock) {
            record_ = duration > 0 ? std::make_unique<CC_Lock>(duration) : std::make_unique<CC_Lock>();
        } else if (ccType == CrowdControl::AspdDown_ByBoss) {
            SlowAttacksBy(duration);
        }
    }

private:
    BattleUnit* Affected(const Collider* other) const {
        return record_ && Affects(*other) ? UnitOf(other) : nullptr;
    }

    std::unique_ptr<CC> record_;
};

class Boss_AddOn_CCHero : public AuraAddOn {
public:
    void Load(const Element& element) override { LoadRecord(element); }
    bool Affects(const Collider& other) const override { return other.HasTag("Hero"); }
};

class Boss_AddOn_CCTower : public AuraAddOn {
public:
    void Load(const Element& element) override { LoadRecord(element); }
    bool Affects(const Collider& other) const override { return other.HasTag("Tower"); }
};

// Halves the attack speed of towers and heroes alike.
class Boss_AddOn_Slow : public AuraAddOn {
public:
    void OnCreate() override { SlowAttacksBy(50); }
    bool Affects(const Collider& other) const override {
        return other.HasTag("Tower") || other.HasTag("Hero");
    }
};

// Padlocks a random tower every `time` seconds. Levelling the tower up frees it.
class Boss_AddOn_LockTowerPerSecond : public Component {
public:
    void Load(const Element& element) override { time = element.Float("time"); }

    void Tick() override {
        second += Time::Delta();
        if (second < time) {
            return;
        }
        second = 0;
        if (const std::vector<Tower*> towers = TowerManager::GetExistTowers(); !towers.empty()) {
            MainUiHelper::PickOne(towers)->AddCC(CC_Lock());
        }
    }

private:
    float time = 0;
    float second = 0;  // Since the last lock.
};

// Calls up monsters of type `t`, as strong as the current wave's. The first comes after `second` seconds.
class SummoningAddOn : public Component {
public:
    void Load(const Element& element) override {
        t = element.Enum("t", UnitType::None);
        second = element.Float("second", 0);
    }

    void Tick() override {
        second -= Time::Delta();
        if (second > 0) {
            return;
        }
        second = Period();
        if (t != UnitType::None) {
            Summon();
        }
    }

protected:
    virtual float Period() const = 0;
    virtual void Summon() = 0;

    UnitParams Minion(float hpFactor) const {
        const MapWave& wave = MapManager::GetNormalWave();
        const bool isBoss = MonsterManager::GetData(t).IsBoss;
        return {.type = t,
                .hp = MapManager::GetMonHp(wave.GetAverageHp() * hpFactor, isBoss),
                .atk = MapManager::GetMonAtk(wave.GetAverageAtk()),
                .speed = MapManager::GetMonSpeed(wave.moveSpeed, isBoss)};
    }

private:
    UnitType t = UnitType::None;
    float second = 0;
};

// Its tough minions come in where the waves do.
class Boss_AddOn_SummonUnit : public SummoningAddOn {
    static constexpr float kHpFactor = 2.5f;

    float Period() const override { return 2; }

    void Summon() override {
        const UnitParams minion = Minion(kHpFactor);
        EventManager::Invoke_Event<UEventType::SummonMonster>(minion.type, minion.hp, minion.atk,
                                                              minion.speed);
    }
};

// Its minions hatch beside it, every `duration` seconds, or as often as its card says. A boss with a card
// shows and sounds each hatching.
class Boss_AddOn_SummonUnitNear : public SummoningAddOn {
public:
    void Load(const Element& element) override {
        SummoningAddOn::Load(element);
        duration = element.Float("duration");
    }

private:
    float Period() const override { return AbilityValue(BossOf(*this), BossAbility::Hatching, duration); }

    void Summon() override {
        const Vec2 direction = Random::Shared().InsideUnitCircle().Normalized();
        const Vec2 point = node()->position() + direction * Random::Shared().Range(1.0f, 2.0f);
        const UnitParams minion = Minion(1);
        MonsterManager::SummonMonster(minion.type, minion.hp, minion.atk, minion.speed, point);
        if (HasCard(BossOf(*this), BossAbility::Hatching)) {
            EffectManager::ShowAt(Ef_Type::Ef_MonsterPuff, point);
            Sound_Manager::Play_Sound("Claw");
        }
    }

    float duration = 0;
};

// Drops thorns from the top of the view every five seconds, or as often as its card says, each of which takes
// a share of the HP of what it hits. A boss with a card sounds each rain.
class Boss_AddOn_Thorn : public Component {
public:
    void OnHidden() override { HideThorns(); }

    void Tick() override {
        timer += Time::Delta();
        if (timer < AbilityValue(BossOf(*this), BossAbility::ThornRain, kPeriod)) {
            return;
        }
        timer = 0;
        HideThorns();
        for (int i = 0; i < kThorns; ++i) {
            DropThorn();
        }
        if (HasCard(BossOf(*this), BossAbility::ThornRain)) {
            Sound_Manager::Play_Sound("HellSphere");
        }
    }

private:
    static constexpr float kPeriod = 5;
    static constexpr int kThorns = 3;
    static constexpr float kShareOfHp = 0.05f;
    static constexpr float kEdgeMargin = 2;

    void DropThorn() {
        const float x = Random::Shared().Range(MainCamera::GetPosition(Dir::Left).x + kEdgeMargin,
                                               MainCamera::GetPosition(Dir::Right).x - kEdgeMargin);
        auto* thorn = EffectManager::ShowEf<Ef_Trigger2D>(Ef_Type::Ef_DDongThorn, node());
        thorn->SetPos({x, MainCamera::GetPosition(Dir::Up).y});
        thorn->SetTrigger(this, [thorn](Collider* other) {
            if (BattleUnit* victim = UnitOf(other)) {
                victim->GetDamage({nullptr, victim->GetFullHp() * kShareOfHp});
                thorn->Hide();
            }
        });
        thorn->AddCallBack(this, [this, thorn] { std::erase(l_ef, thorn); });
        l_ef.emplace_back(thorn);
    }

    void HideThorns() {
        for (const Handle<Ef_Trigger2D>& thorn : std::exchange(l_ef, {})) {
            thorn->Hide();
        }
    }

    std::vector<Handle<Ef_Trigger2D>> l_ef;  // Those that are still falling.
    float timer = 0;
};

}  // namespace

REGISTER_COMPONENT(Boss_AddOn_CCHero);
REGISTER_COMPONENT(Boss_AddOn_CCTower);
REGISTER_COMPONENT(Boss_AddOn_Slow);
REGISTER_COMPONENT(Boss_AddOn_LockTowerPerSecond);
REGISTER_COMPONENT(Boss_AddOn_SummonUnit);
REGISTER_COMPONENT(Boss_AddOn_SummonUnitNear);
REGISTER_COMPONENT(Boss_AddOn_Thorn);

}  // namespace game
