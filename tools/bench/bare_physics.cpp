#include "bench/bare_physics.h"

#include <chrono>

#include "engine/physics/collider_state.h"
#include "engine/physics/solver.h"
#include "engine/scene/time.h"

namespace bench {
namespace {

// A bare fixture carries its layer's number in the low byte of its user data and the layers it meets above.
uintptr_t LayerData(const b2Fixture& fixture) {
    // The game's fixtures keep the address of their collider's state; Box2D has no const reader for it.
    const uintptr_t address = const_cast<b2Fixture&>(fixture).GetUserData().pointer;  // NOLINT
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto& state = *reinterpret_cast<const engine::ColliderState*>(address);
    return static_cast<uintptr_t>(state.layer.index()) | uintptr_t{state.layer.MeetsBits()} << 8;
}

// The game's rule: the first fixture's layer decides whether it meets the second's.
class LayerFilter : public b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const uintptr_t meets = a->GetUserData().pointer >> 8;
        return (meets >> (b->GetUserData().pointer & 0xff) & 1) != 0;
    }
};

// The crystal is at the middle of the field; the heavy battle renews monsters within this of it.
constexpr float kArrived = 2;

}  // namespace

BarePhysics::BarePhysics(std::function<engine::Vec2()> gate)
    : gate_(std::move(gate)), filter_(std::make_unique<LayerFilter>()) {
    world_.SetContactFilter(filter_.get());
    world_.SetAllowSleeping(false);
    const b2World& game = engine::Solver::Box2dWorld();
    for (const b2Body* body = game.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef definition;
        definition.type = body->GetType();
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearVelocity = body->GetLinearVelocity();
        definition.fixedRotation = body->IsFixedRotation();
        definition.bullet = body->IsBullet();
        definition.linearDamping = body->GetLinearDamping();
        b2Body* copy = world_.CreateBody(&definition);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef shape;
            shape.shape = fixture->GetShape();
            shape.friction = fixture->GetFriction();
            shape.restitution = fixture->GetRestitution();
            shape.restitutionThreshold = fixture->GetRestitutionThreshold();
            shape.isSensor = fixture->IsSensor();
            shape.filter = fixture->GetFilterData();
            shape.userData.pointer = LayerData(*fixture);
            copy->CreateFixture(&shape);
        }
        if (body->GetType() == b2_dynamicBody) {
            b2MassData mass;
            body->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        const float speed = body->GetLinearVelocity().Length();
        if (body->GetType() == b2_dynamicBody && speed > 0) {
            walkers_.push_back({copy, speed});
        } else {
            ++others_;
        }
    }
}

BarePhysics::~BarePhysics() = default;

void BarePhysics::Frame(double stepsPerFrame) {
    due_ += stepsPerFrame;
    while (due_ >= 1) {
        due_ -= 1;
        Step();
    }
}

void BarePhysics::Step() {
    bool anyFast = false;
    for (const Walker& walker : walkers_) {
        b2Vec2 at = walker.body->GetPosition();
        if (at.Length() < kArrived) {
            const engine::Vec2 gate = gate_();
            at = {gate.x, gate.y};
            walker.body->SetTransform(at, 0);
        }
        const float distance = at.Length();
        walker.body->SetLinearVelocity({-at.x / distance * walker.speed, -at.y / distance * walker.speed});
        anyFast = anyFast || walker.body->IsBullet() || walker.speed > engine::Solver::kTunnellingSpeed;
    }
    world_.SetContinuousPhysics(anyFast);
    const auto start = std::chrono::steady_clock::now();
    StepWorld();
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++steps_;
}

void BarePhysics::StepWorld() {
    world_.Step(engine::Time::kFixedDelta, engine::Solver::kVelocityIterations,
                engine::Solver::kPositionIterations);
}

}  // namespace bench
