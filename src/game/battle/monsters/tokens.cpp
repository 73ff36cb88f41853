#include <cmath>
#include "engine/core/random.h"
#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/monsters/monster_fly.h"
#include "game/battle/monsters/monster_shots.h"

namespace game {
namespace {

// Sinks straight down the field and never attacks.
template <class Base>
class Sinking : public Base {
public:
    void FixedTick() override {
        if (!this->IsStunned()) {
            this->Move({0, -1});
        }
    }

private:
    void UpdateAttack() override {}
};

// Spits thorns at a hero anywhere in its aggro circle.
template <class Base>
class Spitting : public Base {
    bool IsEnoughCloseToAttack(float mul) const override { return true; }
    void AttackUnit() override { ShootThorn(this, this->GetPos(), this->target->GetPos() - this->GetPos()); }
};

using Mon_MoveDown = Sinking<Monster>;

// A drifter, which comes down anywhere across the field, but mostly near its middle.
class Token_Stage351 : public Sinking<Monster_Fly> {
public:
    void SetUnit(const UnitParams& parameters) override {
        Sinking::SetUnit(parameters);
        SetPos({TriangularX(), GetPos().y});
    }

private:
    static float TriangularX() {
        constexpr float kHalfWidth = 5;
        const float u = Random::Shared().Value();
        const float fromEdge = std::sqrt(std::min(u, 1 - u) * 2 * kHalfWidth * kHalfWidth);
        return u < 0.5f ? fromEdge - kHalfWidth : kHalfWidth - fromEdge;
    }
};

// A falling bomb, which blows itself up on a hero.
class Token_Dungeon_F : public Token_Stage351 {
    static constexpr float kShareOfHp = 0.45f;
    static constexpr float kStunSeconds = 3;

    void OnHeroEnter(Collider* other) override {
        Token_Stage351::OnHeroEnter(other);
        BattleUnit* hero = UnitOf(other, "Hero");
        if (!hero) {
            return;
        }
        SetState(UnitState::Attack);
        hero->GetDamage({this, hero->GetFullHp() * kShareOfHp});
        hero->AddCC(CC_Stun(kStunSeconds));
        GetDamage({this, GetFullHp()});
        EffectManager::ShowAt(Ef_Type::Ef_TokenDungeonF, GetPos());
    }
};

// A headstone that counts hits instead of damage. Only an execution breaks it sooner.
class Token_Gravestone_1 : public Monster {
public:
    void Load(const Element& element) override {
        Monster::Load(element);
        FULL_HP = element.Int("FULL_HP", FULL_HP);
    }

    void SetStat() override {
        Monster::SetStat();
        SetFullHp(static_cast<float>(FULL_HP));
        SetHp(GetFullHp());
    }

    SetDamageInfo DamageChanged(SetDamageInfo hit) override {
        const bool arrivedAsExecution = HasFlag(hit.damageType, DamageType::Execution);
        hit = Monster::DamageChanged(std::move(hit));
        if (!arrivedAsExecution) {
            hit.dmg = 1;
        }
        return hit;
    }

private:
    int FULL_HP = 22;
};

// What sets these two apart from a plain flyer and a plain monster is all in their templates.
using Token_Gravestone_2 = Monster_Fly;
using Token_NoInstantDeath = Monster;

using Token_Gravestone_3 = Spitting<Monster>;
using Token_Gravestone_4 = Spitting<Monster_Fly>;

// No monster, but a probe for trying out fields: it heads one way and slides along what it meets.
class Mon_Test : public Component {
public:
    void Load(const Element& element) override {
        vDir = element.Vector("vDir");
        rg = node()->Get<Body>();
    }

    void FixedTick() override {
        static const LayerMask blockers = LayerMask::Of("Tile_Wall Tower NavObstacle");
        const Vec2 position = rg->position();
        const std::optional<RayHit> hit =
            Physics::Raycast(position, vDir.Normalized(), vDir.Length(), blockers);
        const Vec2 direction = hit ? Vec2{hit->normal.y * vDir.x, -hit->normal.x * vDir.y} : vDir;
        rg->MovePosition(position + direction.Normalized() * Time::kFixedDelta);
    }

private:
    Vec2 vDir;
    Handle<Body> rg;
};

}  // namespace

REGISTER_COMPONENT(Mon_MoveDown);
REGISTER_COMPONENT(Token_Stage351);
REGISTER_COMPONENT(Token_Dungeon_F);
REGISTER_COMPONENT(Token_Gravestone_1);
REGISTER_COMPONENT(Token_Gravestone_2);
REGISTER_COMPONENT(Token_Gravestone_3);
REGISTER_COMPONENT(Token_Gravestone_4);
REGISTER_COMPONENT(Token_NoInstantDeath);
REGISTER_COMPONENT(Mon_Test);

}  // namespace game
