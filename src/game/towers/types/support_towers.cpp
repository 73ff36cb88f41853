// Towers whose auras strengthen other towers and the hero.

#include "engine/animation/animator.h"
#include "engine/scene/timers.h"
#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/stats/stat_manager.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

using enum CrowdControl;

// Sun Totem: burns everything in range, and strengthens the towers there and, with buffs, the hero.
class Tower_19 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        _findTower = node()->Find<Aura>("towers");
        _findHero = node()->Find<Aura>("hero");
        _findTower->SetGiver([this](Aura::Loan& loan) {
            // With Value_1 at 10, an added 5, Value_3 at 2 and Level() at 3, towers get 10 + 5 + 6
            // = 21. The added part counts here without any other buff.
            loan.GiveBonus(AttUp_By_Tower19, Numbers().Value_1 + GetAdded() + Numbers().Value_3 * Level());
            loan.GiveHaste(AspdUp_By_Tower19, WithAdded(BuffType::Tower_19_TowerAspdUp));
            loan.GiveBonus(CriDmg_By_Tower19, Value(BuffType::Tower_19_UnitCriDmgUp));
        });
        // The hero has no basic bonus: his attack and haste come through WithAdded, and stay at 0
        // until their buffs are picked.
        _findHero->SetGiver([](Aura::Loan& loan) {
            loan.GiveBonus(AttUp_By_Tower19, WithAdded(BuffType::Tower_19_HeroAttUp));
            loan.GiveHaste(AspdUp_By_Tower19, WithAdded(BuffType::Tower_19_HeroAspdUp));
            loan.GiveBonus(CriDmg_By_Tower19, Value(BuffType::Tower_19_UnitCriDmgUp));
        });
    }

    float GetRange(int idx) const override {
        return ArmedTower::GetRange(idx) + Value(BuffType::Tower_19_Range);
    }

private:
    static float GetAdded() { return Value(BuffType::Tower_19_BuffUp); }
    // The general increase only strengthens a bonus that has been picked. A value of 20 with 5
    // added gives 25, but without the buff the result is 0, not 5.
    static float WithAdded(BuffType buff) { return Picked(buff) ? Value(buff) + GetAdded() : 0; }

    void OnAndOffCollider() override {
        // Both auras and the drawn light take the same GetRange that Attack burns with, so what
        // the player sees matches what is affected.
        _findTower->SetRadius(GetRange(0));
        _findHero->SetRadius(GetRange(0));
        node()->Find("sunlight")->SetLocalScale(GetRange(0));
        ArmedTower::OnAndOffCollider();
    }

    void Attack() override {
        // No target is looked for, so the totem burns on each cooldown, even with nothing in
        // range.
        ResetCoolTime();
        SetState(UnitState::Attack);
        Splash(GetPos(), GetRange(0));
    }

    Handle<Aura> _findTower;
    Handle<Aura> _findHero;
};

// Windmill: hastens the towers around it, and blows gusts at the nearest monster.
class Tower_22 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        node()->Find<Aura>("towers")->SetGiver([this](Aura::Loan& loan) {
            // Level adds in steps: a buff of 5, Value_1 at 10, Value_2 at 2 and Level() at 3 make
            // 21.
            const float haste =
                Value(BuffType::Tower_22_AspdBuff) + Numbers().Value_1 + Numbers().Value_2 * Level();
            loan.GiveHaste(AspdUp_By_Tower22, haste);
            loan.GiveBonus(CriUp_By_Tower22, Value(BuffType::Tower_22_CriBuff));
            loan.GiveBonus(CriDmg_By_Tower22, Value(BuffType::Tower_22_CriDmgBuff));
            loan.GiveBonus(AttUp_By_Tower22, Value(BuffType::Tower_22_AttPerBuff));
        });
    }

private:
    void Attack() override {
        // If BeginAttack returns nothing, there is neither a gust nor a sound.
        for (Monster* target : BeginAttack()) {
            Throw(ProjectTileType::Tower_22_Projectile, target, HitTarget());
            PlaySound();
        }
    }
};

// War Drum: has no attack, and the strongest aura.
class Tower_30 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        node()->Find<Aura>("towers")->SetGiver([this](Aura::Loan& loan) {
            loan.GiveBonus(AttUp_By_Tower30, attUp());
            loan.GiveBonus(CriUp_By_Tower30, Value(BuffType::Tower_30_CriUp));
            loan.GiveBonus(CriDmg_By_Tower30, Value(BuffType::Tower_30_CriDmgUp));
            // More range renews a tower's auras, which two drums would do to each other for ever.
            if (loan.unit().unitType != unitType) {
                loan.GiveBonus(RangeUp_By_Tower30, Value(BuffType::Tower_30_RangeUp));
            }
        });
    }

private:
    float attUp() const {
        // Numbers and level are read at each call, so the giver hands out what holds at that
        // moment.
        return Value(BuffType::Tower_30_AttPerUp) + Numbers().Value_1 + Numbers().Value_2 * Level();
    }
};

// War Horn: strengthens the towers around it, and blasts monsters back.
class Tower_32 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        node()->Find<Aura>("towers")->SetGiver([this](Aura::Loan& loan) {
            loan.GiveBonus(AttUp_By_Tower32, Numbers().Value_1 + Numbers().Value_2 * Level());
            loan.GiveBonus(CriUp_By_Tower32, Value(BuffType::Tower_32_CriUp));
            loan.GiveBonus(CriDmg_By_Tower32, Value(BuffType::Tower_32_CriDmgUp));
        });
    }

private:
    void Attack() override {
        for (const Monster* target : Engage(Nearest())) {
            // The cooldown restarts only once there is a target, so a horn that finds nobody isn't
            // made to wait again.
            ResetCoolTime();
            auto* blast = NewShot<ProjectTile_ColliderTrigger2D>(ProjectTileType::Tower_32_Projectile);
            blast->SetPos(GetPos());
            blast->Look(target->GetPos() - GetPos());
            // The target only sets the direction. Whatever monster the blast touches is handled by
            // Blow, so several may be hit.
            blast->SetTrigger2D([this](Monster* monster) { Blow(monster); });
            PlaySound();
        }
    }

    void Blow(Monster* monster) {
        Hit(monster);
        KnockBack(monster, 0.08f);
        if (const BuffType slow = BuffType::Tower_32_Slow; Picked(slow)) {
            monster->AddCC(CC_Slow(Slow_By_Tower32, ValueOnce(slow, 1), Value(slow)));
        }
    }
};

// Balance Shrine: a chain of an odd number of them strengthens every tower, one of an even number the hero.
class Tower_35 : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        animTowerOrHero = node()->Find<Animator>("stand");
        node()->Find<Aura>("towers")->SetGiver([this](Aura::Loan& loan) {
            // Shrines don't strengthen each other through this aura; they gain from one another
            // only by the length of the chain.
            if (!isHero && loan.unit().unitType != unitType) {
                loan.GiveBonus(AttUp_By_Tower35, Value(BuffType::Tower_35_Up, 0));
            }
        });
        node()->Find<Aura>("hero")->SetGiver([this](Aura::Loan& loan) {
            loan.GiveBonus(AttUp_By_Tower35, isHero ? Value(BuffType::Tower_35_Up, 1) : 0);
        });
        node()->Find<Aura>("monsters")->SetGiver([](Aura::Loan& loan) {
            loan.GiveSlow(Slow_By_Tower35, Value(BuffType::Tower_35_Slow));
            loan.GiveBleed(Value(BuffType::Tower_35_Mon_GetMoreDamage));
        });
        // By the next frame every link of the chain has heard of the change.
        _link->onChanged = [this](bool) { Timer::NextFrame(this, [this] { CalculateAll(); }); };
    }

    void Build() override {
        ArmedTower::Build();
        // Works out this shrine alone. The rest of the chain is brought up to date by
        // CalculateAll.
        Calculate();
    }

    // Also follows every change of level.
    void UpdateBuff() override {
        ArmedTower::UpdateBuff();
        Calculate();
    }

    void MyDestroyed() override {
        ArmedTower::MyDestroyed();
        // Both shares must be withdrawn by hand, because Calculate returns early for an inactive
        // shrine and would leave the old bonus in the stats.
        SetShares(0, 0);
    }

private:
    // Above the ids of every other source of stats.
    static inline int nextSourceId = 1'000'000;

    void EnableCollider(bool on) override {
        ArmedTower::EnableCollider(on);
        CalculateAll();
    }

    // The length of the chain decides mode and share for every link, so one change means working
    // out all of them. Doing a shrine twice does no harm: with nothing changed, it writes the same
    // shares again.
    void CalculateAll() {
        Calculate();
        for (Tower* other : _link->GetGroup()) {
            // The component is used without a test, so whatever the link groups with this shrine
            // must be a Tower_35.
            other->node()->Get<Tower_35>()->Calculate();
        }
    }

    void Calculate() {
        // A shrine that is inactive, dragged or parked keeps its last mode and shares.
        if (!IsActive() || _isDragging || GetPos() == kParking) {
            return;
        }
        const int others = _link->GetChainCount(true);
        // The count leaves out this shrine, so odd and even swap: 0 others is a chain of one, for
        // the towers; 1 other makes two, for the hero; 2 others make three, for the towers again.
        const bool forHero = others % 2 == 1;
        // The aura givers read isHero, so a change of mode must renew the colliders. The new mode
        // is stored before that call, so a Calculate set off by it would see no further change and
        // not repeat it.
        if (std::exchange(isHero, forHero) != forHero) {
            OnAndOffCollider();
        }
        // Playing only a different clip keeps repeated calculations from restarting the animation.
        if (const char* clip = isHero ? "Body_Hero" : "Body_Tower"; animTowerOrHero->state() != clip) {
            animTowerOrHero->Play(clip);
        }
        const TowerManager::Data& numbers = Numbers();
        const float own = (isHero ? numbers.Value_2 : numbers.Value_1) + numbers.Value_5 * Level();
        // A locked shrine still follows the mode of its chain, but adds nothing.
        const float share = IsLock() ? 0 : own + ChainShare(others);
        // The side not served is set to 0, which takes back the bonus left from the other mode.
        SetShares(isHero ? share : 0, isHero ? 0 : share);
    }

    // The chain's bonus, which is spread thinner once the chain is longer than its cap.
    float ChainShare(int others) const {
        const float seqAttUp = Numbers().Value_3 + Value(BuffType::Tower_35_SeqBuffUp);
        const int seqMax = static_cast<int>(Numbers().Value_4);
        // With a bonus of 6 and a cap of 3, two others give 6 * 2 / 2 = 6, and four give 6 * 3 / 4
        // = 4.5. Zero others is handled apart to avoid dividing by zero.
        return others > 0
                   ? seqAttUp * static_cast<float>(std::min(others, seqMax)) / static_cast<float>(others)
                   : 0;
    }

    void SetShares(float hero, float towers) const {
        StatManager::SetStat(StatType::Hero_AttPerUp_InGame, Stat(sourceId_, hero));
        StatManager::SetStat(StatType::Tower_AttPerUp_Ingame, Stat(sourceId_, towers));
    }

    Handle<Animator> animTowerOrHero;
    bool isHero = false;
    // Taken once when the shrine is created, so its later shares go under the same id, and two
    // shrines never use the same one: the first gets 1'000'000, the next 1'000'001.
    int sourceId_ = nextSourceId++;
};

}  // namespace

REGISTER_COMPONENT(Tower_19);
REGISTER_COMPONENT(Tower_22);
REGISTER_COMPONENT(Tower_30);
REGISTER_COMPONENT(Tower_32);
REGISTER_COMPONENT(Tower_35);

}  // namespace game
