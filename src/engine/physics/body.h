#pragma once

#include <optional>

#include "engine/scene/component.h"

class b2Body;

namespace engine {

// Moves its node in the physics step, and draws it smoothly in between. A dynamic body is stopped and pushed
// by solid colliders; a kinematic one only pushes. Setting the node's position teleports it. There is no
// gravity. Triggers need no body. A body that stops running leaves the simulation and loses its speed.
class Body : public Component {
public:
    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;

    Vec2 position() const;
    // Heads for a point during the next physics step, unless something solid is in the way.
    void MovePosition(Vec2 target) { target_ = target; }

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    // Degrees per second.
    float angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(float degrees) { angularVelocity_ = degrees; }

    float mass() const { return mass_; }
    void SetMass(float mass);

private:
    friend class Solver;

    b2Body* body_ = nullptr;
    bool kinematic_ = false;
    bool rotates_ = false;
    bool fast_ = false;
    float mass_ = 1;
    float drag_ = 0;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    std::optional<Vec2> target_;
    // Where the last physics step found the node and where it left it.
    Vec2 before_;
    Vec2 after_;
    bool massChanged_ = true;
};

}  // namespace engine
