// Towers with two looks and two ways of fighting. The clips of the second state end in "_B".

#include "game/battle/projectiles/tower_projectiles.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

// Holds the one flag behind both looks. Subclasses read it through inSecondState() to choose their
// numbers and shots, and can change it only through SetSecondState.
class TwoStateTower : public ArmedTower {
protected:
    bool inSecondState() const { return secondState_; }

    void SetSecondState(bool second) {
        // The flag changes before the state does, so that a clip started by the change to Idle
        // gets the right ending. Calling this with the present value still puts the tower back to
        // Idle.
        secondState_ = second;
        SetState(UnitState::Idle);
    }

private:
    void PlayAnimation(std::string_view anim) override {
        // "Idle" stays "Idle" in the first state and becomes "Idle_B" in the second.
        ArmedTower::PlayAnimation(std::string(anim) + (secondState_ ? "_B" : ""));
    }

    bool secondState_ = false;
};

// Twin Orb: becomes fire or ice, by chance, when it is built and at every level-up.
class Tower_20 : public TwoStateTower {
public:
    void SetUnit(const UnitParams& parameters) override {
        TwoStateTower::SetUnit(parameters);
        Roll();
    }

    void Build() override {
        TwoStateTower::Build();
        Roll();
    }

    void LvUp(int n) override {
        TwoStateTower::LvUp(n);
        Roll();
    }

    void SetStat() override {
        TwoStateTower::SetStat();
        AddCritical(BuffType::Tower_20_Critical);
    }

    float GetAtt(int idx) const override {
        // Only fire gains attack: a Value_1 of 20 and a buff of 10 make it 1.3 times as strong,
        // while ice keeps a factor of 1.
        const float percent = IsIce() ? 0 : Numbers().Value_1 + Value(BuffType::Tower_20_FireDmgUp);
        return TwoStateTower::GetAtt(idx) * (1 + percent / 100);
    }

    SetDamageInfo GetAttInfo(DamageType damageType = DamageType::None, int idx = 0) override {
        SetDamageInfo hit = TwoStateTower::GetAttInfo(damageType, idx);
        const BuffType finisher = BuffType::Tower_20_ExcecutionStun;
        if (IsIce()) {
            hit.l_cc.push_back({.t = CrowdControl::Stun, .per = 100, .duration = Value(finisher, 1)});
        } else {
            // The larger threshold wins, so a higher one that the hit already carries is not
            // lowered.
            hit.execution_underHp = std::max(hit.execution_underHp, Value(finisher, 0));
        }
        return hit;
    }

private:
    using State = Tower_20_Projectile::State;

    static constexpr float kBurnSeconds = 3;

    bool IsIce() const { return inSecondState(); }
    // The upper bound is exclusive, so the draw is 0 or 1 and both elements are equally likely. A
    // level-up can therefore leave the element as it was.
    void Roll() { SetSecondState(MainUiHelper::GetRandom(0, 2) == 1); }

    void Attack() override {
        const Monsters targets = BeginAttack(Shots(BuffType::Tower_20_ProjectTile));
        if (targets.empty()) {
            return;
        }
        for (Monster* target : targets) {
            auto* orb = NewShot<Tower_20_Projectile>(ProjectTileType::Tower_20_Projectile);
            orb->SetState(IsIce() ? State::Ice : State::Fire);
            Lob(orb, Muzzle(), target, [this](Vec2 point, Monster* aimed) {
                // Fire needs only the landing point and burns whatever is around it, even without
                // an aimed monster. Ice needs the monster itself and does nothing when there is
                // none.
                if (!IsIce()) {
                    Ignite(point);
                } else if (aimed) {
                    Freeze(aimed);
                }
            });
        }
        TryHasten(BuffType::Tower_20_AspdUp, true);
        Sound_Manager::Play_Sound(IsIce() ? "Tower_20_Ice" : "Tower_20_Fire");
    }

    void Ignite(Vec2 point) {
        for (Monster* monster : Around(point, kSplashRadius)) {
            // Taken afresh for each monster, since the burn is appended to its list; a shared hit
            // would gather one more burn with each monster. The burn's value is the damage of this
            // same hit.
            SetDamageInfo hit = GetAttInfo();
            hit.l_cc.push_back({.t = CrowdControl::Burn,
                                .per = 100,
                                .duration = kBurnSeconds,
                                .value = hit.dmg,
                                .attacker = this});
            monster->GetDamage(hit);
        }
    }

    void Freeze(Monster* monster) {
        Hit(monster);
        const float slow = Numbers().Value_3 + Value(BuffType::Tower_20_Slow);
        // The second argument is the duration in seconds and the third the strength: a Value_3 of
        // 30 and a buff of 10 slow by 40.
        monster->AddCC(CC_Slow(CrowdControl::Slow_By_Tower20, Numbers().Value_2, slow));
    }
};

// Hides, and weakens, some seconds after it came out, until the player taps it.
class HidingTower : public TwoStateTower {
public:
    void SetUnit(const UnitParams& parameters) override {
        TwoStateTower::SetUnit(parameters);
        ComeOut();
    }

    void OnPointerDown() override {
        // A press on a hidden tower is swallowed here; the click that follows does the waking.
        if (!IsHidden()) {
            TwoStateTower::OnPointerDown();
        }
    }

    void OnClick() override {
        if (!IsHidden()) {
            TwoStateTower::OnClick();
            return;
        }
        // Comes first, so that IsHidden() is already false, and the subclass's attack numbers are
        // those of the open tower, when OnWoken runs.
        ComeOut();
        ReduceCoolTime(100);
        ShowRange(false);
        OnWoken();
        RemoveCC(CC_Lock());
    }

protected:
    bool IsHidden() const { return inSecondState(); }
    // The buff's percent while exactly five of the type are on the field.
    float SetOfFive(BuffType buff) const {
        return TowerManager::GetTowerCnt(unitType) == 5 ? Value(buff) : 0;
    }
    // Runs only when a click wakes the tower, not when SetUnit brings it out, and before the lock
    // is removed.
    virtual void OnWoken() {}

private:
    void ComeOut() {
        SetSecondState(false);
        second = Numbers().Value_1;
    }

    void Update_Battle() override {
        TwoStateTower::Update_Battle();
        // The timer stands still under a lock. Without the test for hiding, it would stay below
        // zero and force the tower back to Idle on every update, cutting into its attacks.
        if (!IsLock() && !IsHidden()) {
            second -= Time::Delta();
            if (second <= 0) {
                SetSecondState(true);
            }
        }
    }

    float second = 0;  // Until it hides.
};

// Jack-in-the-Box: throws juggling balls, much more slowly while it is shut.
class Tower_23 : public HidingTower {
public:
    float GetAtt(int idx) const override {
        const float out = IsHidden() ? 0 : Value(BuffType::Tower_23_AttUp);
        // The two bonuses multiply: 20 percent for being out and 50 for the set give 1.2 * 1.5 =
        // 1.8.
        return HidingTower::GetAtt(idx) * (1 + out / 100) * (1 + SetOfFive(BuffType::Tower_23_5units) / 100);
    }

    float GetAspd(int idx) const override {
        // A Value_2 of 60 divides the interval by 0.4, so 1 second becomes 2.5 while hidden.
        // Value_2 has to stay below 100.
        return HidingTower::GetAspd(idx) / (IsHidden() ? 1 - Numbers().Value_2 / 100 : 1);
    }

private:
    void Attack() override {
        const Monsters targets = BeginAttack(Shots(BuffType::Tower_23_ProjectTile));
        for (Monster* target : targets) {
            Throw(NewShot(ProjectTileType::Tower_23_Projectile)->SetEase(Ease::InBack), Muzzle(), target,
                  [this](Vec2, Monster* aimed) {
                      if (aimed) {
                          HitAndShare(aimed, Value(BuffType::Tower_23_Splash) / 100);
                      }
                  });
        }
        if (!targets.empty()) {
            PlaySound();
        }
    }
};

// Pearl Clam: spits pearls, much weaker ones while it is shut.
class Tower_24 : public HidingTower {
public:
    float GetAtt(int idx) const override {
        // Here the percents add up before they are applied: a set bonus of 50 and a Value_2 of 80
        // give -30 while hidden, a factor of 0.7.
        const float percent = SetOfFive(BuffType::Tower_24_5units) - (IsHidden() ? Numbers().Value_2 : 0);
        return HidingTower::GetAtt(idx) * (1 + percent / 100);
    }

    float GetAspd(int idx) const override {
        // Holds in both states: a buff of 25 shortens an interval of 1 second to 0.8.
        return HidingTower::GetAspd(idx) / (1 + Value(BuffType::Tower_24_AspdUp) / 100);
    }

private:
    static constexpr float kSprayRadius = 3;
    static constexpr float kSpraySeconds = 5;

    void OnWoken() override {
        // One buff supplies all three numbers: values 0 and 1 go to the tower's own haste, and
        // value 2 is the slow on monsters near the tower, not near a target.
        if (const BuffType spray = BuffType::Tower_24_Out; Picked(spray)) {
            Hasten(Value(spray, 0), Value(spray, 1));
            for (Monster* monster : Around(GetPos(), kSprayRadius)) {
                monster->AddCC(CC_Slow(CrowdControl::Slow_By_Tower24, kSpraySeconds, Value(spray, 2)));
            }
        }
    }

    void Attack() override {
        const Monsters targets = BeginAttack(Shots(BuffType::Tower_24_ProjectTile));
        for (Monster* target : targets) {
            Throw(ProjectTileType::Tower_24_Projectile, target, HitTarget());
        }
        if (!targets.empty()) {
            Sound_Manager::Play_Sound("Tower_22");
        }
    }
};

}  // namespace

REGISTER_COMPONENT(Tower_20);
REGISTER_COMPONENT(Tower_23);
REGISTER_COMPONENT(Tower_24);

}  // namespace game
