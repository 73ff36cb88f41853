#include "game/heroes/abilities.h"
#include "game/heroes/pets/pet_move.h"

namespace game {
namespace {

// A pet's area is its node "area": a circle of radius 1, together with its look.
Trigger2D& AreaOf(const Pet& pet) {
    return *pet.node()->Find<Trigger2D>("area");
}

void SetAreaRadius(const Pet& pet, float radius) {
    AreaOf(pet).node()->SetLocalScale(radius);
}

// Hurts each monster in its area once a second. `Movement` is the way it gets about.
template <class Movement>
class HurtingPet : public Movement {
public:
    void OnCreate() override {
        Movement::OnCreate();
        const auto relay = [this](void (HurtingPet::*handler)(Monster&)) {
            return [this, handler](const Collider* other) {
                if (auto* monster = UnitOf<Monster>(other, "Monster")) {
                    (this->*handler)(*monster);
                }
            };
        };
        AreaOf(*this).SetCallBack(this, relay(&HurtingPet::OnMonsterEnter),
                                  relay(&HurtingPet::OnMonsterExit));
    }

    void Tick() override {
        for (Monster* monster : inside_.Advance()) {
            monster->GetDamage(this->HitOf(attRatio));
        }
    }

protected:
    virtual void OnMonsterEnter(Monster& monster) { inside_.Enter(&monster); }
    virtual void OnMonsterExit(Monster& monster) { inside_.Leave(&monster); }

    float attRatio = 0;  // Of the hero's attack.

private:
    MonsterTimers inside_;
};

// Cinder: settles, and scorches the ground around it.
class Pet_6 : public HurtingPet<Pet_Move_Once> {
public:
    void SetStat() override {
        Pet::SetStat();
        SetAreaRadius(*this, Power(0));
        attRatio = Power(1) / 100;
    }
};

// Dusty: a whirlwind that wanders through the monsters.
class Pet_14 : public HurtingPet<Pet_Move_Always> {
public:
    void SetStat() override {
        Pet::SetStat();
        attRatio = Power(0) / 100;
    }
};

// Snips: the same, and what it touches bleeds.
class Pet_15 : public Pet_14 {
    void OnMonsterEnter(Monster& monster) override {
        Pet_14::OnMonsterEnter(monster);
        monster.AddCC(Bleed());
    }

    void OnMonsterExit(Monster& monster) override {
        Pet_14::OnMonsterExit(monster);
        monster.RemoveCC(Bleed());
    }

    CC_Bleed_By_Collider Bleed() const { return {CrowdControl::BleedByCollider, 0, Power(1)}; }
};

// Rally: settles, and raises the attack of the towers and the hero near its flag.
class Pet_7 : public Pet_Move_Once {
public:
    void SetStat() override {
        Pet::SetStat();
        SetAreaRadius(*this, Power(0));
        GrantInside(AreaOf(*this), this, {"Tower", "Hero"},
                    [buff = Power(1)] { return CC_Att(CrowdControl::AttUp_By_Pet, buff); });
    }
};

// Bramble: settles, and the monsters near it bleed.
class Pet_8 : public Pet_Move_Once {
public:
    void SetStat() override {
        Pet::SetStat();
        SetAreaRadius(*this, Power(0));
        GrantInside(AreaOf(*this), this, {"Monster"}, [buff = Power(1)] {
            return CC_Bleed_By_Collider(CrowdControl::BleedByCollider, 0, buff);
        });
    }
};

// Zip: follows the hero, and hastens the towers that it passes.
class Pet_11 : public Pet {
public:
    void SetStat() override {
        Pet::SetStat();
        SetAreaRadius(*this, Power(0));
        GrantInside(AreaOf(*this), this, {"Tower"}, [_aspdUp = Power(1)] {
            return CC_ASPD(CrowdControl::Tower_ApsdUp_By_Pet, 0, _aspdUp, true);
        });
    }
};

}  // namespace

REGISTER_COMPONENT(Pet_6);
REGISTER_COMPONENT(Pet_7);
REGISTER_COMPONENT(Pet_8);
REGISTER_COMPONENT(Pet_11);
REGISTER_COMPONENT(Pet_14);
REGISTER_COMPONENT(Pet_15);

}  // namespace game
