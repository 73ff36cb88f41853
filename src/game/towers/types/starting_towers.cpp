// The five towers that every player starts with.

#include "game/battle/projectiles/hit_areas.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

// Hurts what enters the area "hit", which its attack clip switches on. A buff gives it a slowing area.
class StrikingTower : public ArmedTower {
public:
    void Load(const Element& element) override {
        ArmedTower::Load(element);
        HitOnContact(node()->Find<Trigger2D>("hit"));
        _trigger2DSlow = node()->Find<Aura>("slow");
        _trigger2DSlow->SetGiver([this](Aura::Loan& loan) { loan.GiveSlow(slow_, Value(buff_)); });
    }

    void SetStat() override {
        ArmedTower::SetStat();
        _trigger2DSlow->node()->SetActive(Picked(buff_));
    }

protected:
    StrikingTower(BuffType buff, CrowdControl slow) : buff_(buff), slow_(slow) {}

    void Strike() {
        SetState(UnitState::Attack);
        PlaySound();
    }

private:
    BuffType buff_;
    CrowdControl slow_;
    Handle<Aura> _trigger2DSlow;
};

// Whirlblade: cuts everything around it as soon as anything comes near.
class Tower_1 : public StrikingTower {
public:
    Tower_1() : StrikingTower(BuffType::Tower_1_Slow, CrowdControl::Slow_Tower_1_Near) {}

private:
    // The blades are drawn one unit long, and reach as far as the range.
    void OnAndOffCollider() override {
        StrikingTower::OnAndOffCollider();
        node()->Find("blades")->SetLocalScale(GetRange(0));
    }

    void Attack() override {
        if (!Watched().empty()) {
            ResetCoolTime();
            Strike();
        }
    }
};

// Ballista: turns towards the nearest monster and shoots bolts that follow their targets.
class Tower_2 : public ArmedTower {
    static constexpr float kBoltSpeed = 16;

    Monsters Targets(int count) const {
        return MonsterManager::GetNearestMonster(Watched(), GetPos(), count);
    }

    void Attack() override {
        for (const Monster* target : Targets(1)) {
            trLook->SetRotation((target->GetPos() - trLook->position()).Angle() - 90);
            SetState(UnitState::Attack);
            ResetCoolTime();
            _animCallBack = [this] { Shoot(); };
        }
    }

    void Shoot() {
        const Monsters targets = Targets(Shots(BuffType::Tower_2_ProjectTile));
        if (targets.empty()) {
            return;
        }
        const float splash = Value(BuffType::Tower_2_Splash) / 100;
        for (Monster* target : targets) {
            // A bolt whose target dies never arrives.
            NewShot<ProjectTile_Bullet>(ProjectTileType::Tower_2_AtkEf)
                ->SetTarget(target, Muzzle(), {}, kBoltSpeed,
                            [this, target, splash] { HitAndShare(target, splash); });
        }
        PlaySound();
        TryHasten(BuffType::Tower_2_AspdUp, false);
    }
};

// Stomper: pounds the ground to a steady beat, whenever the beat finds a monster near.
class Tower_3 : public StrikingTower {
public:
    Tower_3() : StrikingTower(BuffType::Tower_3_Slow, CrowdControl::Slow_Tower_3) {}

private:
    void Attack() override {
        ResetCoolTime();
        if (!Watched().empty()) {
            Strike();
        }
    }
};

// Thornpod: fires piercing thorns, unaimed, outwards through each child of "thorns".
class Tower_4 : public ArmedTower {
    void Attack() override {
        if (!Watched().empty()) {
            ResetCoolTime();
            SetState(UnitState::Attack);
        }
    }

    void AnimationCallBack() override {
        const float length = GetRange(0) + Value(BuffType::Tower_4_Longer);
        for (const Node* muzzle : node()->Find("thorns")->children()) {
            const Vec2 direction = muzzle->localPosition().Normalized();
            auto* thorn = NewShot<ProjectTile_Shoot>(ProjectTileType::Tower_4_AtkEf);
            thorn->SetPos(muzzle->position());
            thorn->Look(direction);
            thorn->Shoot(muzzle->position() + direction * length, kFlightTime, [this](Monster* monster) {
                Hit(monster);
                if (Picked(BuffType::Tower_4_KnockBack)) {
                    KnockBack(monster, 0.1f);
                }
            });
        }
        PlaySound();
    }
};

// Brazier: makes the ground erupt under random monsters, and may leave it burning.
class Tower_5 : public ArmedTower {
    static constexpr float kFireSeconds = 3;

    void Attack() override {
        if (!Watched().empty()) {
            ResetCoolTime();
            Flare(MainUiHelper::Is_Lotto(static_cast<int>(Value(BuffType::Tower_5_DoubleAttack))));
        }
    }

    void Flare(bool twice) {
        SetState(UnitState::Attack);
        PlaySound();
        _animCallBack = [this, twice] {
            const Monsters monsters = Watched();
            const int blasts = WholeShots(BuffType::Tower_5_ProjectTile);
            for (const int index : MainUiHelper::PickRand(static_cast<int>(monsters.size()), blasts)) {
                Blast(monsters[static_cast<size_t>(index)]->GetPos());
            }
            if (twice) {
                Flare(false);
            }
        };
    }

    void Blast(Vec2 point) {
        const float radius = kSplashRadius + Value(BuffType::Tower_5_SplashRange);
        auto* blast = NewShot<ProjectTile>(ProjectTileType::Ef_Tower5_Dmg);
        blast->SetPos(point);
        blast->node()->SetLocalScale(radius / kSplashRadius);
        Splash(point, radius);

        if (Chance(BuffType::Tower_5_Fireland)) {
            auto* fire = NewShot<ProjectTile_Collider2D_PerSecond>(ProjectTileType::FireArmour);
            fire->SetPos(point);
            fire->SetDuration(kFireSeconds);
            fire->SetCallBack([this](const Collider* inside) {
                Hit(MonsterManager::GetMonster(inside), Value(BuffType::Tower_5_Fireland, 1) / 100);
            });
        }
    }
};

}  // namespace

REGISTER_COMPONENT(Tower_1);
REGISTER_COMPONENT(Tower_2);
REGISTER_COMPONENT(Tower_3);
REGISTER_COMPONENT(Tower_4);
REGISTER_COMPONENT(Tower_5);

}  // namespace game
