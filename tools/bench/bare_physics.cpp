#include "bench/bare_physics.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <stdexcept>

#include "engine/physics/collider_state.h"
#include "engine/physics/solver.h"
#include "engine/scene/time.h"

namespace bench {
namespace {

const engine::ColliderState& StateOf(const b2Fixture& fixture) {
    // The game's fixtures keep the address of their collider's state; Box2D has no const reader for it.
    const uintptr_t address = const_cast<b2Fixture&>(fixture).GetUserData().pointer;  // NOLINT
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return *reinterpret_cast<const engine::ColliderState*>(address);
}

// A bare fixture carries its layer's number in the low byte of its user data and the layers it meets above.
uintptr_t LayerData(const b2Fixture& fixture) {
    const engine::ColliderState& state = StateOf(fixture);
    return static_cast<uintptr_t>(state.layer.index()) | uintptr_t{state.layer.MeetsBits()} << 8;
}

// The game's rule: the first fixture's layer decides whether it meets the second's.
class LayerFilter : public b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const uintptr_t meets = a->GetUserData().pointer >> 8;
        return (meets >> (b->GetUserData().pointer & 0xff) & 1) != 0;
    }
};

// Mixes one more number into a fingerprint.
void Mix(uint64_t& print, uint64_t value) {
    print = (print ^ value) * 0x100000001b3;
}

void Mix(uint64_t& print, float value) {
    Mix(print, uint64_t{std::bit_cast<uint32_t>(value)});
}

// What sets the body's part in the simulation apart, but for where it is and how it moves: its kind, its
// mass, and its fixtures, each with its collider's run and its shape.
uint64_t Fingerprint(const b2Body& body) {
    uint64_t print = 0xcbf29ce484222325;
    Mix(print, uint64_t{static_cast<unsigned>(body.GetType())} << 1 | uint64_t{body.IsBullet()});
    Mix(print, body.GetMass());
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        Mix(print, uint64_t{StateOf(*fixture).run});
        const b2Shape& shape = *fixture->GetShape();
        Mix(print, shape.m_radius);
        if (shape.GetType() == b2Shape::e_polygon) {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            for (int i = 0; i < polygon.m_count; ++i) {
                Mix(print, polygon.m_vertices[i].x);
                Mix(print, polygon.m_vertices[i].y);
            }
        } else if (shape.GetType() == b2Shape::e_circle) {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            Mix(print, circle.m_p.x);
            Mix(print, circle.m_p.y);
        }
    }
    return print;
}

}  // namespace

size_t StepRecording::KeyHash::operator()(const Key& key) const {
    uint64_t print = key.fixtures;
    Mix(print, reinterpret_cast<uintptr_t>(key.body));
    return print;
}

StepRecording::StepRecording() {
    engine::Solver::WatchSteps([this](const b2World& world) {
        if (uncounted_) {
            RecordUncounted(world);
        } else {
            Record(world);
        }
    });
}

void StepRecording::RecordUncounted(const b2World& world) {
    Record(world);
}

StepRecording::~StepRecording() {
    Stop();
}

void StepRecording::Stop() {
    if (!std::exchange(recording_, false)) {
        return;
    }
    engine::Solver::WatchSteps(nullptr);
    // The pairs that touch after the last step recorded.
    if (!steps_.empty()) {
        touching_ += Touching(engine::Solver::Box2dWorld());
    }
}

int64_t StepRecording::Touching(const b2World& world) {
    int64_t touching = 0;
    for (const b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        touching += contact->IsTouching() ? 1 : 0;
    }
    return touching;
}

void StepRecording::Record(const b2World& world) {
    const auto at = static_cast<int64_t>(steps_.size());
    // Box2D found these in the step before, which was recorded.
    if (at > 0) {
        touching_ += Touching(world);
    }
    Step& step = steps_.emplace_back();
    step.continuous = world.GetContinuousPhysics();
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const auto [found, isNew] =
            live_.try_emplace({body, Fingerprint(*body)}, Live{static_cast<uint32_t>(bodies_.size()), at});
        found->second.seen = at;
        const uint32_t number = found->second.number;
        if (isNew) {
            step.come.push_back(number);
            Body& copy = bodies_.emplace_back();
            copy.definition.type = body->GetType();
            copy.definition.position = body->GetPosition();
            copy.definition.angle = body->GetAngle();
            copy.definition.linearVelocity = body->GetLinearVelocity();
            copy.definition.angularVelocity = body->GetAngularVelocity();
            copy.definition.linearDamping = body->GetLinearDamping();
            copy.definition.angularDamping = body->GetAngularDamping();
            copy.definition.fixedRotation = body->IsFixedRotation();
            copy.definition.bullet = body->IsBullet();
            copy.definition.enabled = body->IsEnabled();
            copy.definition.gravityScale = body->GetGravityScale();
            body->GetMassData(&copy.mass);
            for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
                Fixture& shape = copy.fixtures.emplace_back();
                const b2Shape& from = *fixture->GetShape();
                if (from.GetType() == b2Shape::e_circle) {
                    shape.shape = static_cast<const b2CircleShape&>(from);
                } else if (from.GetType() == b2Shape::e_polygon) {
                    shape.shape = static_cast<const b2PolygonShape&>(from);
                } else {
                    throw std::logic_error("the battle has a shape that the bare world cannot copy");
                }
                shape.definition.friction = fixture->GetFriction();
                shape.definition.restitution = fixture->GetRestitution();
                shape.definition.restitutionThreshold = fixture->GetRestitutionThreshold();
                shape.definition.density = fixture->GetDensity();
                shape.definition.isSensor = fixture->IsSensor();
                shape.definition.filter = fixture->GetFilterData();
                shape.definition.userData.pointer = LayerData(*fixture);
            }
            // Box2D lists fixtures newest first; the copy makes them in the order the game did.
            std::ranges::reverse(copy.fixtures);
        }
        if (body->GetType() != b2_staticBody) {
            step.motions.push_back({number, body->GetPosition(), body->GetAngle(), body->GetLinearVelocity(),
                                    body->GetAngularVelocity()});
        }
    }
    // Box2D lists bodies newest first; the bare world makes them in the order the game did.
    std::ranges::reverse(step.come);
    std::erase_if(live_, [&](const auto& entry) {
        if (entry.second.seen == at) {
            return false;
        }
        step.gone.push_back(entry.second.number);
        return true;
    });
    std::ranges::sort(step.gone);
}

BarePhysics::BarePhysics(const StepRecording& recording, bool countTouching)
    : recording_(recording), countTouching_(countTouching), filter_(std::make_unique<LayerFilter>()) {
    world_.SetContactFilter(filter_.get());
    world_.SetAllowSleeping(false);
    bodies_.resize(recording.bodies_.size());
}

BarePhysics::~BarePhysics() = default;

void BarePhysics::Frame() {
    if (finished()) {
        throw std::out_of_range("the bare world has played every frame of its recording");
    }
    const auto end = static_cast<int64_t>(recording_.frameEnds_.at(static_cast<size_t>(frame_++)));
    while (step_ < end) {
        Step();
    }
}

void BarePhysics::Step() {
    const StepRecording::Step& step = recording_.steps_.at(static_cast<size_t>(step_));
    for (const uint32_t number : step.gone) {
        world_.DestroyBody(std::exchange(bodies_.at(number), nullptr));
    }
    for (const uint32_t number : step.come) {
        const StepRecording::Body& copy = recording_.bodies_.at(number);
        b2Body* body = bodies_.at(number) = world_.CreateBody(&copy.definition);
        for (const StepRecording::Fixture& fixture : copy.fixtures) {
            b2FixtureDef definition = fixture.definition;
            definition.shape =
                std::visit([](const auto& shape) -> const b2Shape* { return &shape; }, fixture.shape);
            body->CreateFixture(&definition);
        }
        if (copy.definition.type == b2_dynamicBody) {
            body->SetMassData(&copy.mass);
        }
    }
    // A body sent where the battle's was: a small difference, left by a push that went otherwise here, is
    // made up in this step's velocity, as the game's steering makes it up towards its next point; a large one
    // is the game's putting the body somewhere else. The game places a body that turns every step.
    constexpr float kPutElsewhere = 0.5f;
    for (const StepRecording::Motion& motion : step.motions) {
        b2Body& body = *bodies_.at(motion.body);
        const b2Vec2 drift = motion.position - body.GetPosition();
        b2Vec2 velocity = motion.velocity;
        if (drift.LengthSquared() > kPutElsewhere * kPutElsewhere || !body.IsFixedRotation()) {
            body.SetTransform(motion.position, motion.angle);
        } else {
            velocity += (1 / engine::Time::kFixedDelta) * drift;
        }
        body.SetLinearVelocity(velocity);
        body.SetAngularVelocity(motion.angularVelocity);
    }
    world_.SetContinuousPhysics(step.continuous);
    const auto start = std::chrono::steady_clock::now();
    StepWorld();
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++step_;
    if (countTouching_) {
        touching_ += StepRecording::Touching(world_);
    }
}

void BarePhysics::StepWorld() {
    world_.Step(engine::Time::kFixedDelta, engine::Solver::kVelocityIterations,
                engine::Solver::kPositionIterations);
}

}  // namespace bench
