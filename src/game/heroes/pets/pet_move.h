#pragma once

#include "engine/scene/timers.h"
#include "game/heroes/pets/pet.h"

namespace engine {
class NavAgent;
}

namespace game {

class Trigger2D;

// A pet that finds its own way round the towers instead of following the hero.
class WalkingPet : public Pet {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void LateTick() override;
    bool IsFollowingHero() const override { return false; }

protected:
    void WalkTo(Vec2 point);
    virtual void NavAgentOnOnDestinationReached() {}
    virtual void OnDestinationInvalid() { SetState(UnitState::Idle); }
    // Whether it has no more use for a way.
    virtual bool IsMovingEnd() const { return false; }

    Handle<NavAgent> _navAgent;
};

// Sets out for a random point of the field.
class Pet_Move : public WalkingPet {
public:
    void SetUnit(const UnitParams& parameters) override;

protected:
    void GoRand();

private:
    // Rests for a moment, and tries another point.
    void OnDestinationInvalid() override;

    Timer _disposable;
};

// Wanders for the whole battle.
class Pet_Move_Always : public Pet_Move {
    void NavAgentOnOnDestinationReached() override { GoRand(); }
};

// Walks to one point, and settles there. From then on it hops when the hero comes by.
class Pet_Move_Once : public Pet_Move {
public:
    void Load(const Element& element) override;
    void SetUnit(const UnitParams& parameters) override;

private:
    void NavAgentOnOnDestinationReached() override;
    bool IsMovingEnd() const override { return _isReached; }

    Handle<Trigger2D> _colliderWithHero;
    bool _isReached = false;
};

}  // namespace game
