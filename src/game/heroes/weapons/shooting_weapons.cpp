#include "engine/animation/animator.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/shots.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {
namespace {

// A homing shot that plays its clip "Burst" where it arrives, instead of just vanishing.
class BurstingBullet : public ProjectTile_Bullet {
public:
    void Show(ProjectTileType newType) override {
        ProjectTile_Bullet::Show(newType);
        SetEnabled(true);
    }

    void Hide() override {
        if (std::exchange(arrived_, false)) {
            SetEnabled(false);
            node()->Get<Animator>()->Play("Burst");
        } else {
            ProjectTile_Bullet::Hide();
        }
    }

private:
    void BulletEnd() override {
        arrived_ = true;
        ProjectTile_Bullet::BulletEnd();
    }

    bool arrived_ = false;
};

// Pistol: one homing shot at the nearest monster.
class MainWeapon_Fire : public HeroWeapon {
protected:
    void AnimationCallBack(const std::string& anim) override {
        const Monsters inRange = FindInRange();
        for (Monster* target : Nearest(inRange, 1)) {
            ShootAt(target);
        }
        _hero->AttackMonster(inRange);
    }

    // `arrive` gets the place of the impact. A shot whose target dies on the way just vanishes.
    void Home(Monster* target, std::function<void(Vec2)> arrive) const {
        auto* shot = Launch<ProjectTile_Bullet>(_projectTileType, FirePos());
        shot->SetTarget(target, FirePos(), {}, kShotSpeed,
                        Owned(this, [shot, arrive = std::move(arrive)] { arrive(shot->GetPos()); }));
    }

    void ShootAt(Monster* target) const {
        Home(target, [this, monster = UnitRef(target)](Vec2) {
            if (monster) {
                Hit(monster.Get());
            }
        });
    }
};

// Wand: homing orbs that burst on all monsters near their target.
class MainWeapon_031 : public MainWeapon_Fire {
    void AnimationCallBack(const std::string& anim) override {
        const Monsters inRange = FindInRange();
        for (Monster* target : Nearest(inRange, GetProjectTileCnt() + 1)) {
            Home(target, [this](Vec2 impact) {
                for (Monster* monster : MonsterManager::GetRangeMonster(impact, kSplashRadius)) {
                    Hit(monster);
                }
            });
        }
        if (!inRange.empty()) {
            Sound_Manager::Play_Sound("Cane");
        }
        _hero->AttackMonster(inRange);
    }
};

// Hand Cannon: an instant blast round the nearest monster, which shoves all of them the same way.
class MainWeapon_031_Cannon : public MainWeapon_Fire {
    static constexpr float kPushSeconds = 0.15f;

    void AnimationCallBack(const std::string& anim) override {
        const Monsters inRange = FindInRange();
        if (inRange.empty()) {
            return;
        }
        const Vec2 centre = Nearest(inRange, 1).front()->GetPos();
        const CC_KnockBack shove(CrowdControl::KnockBack, (centre - GetPos()).Normalized(), kPushSeconds);
        for (Monster* monster : MonsterManager::GetRangeMonster(centre, kSplashRadius)) {
            Hit(monster);
            monster->AddCC(shove);
        }
        Launch<ProjectTile>(ProjectTileType::Ef_Weapon_031_7_Dmg, centre);
        Sound_Manager::Play_Sound("Cannon");
        _hero->AttackMonster(inRange);
    }
};

// Bow: a volley of one arrow for each of several monsters. Some bows make every few volleys pierce.
class MainWeapon_041 : public MainWeapon_Fire {
public:
    void SetWeapon(const ItemData::Item& item, BattleUnit* unit) override {
        MainWeapon_Fire::SetWeapon(item, unit);
        _pierce = ProjectTileIn("Ef", "_Pierce");
    }

private:
    static constexpr int kArrows = 3;
    static constexpr float kPierceDistance = 20;
    static constexpr float kPierceSeconds = 0.8f;

    void AnimationCallBack(const std::string& anim) override {
        const Monsters targets = Nearest(FindInRange(), GetProjectTileCnt() + kArrows);
        if (!targets.empty()) {
            ++fireCnt;
            const bool pierces = _pierce != ProjectTileType::None &&
                                 IsEveryNth(fireCnt, StatManager::GetStat(StatType::Item_Pierce));
            for (Monster* target : targets) {
                pierces ? Pierce(*target) : ShootAt(target);
            }
            Sound_Manager::Play_Sound("Bow");
        }
        _hero->AttackMonster(targets);
    }

    void Pierce(const Monster& target) const {
        const Vec2 dir = (target.GetTargetPos() - FirePos()).Normalized();
        auto* arrow = Launch<ProjectTile_Shoot>(_pierce, FirePos());
        arrow->Look(dir);
        arrow->Shoot(FirePos() + dir * kPierceDistance, kPierceSeconds, Ease::Linear, Hitter());
    }

    ProjectTileType _pierce = ProjectTileType::None;
    int fireCnt = 0;  // Volleys so far.
};

// Slingshot: straight shots that knock back all that they pass through.
class MainWeapon_091 : public MainWeapon_Fire {
    static constexpr float kPushSeconds = 0.1f;

    void AnimationCallBack(const std::string& anim) override {
        const Monsters targets = Nearest(FindInRange(), GetProjectTileCnt() + 1);
        for (const Monster* target : targets) {
            Swing(FirePos(), target->GetPos() - FirePos(), Pusher(kPushSeconds));
        }
        if (!targets.empty()) {
            Sound_Manager::Play_Sound("Tower_15");
        }
        _hero->AttackMonster(targets);
    }
};

}  // namespace

REGISTER_COMPONENT(BurstingBullet);
REGISTER_COMPONENT(MainWeapon_Fire);
REGISTER_COMPONENT(MainWeapon_031);
REGISTER_COMPONENT(MainWeapon_031_Cannon);
REGISTER_COMPONENT(MainWeapon_041);
REGISTER_COMPONENT(MainWeapon_091);

}  // namespace game
