/*
 * Ties a body to Solver while it is shown, and clears its motion when hidden, so that it starts
 * from rest the next time.
 */
#include "engine/physics/body.h"

#include "engine/physics/solver.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"

namespace engine {

REGISTER_COMPONENT(Body);

void Body::Load(const Element& element) {
    kinematic_ = element.Bool("kinematic");
    rotates_ = element.Bool("rotates");
    fast_ = element.Bool("fast");
    drag_ = element.Float("drag", 0);
    SetMass(element.Float("mass", 1));
}

void Body::OnShown() {
    Solver::Add(*this);
}

void Body::OnHidden() {
    Solver::Remove(*this);
    velocity_ = {};
    angularVelocity_ = 0;
    target_.reset();
    node()->SetDrawOffset({});
}

Vec2 Body::position() const {
    return node()->position();
}

void Body::SetMass(float mass) {
    // Keeps the mass above zero: a mass of 0 or -2 becomes 0.001.
    mass_ = std::max(mass, 0.001f);
    Solver::MassChanged(*this);
}

}  // namespace engine
