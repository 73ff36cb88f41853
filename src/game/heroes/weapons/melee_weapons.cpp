/*
 * Three close-range weapons that note their targets in Attack, at the wind-up, and strike in
 * AnimationCallBack, when the clip reaches its hit. Monsters can move or die between the two, so
 * places are kept as plain points and a monster only behind a reference that is tested before use.
 * Axe and spear share a base that remembers the nearest monster, adds thunder to the push and
 * reports that monster after the strike. The claws report theirs as the attack begins.
 */
#include "game/battle/effects/effect_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {
namespace {

// A heavy weapon: it takes aim as it winds up, knocks back what it hits, and may call down thunder.
class AimedWeapon : public HeroWeapon {
public:
    void Attack(const Monsters& listMon) override {
        // Runs at most once. With an empty list the monster and point of the previous attack stay
        // in place.
        for (Monster* nearest : Nearest(listMon, 1)) {
            _nearMon = UnitRef(nearest);
            _vTarget = nearest->GetPos();
        }
        // Starts the clip last, so that its callback finds the new target.
        HeroWeapon::Attack(listMon);
    }

protected:
    MonsterCallback Smasher(float pushSeconds) const {
        // The push is built once and shared by all touches of this callback, but thunder is rolled
        // for each touch: a swing that touches three monsters rolls three times.
        return Owned(this, [this, push = Pusher(pushSeconds)](Monster* monster) {
            push(monster);
            if (RollStat(StatType::Thunder)) {
                CallThunder(monster->GetPos());
            }
        });
    }

    void ReportTarget() const {
        if (_nearMon) {
            _hero->AttackMonster({_nearMon.Get()});
        }
    }

    Vec2 _vTarget;  // Where the nearest monster stood at the wind-up.

private:
    static constexpr float kThunderRadius = 2.5f;

    void CallThunder(Vec2 point) const {
        // The damage waits for the effect's callback. The point is fixed when thunder is called,
        // but the monsters round it are looked up only then, so one that has left the circle is
        // spared.
        EffectManager::ShowAt(Ef_Type::Ef_Thunder, point)->AddCallBack(this, [this, point] {
            for (Monster* monster : MonsterManager::GetRangeMonster(point, kThunderRadius)) {
                // The stat's second value is a percentage: 150 deals 1.5 times a normal hit.
                monster->GetDamage(GetAttInfo().Scaled(StatManager::GetStat(StatType::Thunder, 1) / 100));
            }
        });
    }

    UnitRef<Monster> _nearMon;
};

// Axe: a short, spinning throw.
class MainWeapon_021 : public AimedWeapon {
    static constexpr float kPushSeconds = 0.15f;

    void AnimationCallBack(const std::string& anim) override {
        // A lone axe goes to the point noted at the wind-up. With two or more, targets are chosen
        // afresh from the monsters now in range, one axe each, so fewer monsters mean fewer axes.
        if (const int axes = GetProjectTileCnt() + 1; axes < 2) {
            Throw(_vTarget);
        } else {
            for (const Monster* target : Nearest(FindInRange(), axes)) {
                Throw(target->GetTargetPos());
            }
        }
        ReportTarget();
        Sound_Manager::Play_Sound("Hammer");
    }

    void Throw(Vec2 point) const { Swing(_hero->GetPos(), point - _hero->GetPos(), Smasher(kPushSeconds)); }
};

// Spear: a fan of thrusts, each of which may instead fly across the whole field.
class MainWeapon_051 : public AimedWeapon {
public:
    void SetWeapon(const ItemData::Item& item, BattleUnit* unit) override {
        AimedWeapon::SetWeapon(item, unit);
        // None here keeps every thrust an ordinary one.
        _pierce = ProjectTileIn("Ef2");
    }

private:
    static constexpr float kPushSeconds = 0.2f;
    static constexpr std::array<float, 7> kFanDegrees{0, 30, -30, 45, -45, 60, -60};

    void AnimationCallBack(const std::string& anim) override {
        // The bound is inclusive because the count leaves out the first thrust. Each pass rolls on
        // its own, so one attack can mix thrusts and flying spears.
        for (int i = 0; i <= GetProjectTileCnt(); ++i) {
            if (RollStat(StatType::ProjectTileShoot) && _pierce != ProjectTileType::None) {
                ShootThrough(_pierce, GetPos(), _vTarget - GetPos(), Smasher(kPushSeconds));
            } else {
                // The first thrust goes straight, the second is turned by 30 degrees, the third by
                // -30. From the eighth on the table has run out and they go straight again.
                const float degrees = i < std::ssize(kFanDegrees) ? kFanDegrees[i] : 0;
                Swing(_hero->GetPos(), (_vTarget - _hero->GetPos()).Rotated(degrees), Smasher(kPushSeconds));
            }
        }
        ReportTarget();
        Sound_Manager::Play_Sound("Spear");
    }

    ProjectTileType _pierce = ProjectTileType::None;
};

// Claws: quick slashes where the nearest monsters stood when the attack began.
class MainWeapon_081 : public HeroWeapon {
public:
    void Attack(const Monsters& listMon) override {
        const Monsters _nearMon = Nearest(listMon, GetProjectTileCnt() + 1);
        // Without this the slashes of earlier attacks would be repeated.
        listTarget.clear();
        for (const Monster* target : _nearMon) {
            listTarget.push_back(target->GetTargetPos());
        }
        HeroWeapon::Attack(listMon);
        _hero->AttackMonster(_nearMon);
    }

private:
    static constexpr float kPushSeconds = 0.1f;

    void AnimationCallBack(const std::string& anim) override {
        // Slashes land on the noted points even if the monsters have moved on since.
        for (const Vec2 point : listTarget) {
            Swing(point, point - _hero->GetPos(), Pusher(kPushSeconds));
        }
        Sound_Manager::Play_Sound("Claw");
    }

    std::vector<Vec2> listTarget;
};

}  // namespace

REGISTER_COMPONENT(MainWeapon_021);
REGISTER_COMPONENT(MainWeapon_051);
REGISTER_COMPONENT(MainWeapon_081);

}  // namespace game
