#pragma once

#include <vector>

#include "game/battle/units/battle_unit.h"
#include "game/player/pet_data.h"

namespace engine {
class Animator;
}

namespace game {

// A companion that comes into battle with the hero. This plain kind only keeps to its place in the hero's
// formation, and helps through the stats of its chart row; the others roam, shoot or carry an area.
class Pet : public BattleUnit {
public:
    void Load(const Element& element) override;
    void LateTick() override;

    // The anchors are its places while the hero stands and while it walks.
    void SetPet(const PetData::Pet& record, Node* idleAnchor, Node* moveAnchor, Node* hero);
    void SetState(UnitState state) override;
    // It has no attack of its own, so the record deals nothing: see HitOf.
    SetDamageInfo GetAttInfo(DamageType damageType = DamageType::None, int idx = 0) override;
    // Whether it stands and walks when the hero does.
    virtual bool IsFollowingHero() const { return true; }

protected:
    // Every shot may shake a potion loose.
    virtual void Attack(Monster* mon);

    // A value of the stat as this type of pet alone gives it.
    float OwnStat(StatType type, int idx = 0) const;
    // The same for the stat that has the pet's own number.
    float Power(int idx) const { return OwnStat(StatType{ToInt(unitType)}, idx); }
    // Its hit, for a share of the hero's present attack.
    SetDamageInfo HitOf(float attRatio);
    void FaceLeft(bool left);

    Handle<Node> spr;

private:
    Handle<Animator> animator;
    Handle<Node> trIdle;
    Handle<Node> trMove;
    Handle<Node> trHero;
};

// The parent of the battle's pets, which move by themselves.
class PetManager : public Component {
public:
    static Node* GetTransform() { return &*tr; }

    void OnCreate() override { tr = node(); }

private:
    static inline Handle<Node> tr;
};

// The places of the pets round the hero: the children of its nodes "idle" and "move". The hero turns it so
// that its x axis points backwards. Pets without a place of their own share its middle.
class PetPositions : public Component {
public:
    Node* GetIdleTr(size_t idx) const { return Anchor("idle", idx); }
    Node* GetMoveTr(size_t idx) const { return Anchor("move", idx); }

private:
    Node* Anchor(std::string_view list, size_t idx) const;
};

}  // namespace game
