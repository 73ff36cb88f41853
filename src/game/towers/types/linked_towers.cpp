// Towers that are changed by the others of their type nearby.

#include "game/battle/projectiles/tower_projectiles.h"
#include "game/foundation/event_manager.h"
#include "game/towers/armed_tower.h"

namespace game {
namespace {

// Signal Mortar: when it fires, the others within its range may fire with it, out of turn and even if locked.
class Tower_21 : public ArmedTower {
public:
    bool ForceAttack() override {
        const Monsters monsters = Engage(Watched());
        if (monsters.empty()) {
            return false;
        }
        Lob(ProjectTileType::Tower_21_Projectile, monsters.front(), [this](Vec2 point, Monster* aimed) {
            Splash(point, kBlastRadius, Numbers().Value_2 / 100, aimed);
            Sound_Manager::Play_Sound("Tower_21_Hit");
            HitTarget()(point, aimed);
        });
        PlaySound();
        return true;
    }

private:
    static constexpr float kBlastRadius = 1.52f;
    static constexpr float kMaxSignalChance = 70;

    void OnAndOffCollider() override {
        ArmedTower::OnAndOffCollider();
        _link->SetRadius(GetRange(0));
    }

    // The dice fall in a fixed order, the double attack's before the neighbours', so that every player of a
    // battle sees the same volleys.
    void Attack() override {
        if (Watched().empty()) {
            return;
        }
        ResetCoolTime();
        const bool twice = Chance(BuffType::Tower_21_DoubleAttack);
        ForceAttack();
        const float chance = std::min(Numbers().Value_1 + Value(BuffType::Tower_21_PerUp), kMaxSignalChance);
        for (Tower* neighbour : _link->GetChains()) {
            if (MainUiHelper::Is_Lotto(chance) && neighbour->ForceAttack()) {
                neighbour->ShowSuccessFail(true);
            }
        }
        if (twice) {
            ReduceCoolTime(kRepeatCut);
        }
    }
};

// Beehive: sends swarms from its two doors, and reaches further for every other hive nearby.
class Tower_25 : public ArmedTower {
public:
    void OnCreate() override {
        ArmedTower::OnCreate();
        EventManager::Add_Event<UEventType::TowerCountChanged>(this, &Tower_25::TowerCountChanged);
    }

    float GetRange(int idx) const override {
        return ArmedTower::GetRange(idx) + Numbers().Value_1 * static_cast<float>(_link->nearCnt());
    }

private:
    static constexpr float kSwarmRadius = 1;

    void OnAndOffCollider() override {
        ArmedTower::OnAndOffCollider();
        TowerCountChanged();
    }

    // It looks for neighbours almost as far as it would reach if all hives were its neighbours.
    void TowerCountChanged() {
        if (IsActive() && unitType != UnitType::None) {
            const auto others = static_cast<float>(TowerManager::GetTowerCnt(unitType) - 1);
            _link->SetRadius(ArmedTower::GetRange(0) + Numbers().Value_1 * others - 0.2f);
        }
    }

    void Attack() override {
        for (Monster* target : BeginAttack()) {
            const Vec2 door =
                node()->Find(MainUiHelper::GetRandom(0, 2) == 0 ? "muzzle" : "muzzle2")->position();
            Lob(NewShot<ProjectTile_Target_Boom>(ProjectTileType::Tower_25_Projectile), door, target,
                [this](Vec2 point, Monster*) { Sting(point); });
            Sound_Manager::Play_Sound("Tower_22");
        }
        _block = !_block && Chance(BuffType::Tower_25_DoubleAttack);
        if (_block) {
            ReduceCoolTime(kRepeatCut);
        }
    }

    void Sting(Vec2 point) {
        for (Monster* monster : Around(point, kSwarmRadius)) {
            Hit(monster);
            TrySlow(monster, BuffType::Tower_25_Slow, CrowdControl::Slow_By_Tower25);
        }
    }

    bool _block = false;  // The next attack is a repeat, and is not repeated again.
};

// Lone Bloom: a strong gun that slows down while another of its kind is in range.
class Tower_26 : public ArmedTower {
public:
    void OnCreate() override {
        ArmedTower::OnCreate();
        _link->onChanged = [this](bool came) {
            if (came && _link->nearCnt() == 1) {
                ShowSuccessFail(false);
            } else if (_link->nearCnt() == 0) {
                ReduceCoolTime(kRepeatCut);
            }
        };
    }

    void SetStat() override {
        ArmedTower::SetStat();
        AddCritical(BuffType::Tower_26_Critical);
        _link->SetRadius(GetRange(0) - 0.3f);
    }

    float GetAspd(int idx) const override {
        return ArmedTower::GetAspd(idx) / (_link->nearCnt() > 0 ? 1 - Numbers().Value_1 / 100 : 1);
    }

private:
    void Attack() override {
        const Monsters targets = BeginAttack(Shots(BuffType::Tower_26_ProjectTile));
        for (Monster* target : targets) {
            Throw(NewShot(ProjectTileType::Tower_26_Projectile)->SetRotate(false), Muzzle(), target,
                  [this](Vec2 point, Monster* aimed) { Burst(point, aimed); });
        }
        if (!targets.empty()) {
            PlaySound();
        }
    }

    void Burst(Vec2 point, Monster* aimed) {
        if (aimed) {
            DoAttack(aimed, 1);
        }
        if (const float splash = Value(BuffType::Tower_26_Splash) / 100; splash > 0) {
            for (Monster* monster : Around(point, kSplashRadius, aimed)) {
                DoAttack(monster, splash);
            }
        }
    }

    void DoAttack(Monster* monster, float factor) {
        Hit(monster, factor);
        TrySlow(monster, BuffType::Tower_26_Slow, CrowdControl::Slow_By_Tower26);
    }
};

// Side by side with its kind, it gains its first chart value in percent for every other tower of the chain.
class ChainedTower : public ArmedTower {
protected:
    float ChainFactor() const {
        return 1 + Numbers().Value_1 * static_cast<float>(_link->GetChainCount()) / 100;
    }
};

// Gatling: straight, rapid shots, the faster the longer its chain.
class Tower_27 : public ChainedTower {
public:
    float GetAspd(int idx) const override { return ChainedTower::GetAspd(idx) / ChainFactor(); }

private:
    static constexpr float kBulletSpeed = 18;

    void Attack() override {
        ResetCoolTime();
        // The chain changes its pace without a word.
        UpdateAnimationSpeed();
        Aim(Chance(BuffType::Tower_27_DoubleAttack));
    }

    void Aim(bool twice) {
        std::vector<Vec2> directions;
        for (const Monster* target : Engage(Nearest(Shots(BuffType::Tower_27_ProjectTile)))) {
            directions.push_back((target->GetPos() - Muzzle()).Normalized());
        }
        if (directions.empty()) {
            return;
        }
        _animCallBack = [this, directions, twice] {
            for (const Vec2 direction : directions) {
                Fire(direction);
            }
            PlaySound();
            if (twice) {
                Aim(false);
            }
        };
    }

    void Fire(Vec2 direction) {
        auto* bullet = NewShot<Tower_27_Projectile>(ProjectTileType::Tower_27_Projectile);
        bullet->SetPos(Muzzle());
        bullet->SetTarget(direction, kBulletSpeed);
        bullet->SetTrigger2D([this, bullet, pierce = Chance(BuffType::Tower_27_Pierce)](Monster* monster) {
            if (bullet->IsActive()) {
                Hit(monster);
                if (!pierce) {
                    bullet->Hide();
                }
            }
        });
    }
};

// Twin Rockets: rockets from two rails in turn, the stronger the longer its chain.
class Tower_28 : public ChainedTower {
public:
    float GetAtt(int idx) const override { return ChainedTower::GetAtt(idx) * ChainFactor(); }

private:
    void Attack() override {
        const Monsters targets = BeginAttack(Shots(BuffType::Tower_28_ProjectTile));
        for (Monster* target : targets) {
            seq = (seq + 1) % 2;
            const Vec2 rail = node()->Find(seq == 0 ? "muzzle" : "muzzle2")->position();
            Lob(NewShot<ProjectTile_Target_Boom>(ProjectTileType::Tower_28_Projectile), rail, target,
                [this](Vec2 point, Monster* aimed) { Explode(point, aimed); });
        }
        if (!targets.empty()) {
            PlaySound();
        }
    }

    // Those that were not aimed at are stunned only half as long.
    void Explode(Vec2 point, const Monster* aimed) {
        for (Monster* monster : Around(point, kSplashRadius)) {
            SetDamageInfo hit = GetAttInfo();
            for (SetDamageInfo::CC& entry : hit.l_cc) {
                if (entry.t == CrowdControl::Stun && monster != aimed) {
                    entry.duration /= 2;
                }
            }
            monster->GetDamage(hit);
        }
    }

    int seq = 0;
};

}  // namespace

REGISTER_COMPONENT(Tower_21);
REGISTER_COMPONENT(Tower_25);
REGISTER_COMPONENT(Tower_26);
REGISTER_COMPONENT(Tower_27);
REGISTER_COMPONENT(Tower_28);

}  // namespace game
