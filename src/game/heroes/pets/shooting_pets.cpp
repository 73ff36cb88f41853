/*
 * Gives pets attacks that run on timers. SetUnit starts the timer once the unit type is known, and
 * a tick launches projectiles whose callbacks do the harm when they arrive or touch a monster. Two
 * kinds aim at a monster and deal a share of the hero's attack through HitOf; the other two fire
 * whether or not a monster is near, and bring effects of their own.
 */
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/projectiles/shots.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/pets/pet.h"

namespace game {
namespace {

// Shoots at the nearest monster whenever its cooldown ends.
class Pet_Shooter : public Pet {
public:
    void SetStat() override {
        Pet::SetStat();
        // A stat of 50 becomes 0.5, half of the hero's attack.
        attRatio = OwnStat(StatType::Pet_Attack, 1) / 100;
        _projectTileType =
            ParseEnum<ProjectTileType>(ChartManager::GetData(Chart::Chart_Pet, unitType, "ProjectTile"));
    }

    void SetUnit(const UnitParams& parameters) override {
        Pet::SetUnit(parameters);
        // The interval is read once here, so a later change of the stat does not reach the running
        // timer.
        Timer::Every(this, OwnStat(StatType::Pet_Attack), [this] {
            // Asks for one monster at most; with none in range the tick passes without a shot.
            for (Monster* nearest : NearestMonsters(GetPos(), kRange, 1)) {
                Attack(nearest);
            }
        });
    }

protected:
    static constexpr float kRange = 5;
    static constexpr float kFlightSeconds = 0.75f;

    void Attack(Monster* mon) override {
        Pet::Attack(mon);
        auto* shot = ProjectTileManager::CreateProjectTile<ProjectTile_Target>(_projectTileType);
        // The monster may be gone before the shot lands, so the reference is tested then, and the
        // shot is hidden either way. The hit is built on landing, from the hero's attack at that
        // moment.
        shot->SetTarget(mon, GetPos(), kFlightSeconds, Owned(this, [this, shot, target = UnitRef(mon)] {
                            if (target) {
                                target->GetDamage(HitOf(attRatio));
                            }
                            shot->Hide();
                        }));
    }

    float attRatio = 0;  // Of the hero's attack.
    ProjectTileType _projectTileType = ProjectTileType::None;
};

// Each of its shots comes with a second one, which explodes.
class Pet_ShooterBoom : public Pet_Shooter {
    static constexpr float kBlastRadius = 1.5f;

    void Attack(Monster* mon) override {
        // Fires the plain shot, and with it makes the one potion roll for the pair.
        Pet_Shooter::Attack(mon);
        auto* bomb = ProjectTileManager::CreateProjectTile<ProjectTile_Target_Boom>(_projectTileType);
        const ProjectTile::Callback explode = Owned(this, [this, bomb] {
            // Centred on the bomb as it explodes, so a target within the radius can take this hit
            // besides the plain one.
            for (Monster* monster : MonsterManager::GetRangeMonster(bomb->GetPos(), kBlastRadius)) {
                monster->GetDamage(HitOf(attRatio));
            }
        });
        bomb->SetTarget(mon, GetPos(), kFlightSeconds, [bomb, explode] { bomb->Boom(explode); });
    }
};

// Needles: sprays needles from the children of its node "trShoots". They only make monsters bleed.
class Pet_23 : public Pet {
public:
    void SetUnit(const UnitParams& parameters) override {
        Pet::SetUnit(parameters);
        Timer::Every(this, Power(0), [this] { Spray(); });
    }

private:
    static constexpr float kDistance = 5;
    static constexpr float kFlightSeconds = 0.4f;
    static constexpr float kBleedPercent = 20;

    void Spray() const {
        for (const Node* point : node()->Find("trShoots")->children()) {
            const Vec2 dir = (point->position() - GetPos()).Normalized();
            auto* needle =
                ProjectTileManager::CreateProjectTile<ProjectTile_Shoot>(ProjectTileType::Pet_23_Projectile);
            needle->SetPos(point->position());
            needle->Look(dir);
            // The end point is measured from the pet, so a needle starting 1 unit out flies 4
            // units, not 5.
            needle->Shoot(GetPos() + dir * kDistance, kFlightSeconds, [](Monster* monster) {
                monster->AddCC(CC_Bleed(CrowdControl::Bleed, 0, kBleedPercent));
            });
        }
    }
};

// Little Grim: sweeps its scythe the way the hero faces, and may reap whatever is not a boss.
class Pet_26 : public Pet {
public:
    void SetUnit(const UnitParams& parameters) override {
        Pet::SetUnit(parameters);
        Timer::Every(this, Power(0), [this] { Sweep(); });
    }

private:
    void Sweep() {
        const Hero* hero = HeroManager::GetHero();
        auto* wave = ProjectTileManager::CreateProjectTile<ProjectTile_ColliderTrigger2D>(
            ProjectTileType::Pet_26_Projectile);
        // As it is drawn, it sweeps to the left.
        wave->SetDir(!hero || hero->GetDir() == Dir::Left);
        wave->SetPos(GetPos());
        wave->SetTrigger2D(Owned(this, [this](Monster* monster) {
            // The boss test comes first, so no roll is made for a boss. A monster with 300 full HP
            // that loses the roll takes 300, however much it has left.
            if (!monster->data().IsBoss && MainUiHelper::Is_Lotto(Power(1))) {
                monster->GetDamage({this, monster->GetFullHp(), DamageType::Execution});
            } else {
                monster->GetDamage({this, 1});
            }
        }));
    }
};

}  // namespace

REGISTER_COMPONENT(Pet_Shooter);
REGISTER_COMPONENT(Pet_ShooterBoom);
REGISTER_COMPONENT(Pet_23);
REGISTER_COMPONENT(Pet_26);

}  // namespace game
