#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/hero_projectiles.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {
namespace {

// Sword: sends waves that cut through everything in their way.
class MainWeapon_011 : public HeroWeapon {
protected:
    virtual ProjectTileType GetProjectTileType() const { return _projectTileType; }

    void AnimationCallBack(const std::string& anim) override {
        Sound_Manager::Play_Sound("Sword");
        const Monsters inRange = FindInRange();
        if (!inRange.empty()) {
            ++attackCnt;
            const int waves = RollStat(StatType::MultiAttack) ? WholeStat(StatType::MultiAttack, 1)
                                                              : GetProjectTileCnt() + 1;
            for (const Monster* target : Nearest(inRange, waves)) {
                ShootThrough(GetProjectTileType(), FirePos(), target->GetTargetPos() - FirePos(), Cutter());
            }
        }
        _hero->AttackMonster(inRange);
    }

    // What one wave does to the monsters that it touches. It splashes none of their neighbours twice.
    MonsterCallback Cutter() const {
        return Owned(this, [this, splashed = std::make_shared<std::set<const Monster*>>()](Monster* touched) {
            if (const float splash = StatManager::GetStat(StatType::Splash); splash > 0) {
                for (Monster* near : MonsterManager::GetRangeMonster(touched->GetPos(), kSplashRadius)) {
                    if (near != touched && splashed->insert(near).second) {
                        near->GetDamage(GetAttInfo().Scaled(splash / 100));
                    }
                }
            }
            Hit(touched);
        });
    }

    int attackCnt = 0;  // Swings that found a target.
};

// A sword that also lets loose spinning blades every few swings. Its stat gives how often, and for how long.
class BladeSword : public MainWeapon_011 {
public:
    void SetWeapon(const ItemData::Item& item, BattleUnit* unit) override {
        MainWeapon_011::SetWeapon(item, unit);
        _pierce = ProjectTileIn("Ef", "_Pierce");
    }

protected:
    BladeSword(StatType stat, float speed, bool returns) : stat_(stat), speed_(speed), returns_(returns) {}

private:
    static constexpr std::array<Vec2, 4> dirs{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

    void AnimationCallBack(const std::string& anim) override {
        MainWeapon_011::AnimationCallBack(anim);
        if (!IsEveryNth(++fireCnt, StatManager::GetStat(stat_)) || _pierce == ProjectTileType::None) {
            return;
        }
        const float lifetime = StatManager::GetStat(stat_, 1);
        for (int i = 0; i <= GetProjectTileCnt(); ++i) {
            auto* blade = Launch<Ef_Weapon_011_13_Pierce>(_pierce, FirePos());
            blade->Set(dirs[static_cast<size_t>(i) % dirs.size()], FirePos());
            blade->SetSpeed(speed_);
            blade->SetDuration(lifetime);
            blade->SetChangeTime(returns_ ? lifetime / 2 : 0);
            blade->SetTrigger2D(Cutter());
        }
    }

    StatType stat_;
    float speed_;
    bool returns_;
    ProjectTileType _pierce = ProjectTileType::None;
    int fireCnt = 0;  // All swings.
};

// Whirlwind Edge: its blades spiral slowly outwards.
class Weapon_011_13 : public BladeSword {
public:
    Weapon_011_13() : BladeSword(StatType::Item_70123, 1, false) {}
};

// Tidecaller: its blades go out faster, and come back.
class Weapon_011_14 : public BladeSword {
public:
    Weapon_011_14() : BladeSword(StatType::Item_70124, 2, true) {}
};

// Giant's Cleaver: every few swings its waves are huge.
class Weapon_011_16 : public MainWeapon_011 {
public:
    void SetWeapon(const ItemData::Item& item, BattleUnit* unit) override {
        MainWeapon_011::SetWeapon(item, unit);
        _special = ProjectTileIn("Ef2");
        _cnt = StatManager::GetStat(StatType::Item_70126);
    }

private:
    ProjectTileType GetProjectTileType() const override {
        return _special != ProjectTileType::None && IsEveryNth(attackCnt, _cnt) ? _special : _projectTileType;
    }

    ProjectTileType _special = ProjectTileType::None;
    float _cnt = 0;
};

}  // namespace

REGISTER_COMPONENT(MainWeapon_011);
REGISTER_COMPONENT(Weapon_011_13);
REGISTER_COMPONENT(Weapon_011_14);
REGISTER_COMPONENT(Weapon_011_16);

}  // namespace game
