/*
 * Keeps lambs bouncing about the field and lets Hero_23 decide what their contacts do.
 * Hero_23_Object handles movement, triggers and the electric field, and reports butts, shocks and
 * bounces through three callbacks. Hero_23 supplies these when it creates a lamb, turning the
 * first two into damage and the third into a stun and further rewards. The first two lambs come
 * with SetHero, and later ones when the matching buff is reported.
 */
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/physics/body.h"
#include "engine/scene/element.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/project_tile.h"
#include "game/foundation/event_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/types/hovering_hero.h"

namespace game {
namespace {

// A lamb that bounces between the field's fences for the whole battle. It butts the monsters that it meets,
// cheers the towers that it passes, and may carry an electric field.
class Hero_23_Object : public ProjectTile {
public:
    void Load(const Element& element) override {
        ProjectTile::Load(element);
        _rg = node()->Get<Body>();
        trLook = node()->Find("trLook");
        oField = node()->Find("oField");
        // The member's initial value serves as the fallback, so an element without a velocity gets
        // 7.
        velocity = element.Float("velocity", velocity);
    }

    void OnCreate() override {
        // Reads onTrigger at each contact, so the trigger can be wired here before SetCallBack
        // supplies the callback.
        node()->Find<Trigger2D>("find_mon")->SetCallBack(this, [this](const Collider* other) {
            CallWithMonster(onTrigger, other);
        });
        // The field deals no damage on entry. It only records who is inside, and Tick asks
        // inField_ whose shock is due.
        oField->Get<Trigger2D>()->SetCallBack(
            this, [this](const Collider* other) { inField_.Enter(MonsterManager::GetMonster(other)); },
            [this](const Collider* other) { inField_.Leave(UnitOf<Monster>(other)); });
        GrantInside(*node()->Find<Trigger2D>("find_tower"), this, {"Tower"}, [] {
            return CC_Att(CrowdControl::AttUp_By_Hero23,
                          StatManager::GetStat(StatType::Hero123_1, 2) +
                              BuffManager::GetBuffValue(BuffType::Hero_23_TowerUp));
        });
    }

    void Show(ProjectTileType newType) override {
        ProjectTile::Show(newType);
        SetVelocity();
        // One stat keeps the field on for good, and the other makes it pulse: with a period of 6
        // seconds it is lit for 3 and dark for 3. The pulse is not started for a permanent field,
        // because its inner timer would switch that field off.
        const bool alwaysOn = StatManager::IsStat(StatType::Hero123_3);
        oField->SetActive(alwaysOn);
        if (!alwaysOn && StatManager::IsStat(StatType::Hero123_1)) {
            const float period = StatManager::GetStat(StatType::Hero123_1);
            Timer::Every(this, period, [this, period] {
                oField->SetActive(true);
                Timer::After(this, period / 2, [this] { oField->SetActive(false); });
            });
        }
    }

    void SetCallBack(MonsterCallback butt, MonsterCallback shock, std::function<void(Vec2)> bounce) {
        onTrigger = std::move(butt);
        onElectric = std::move(shock);
        onCollision = std::move(bounce);
    }

    // Collisions can change the body's speed, so the pace is restored at every physics step while
    // the new direction is kept.
    void FixedTick() override { SetVelocity(); }

    void Tick() override {
        for (Monster* monster : inField_.Advance()) {
            Call(onElectric, monster);
        }
    }

    void OnCollisionEnter(const Collision& collision) override {
        // Only these two tags count as a bounce. The callback gets the lamb's own position, not
        // the point of contact.
        if (collision.other->HasTag("Etc") || collision.other->HasTag("Hero")) {
            node()->Get<Animator>()->Play("Bounce");
            Call(onCollision, GetPos());
        }
    }

private:
    // Keeps its pace through every bounce. From a standstill it sets off in a random direction.
    void SetVelocity() {
        // Only the direction survives: a velocity of (3, 4) becomes (0.6, 0.8), and at pace 7 the
        // body gets (4.2, 5.6). A body at rest has no direction to keep, so one is drawn.
        Vec2 heading = _rg->velocity().Normalized();
        if (heading == Vec2{}) {
            heading =
                Vec2{Random::Shared().Range(-1.0f, 1.0f), Random::Shared().Range(-1.0f, 1.0f)}.Normalized();
        }
        _rg->SetVelocity(heading * velocity);
        trLook->SetLocalScale({heading.x < 0 ? -1.0f : 1.0f, 1});
    }

    Handle<Body> _rg;
    Handle<Node> trLook;
    Handle<Node> oField;
    MonsterTimers inField_;
    float velocity = 7;
    MonsterCallback onTrigger;
    MonsterCallback onElectric;
    std::function<void(Vec2)> onCollision;
};

// Nimbus: herds thunder lambs. One that bounces off him stuns the monsters around it.
class Hero_23 : public HoveringHero {
public:
    void OnCreate() override {
        HoveringHero::OnCreate();
        EventManager::Add_Event<UEventType::BuffChanged>(this, &Hero_23::BuffChanged);
    }

    void SetHero(const HeroSetup& setup) override {
        HoveringHero::SetHero(setup);
        // Two lambs are there from the start, whatever stats the hero has.
        CreateObj();
        CreateObj();
        if (StatManager::IsStat(StatType::Hero123_2)) {
            BuffManager::AddCondition(
                {BuffType::Hero_23_Add, BuffType::Hero_23_DmgUp, BuffType::Hero_23_TowerUp});
        }
    }

private:
    static constexpr float kStunRadius = 4;
    static constexpr float kLightningJumpChance = 50;

    void BuffChanged(const Buff& buff) {
        if (buff.buffType == BuffType::Hero_23_Add) {
            CreateObj();
        }
    }

    void CreateObj() {
        auto* lamb = ProjectTileManager::CreateProjectTile<Hero_23_Object>(
            ProjectTileManager::GetSkin(GameManager::_outGameData()._skin, ProjectTileType::Hero_23_Object));
        lamb->SetPos(GetPos());
        // Both percentages are read now and stay with this lamb for good; a later change to them
        // reaches only lambs created afterwards.
        lamb->SetCallBack(Striker(Value(2)), Striker(StatManager::GetStat(StatType::Hero123_1, 1)),
                          Owned(this, [this](Vec2 point) { Bounce(point); }));
    }

    // Builds the damage callback for butts and shocks alike. The picked buff is looked up at each
    // hit, so it also strengthens lambs already on the field: 80 percent with 20 picked deals the
    // full attack.
    ProjectTile::MonsterCallback Striker(float percent) {
        return Owned(this, [this, percent](Monster* monster) {
            const float picked = BuffManager::GetBuffValue(BuffType::Hero_23_DmgUp);
            monster->GetDamage(GetAttInfo().Scaled((percent + picked) / 100));
        });
    }

    void Bounce(Vec2 point) {
        // The stun is centred on the lamb's position at the bounce, whereas the lightning below
        // starts from the hero.
        StunAll(MonsterManager::GetRangeMonster(point, kStunRadius), Value(1));
        if (RollStat(StatType::Hero123_3) &&
            static_cast<float>(_addTower) <= StatManager::GetStat(StatType::Hero123_3, 1)) {
            ++_addTower;
            AddRandomTowerCard();
        }
        if (constexpr StatType kStorm = StatType::Hero123_4; StatManager::IsStat(kStorm)) {
            StackPercent(StatType::All_AttPerUp_InGame, unitType, StatManager::GetStat(kStorm),
                         StatManager::GetStat(kStorm, 1), InTimer::Hero23);
            // The damage is worked out inside the callback, so it uses the hero's attack at the
            // time of the call.
            ShootChainLightning(GetPos(), kLightningJumpChance, [this] {
                return SetDamageInfo(this, GetAtt() * StatManager::GetStat(kStorm, 2));
            });
        }
    }

    int _addTower = 0;  // Tower cards that bounces have given.
};

}  // namespace

REGISTER_COMPONENT(Hero_23);
REGISTER_COMPONENT(Hero_23_Object);

}  // namespace game
