#include "engine/physics/solver.h"

#include <box2d/box2d.h>

#include <array>
#include <bit>
#include <unordered_map>
#include <unordered_set>

#include "engine/physics/collider_state.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

// Shapes that differ by less are the same but for rounding.
constexpr float kShapeTolerance = 0.005f;
// How far ahead the walk over the colliders starts loading their states and nodes.
constexpr size_t kStatesAhead = 6;
constexpr size_t kNodesAhead = 3;
// And over the bodies, first the body, then its node and its part in the solver.
constexpr size_t kBodiesAhead = 8;
constexpr size_t kBodyPartsAhead = 4;

b2Vec2 ToBox2d(Vec2 vector) {
    return {vector.x, vector.y};
}

Vec2 FromBox2d(b2Vec2 vector) {
    return {vector.x, vector.y};
}

// Whether two transforms are alike to the bit, zeros' signs included.
bool SameBits(const Affine& a, const Affine& b) {
    const auto bits = [](const Affine& transform) {
        return std::array{
            std::bit_cast<uint32_t>(transform.xAxis.x),  std::bit_cast<uint32_t>(transform.xAxis.y),
            std::bit_cast<uint32_t>(transform.yAxis.x),  std::bit_cast<uint32_t>(transform.yAxis.y),
            std::bit_cast<uint32_t>(transform.origin.x), std::bit_cast<uint32_t>(transform.origin.y)};
    };
    return bits(a) == bits(b);
}

ColliderState& StateOf(b2Fixture* fixture) {
    // Box2D keeps a fixture's user data as an integer, which holds the address of its collider's state.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return *reinterpret_cast<ColliderState*>(fixture->GetUserData().pointer);
}

class LayerFilter : public b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return StateOf(a).layer.Meets(StateOf(b).layer);
    }
};

uint64_t KeyOf(const b2Contact& contact) {
    // NOLINTBEGIN(cppcoreguidelines-pro-type-const-cast): Box2D has no const readers for fixtures.
    const uint32_t a = StateOf(const_cast<b2Contact&>(contact).GetFixtureA()).run;
    const uint32_t b = StateOf(const_cast<b2Contact&>(contact).GetFixtureB()).run;
    // NOLINTEND(cppcoreguidelines-pro-type-const-cast)
    return uint64_t{std::min(a, b)} << 32 | std::max(a, b);
}

// Follows which solid colliders touch as Box2D reports it, so that a step need not read every contact back.
// Two colliders touch while any contact between their fixtures does.
class Touches : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        const uint64_t key = KeyOf(*contact);
        keys_[contact] = key;
        Pair& pair = pairs_[key];
        if (pair.contacts++ == 0) {
            changed_.push_back(key);
        }
        pair.contact = contact;
    }

    // Also while a fixture is destroyed, when its collider may have stopped running already.
    void EndContact(b2Contact* contact) override {
        const auto found = keys_.find(contact);
        if (found == keys_.end()) {
            return;
        }
        const uint64_t key = found->second;
        keys_.erase(found);
        const auto pair = pairs_.find(key);
        if (--pair->second.contacts == 0) {
            pairs_.erase(pair);
            changed_.push_back(key);
        } else if (pair->second.contact == contact) {
            pair->second.contact = OtherContact(*contact, key);
        }
    }

    // The touches that have begun or ended since the last call, in the order of their keys.
    void TakeChanges(std::vector<ColliderTouch>& begun, std::vector<ColliderTouch>& ended) {
        std::ranges::sort(changed_);
        changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
        for (const uint64_t key : changed_) {
            const auto pair = pairs_.find(key);
            const bool touching = pair != pairs_.end();
            if (touching == told_.contains(key)) {
                continue;
            }
            ColliderTouch touch = ColliderTouch::OfKey(key, true);
            if (touching) {
                told_.insert(key);
                touch.contact = pair->second.contact;
                begun.push_back(touch);
            } else {
                told_.erase(key);
                ended.push_back(touch);
            }
        }
        changed_.clear();
    }

private:
    struct Pair {
        int contacts = 0;
        // One of those contacts, for the point where they touch.
        b2Contact* contact = nullptr;
    };

    // Another touching contact of the same two colliders, whose fixtures share the bodies of this one.
    b2Contact* OtherContact(const b2Contact& ending, uint64_t key) const {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): Box2D has no const readers for fixtures.
        for (b2ContactEdge* edge = const_cast<b2Contact&>(ending).GetFixtureA()->GetBody()->GetContactList();
             edge; edge = edge->next) {
            const auto found = keys_.find(edge->contact);
            if (edge->contact != &ending && found != keys_.end() && found->second == key) {
                return edge->contact;
            }
        }
        return nullptr;
    }

    std::unordered_map<const b2Contact*, uint64_t> keys_;
    std::unordered_map<uint64_t, Pair> pairs_;
    // The touches as the last changes told them.
    std::unordered_set<uint64_t> told_;
    std::vector<uint64_t> changed_;
};

struct Simulation {
    Simulation() {
        const b2BodyDef definition;
        walls = world.CreateBody(&definition);
        world.SetContactFilter(&filter);
        world.SetContactListener(&touches);
        world.SetAllowSleeping(false);
    }

    LayerFilter filter;
    Touches touches;
    b2World world{{0, 0}};
    // Carries every solid collider that has no body.
    b2Body* walls;
    std::vector<Body*> bodies;
    // Those of the bodies whose mass is to be set again, so that a step need not look at every body for it.
    std::vector<Body*> massChanged;
    std::function<void(const b2World&)> watch;
};

// Never destroyed at the end: nodes may outlive static destructors.
Simulation*& Current() {
    static auto* simulation = new Simulation;
    return simulation;
}

Simulation& TheSimulation() {
    return *Current();
}

// Null where the collider's node is below a child of its body's node.
std::optional<ColliderState::Place> PlaceOf(const ColliderState& collider, const Body* owner) {
    if (!collider.node) {
        return std::nullopt;
    }
    if (!owner) {
        const Affine& transform = collider.node->WorldTransform();
        return ColliderState::Place{transform.xAxis, transform.yAxis, transform.origin};
    }
    const Node* carrier = owner->node();
    const Affine& transform = carrier->WorldTransform();
    if (collider.node == carrier) {
        return ColliderState::Place{transform.xAxis, transform.yAxis};
    }
    if (collider.node->parent() == carrier) {
        const Node& child = *collider.node;
        return ColliderState::Place{transform.xAxis,       transform.yAxis,    child.origin(),
                                    child.localPosition(), child.localScale(), child.localRotation()};
    }
    return std::nullopt;
}

void AddFixtures(ColliderState& collider, b2Body& body) {
    const auto add = [&](const b2Shape& shape) {
        b2FixtureDef definition;
        definition.shape = &shape;
        definition.friction = 0;
        definition.restitution = collider.bounce();
        definition.restitutionThreshold = 0;
        definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
        collider.fixtures.push_back(body.CreateFixture(&definition));
    };
    const auto addBox = [&](Vec2 centre, Vec2 along, float height) {
        b2PolygonShape box;
        box.SetAsBox(std::max(along.Length() / 2, b2_linearSlop), std::max(height / 2, b2_linearSlop),
                     ToBox2d(centre), along.Angle() * kDegToRad);
        add(box);
    };
    const Shape& shape = collider.fixtureShape;
    const ShapePoints& points = shape.points;
    if (shape.isLine) {
        for (size_t i = 1; i < points.size(); ++i) {
            addBox((points[i - 1] + points[i]) / 2, points[i] - points[i - 1], shape.radius * 2);
        }
    } else if (points.size() == 1) {
        b2CircleShape circle;
        circle.m_p = ToBox2d(points.front());
        circle.m_radius = std::max(shape.radius, b2_linearSlop);
        add(circle);
    } else {
        addBox((points[0] + points[2]) / 2, points[1] - points[0], Distance(points[1], points[2]));
    }
}

}  // namespace

void Solver::Add(Body& body) {
    b2BodyDef definition;
    definition.type = body.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    definition.fixedRotation = !body.rotates_;
    definition.bullet = body.fast_;
    definition.linearDamping = body.drag_;
    body.before_ = body.after_ = body.position();
    definition.position = ToBox2d(body.after_);
    body.body_ = TheSimulation().world.CreateBody(&definition);
    body.massChanged_ = true;
    TheSimulation().bodies.push_back(&body);
    TheSimulation().massChanged.push_back(&body);
}

void Solver::Remove(Body& body) {
    for (b2Fixture* fixture = body.body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        StateOf(fixture).fixtures.clear();
    }
    TheSimulation().world.DestroyBody(std::exchange(body.body_, nullptr));
    std::erase(TheSimulation().bodies, &body);
    std::erase(TheSimulation().massChanged, &body);
}

void Solver::RemoveFixtures(ColliderState& collider) {
    for (b2Fixture* fixture : collider.fixtures) {
        fixture->GetBody()->DestroyFixture(fixture);
    }
    if (!collider.fixtures.empty() && collider.body) {
        MassChanged(*collider.body);  // Box2D has just worked it out anew.
    }
    collider.fixtures.clear();
}

void Solver::MassChanged(Body& body) {
    if (!std::exchange(body.massChanged_, true) && body.body_) {
        TheSimulation().massChanged.push_back(&body);
    }
}

void Solver::SyncFixtures(ColliderState& collider) {
    const Body* owner = collider.body.Get();
    b2Body* body = owner ? owner->body_ : TheSimulation().walls;
    if (!body) {
        return;
    }
    // Fixtures that were right stay right while their collider keeps its outline and its place on what
    // carries it: a wall's while it stands where it stood, a body's collider's while it only moves with the
    // body (the solver's place for a body is its node's, but for rounding). Most colliders of a step are so.
    const std::optional<ColliderState::Place> place = PlaceOf(collider, owner);
    if (!collider.fixtures.empty() && !collider.shapeIsStale && collider.fixtureBody == body &&
        collider.fixtureOutline == collider.outlineChanges && collider.fixturePlaceKnown &&
        place == collider.fixturePlace) {
        return;
    }
    const Shape& shape = collider.CurrentShape();
    collider.fixtureBody = body;
    collider.fixtureOutline = collider.outlineChanges;
    collider.fixturePlaceKnown = place.has_value();
    collider.fixturePlace = place.value_or(ColliderState::Place{});
    const auto toBody = [body](Vec2 point) { return FromBox2d(body->GetLocalPoint(ToBox2d(point))); };
    const auto isSame = [&](Vec2 point, Vec2 made) {
        return SqrDistance(toBody(point), made) < kShapeTolerance * kShapeTolerance;
    };
    if (!collider.fixtures.empty() &&
        std::abs(shape.radius - collider.fixtureShape.radius) < kShapeTolerance &&
        std::ranges::equal(shape.points, collider.fixtureShape.points, isSame)) {
        return;
    }
    RemoveFixtures(collider);
    collider.fixtureShape = shape;
    std::ranges::transform(shape.points, collider.fixtureShape.points.begin(), toBody);
    AddFixtures(collider, *body);
}

void Solver::PrefetchAhead(const std::vector<Body*>& bodies, size_t at) {
    constexpr size_t kLine = 64;
    const auto prefetch = [](const void* address, size_t bytes) {
        for (size_t offset = 0; offset < bytes; offset += kLine) {
            __builtin_prefetch(static_cast<const char*>(address) + offset);
        }
    };
    if (at + kBodiesAhead < bodies.size()) {
        prefetch(bodies[at + kBodiesAhead], sizeof(Body));
    }
    if (at + kBodyPartsAhead < bodies.size()) {
        const Body& body = *bodies[at + kBodyPartsAhead];
        // Pushing and pulling work out the node's world transform and set where it stands, on its first three
        // lines, which the draw's workers wrote last: they are asked for ready to be written.
        for (size_t offset = 0; offset < 3 * kLine; offset += kLine) {
            LoadToWrite(reinterpret_cast<const char*>(body.node()) + offset);
        }
        prefetch(body.body_, sizeof(b2Body));
    }
}

void Solver::Push(Body& body) {
    body.before_ = body.position();
    if (body.before_ != body.after_ || body.rotates_) {
        body.body_->SetTransform(ToBox2d(body.before_),
                                 body.rotates_ ? body.node()->rotation() * kDegToRad : 0);
    }
    body.body_->SetLinearVelocity(
        ToBox2d(body.target_ ? (*body.target_ - body.before_) / Time::kFixedDelta : body.velocity_));
    body.body_->SetAngularVelocity(body.rotates_ ? body.angularVelocity_ * kDegToRad : 0);
}

void Solver::Pull(Body& body) {
    // A body that is steered or at rest is only nudged by others: it keeps no speed from them.
    if (!std::exchange(body.target_, std::nullopt) && body.velocity_ != Vec2{}) {
        body.velocity_ = FromBox2d(body.body_->GetLinearVelocity());
    }
    if (const Vec2 position = FromBox2d(body.body_->GetPosition()); position != body.before_) {
        // As Node::SetPosition places it, with the inverse of the parent's transform kept for the next body:
        // a crowd's bodies mostly share their parent.
        struct Inverted {
            const Node* node = nullptr;
            Affine transform;
            Affine inverse;
        };
        static Inverted parent;
        Node& node = *body.node();
        const Affine& transform = node.parent()->WorldTransform();
        // Alike to the bit, so that even the signs of zeros come out as they would.
        if (parent.node != node.parent() || !SameBits(parent.transform, transform)) {
            parent = {node.parent(), transform, transform.Inverse()};
        }
        node.SetLocalPosition(parent.inverse * position - node.origin());
    }
    if (body.rotates_) {
        body.node()->SetRotation(body.body_->GetAngle() * kRadToDeg);
    }
    body.after_ = body.position();
}

void Solver::Step(std::vector<ColliderTouch>& begun, std::vector<ColliderTouch>& ended) {
    Simulation& simulation = TheSimulation();
    bool anyFast = false;
    const std::vector<Body*>& bodies = simulation.bodies;
    for (size_t i = 0; i < bodies.size(); ++i) {
        PrefetchAhead(bodies, i);
        Push(*bodies[i]);
        // A speed whose square is no more than the limit's is no more than the limit: the root is asked for
        // only where it decides.
        const b2Vec2 speed = bodies[i]->body_->GetLinearVelocity();
        anyFast = anyFast || bodies[i]->fast_ ||
                  (speed.LengthSquared() > kTunnellingSpeed * kTunnellingSpeed &&
                   speed.Length() > kTunnellingSpeed);
    }
    for (int index = 0; index < Layer::kMaxCount; ++index) {
        const std::vector<ColliderState*>& layer = ColliderState::Running()[index];
        // A layer's colliders all meet the same layers.
        if (ColliderState::Solids()[index] == 0 || layer.front()->layer.MeetsBits() == 0) {
            continue;
        }
        for (size_t i = 0; i < layer.size(); ++i) {
            if (i + kStatesAhead < layer.size()) {
                layer[i + kStatesAhead]->PrefetchFixtures();
            }
            if (i + kNodesAhead < layer.size()) {
                layer[i + kNodesAhead]->PrefetchNode(3);
            }
            if (!layer[i]->isTrigger) {
                SyncFixtures(*layer[i]);
            }
        }
    }
    // Each body's mass stands on its own: the order in which they are set does not matter.
    for (Body* body : simulation.massChanged) {
        body->massChanged_ = false;
        const b2MassData mass{body->mass_, {0, 0}, 0};
        body->body_->SetMassData(&mass);
    }
    simulation.massChanged.clear();
    simulation.world.SetContinuousPhysics(anyFast);
    if (simulation.watch) {
        simulation.watch(simulation.world);
    }
    simulation.world.Step(Time::kFixedDelta, kVelocityIterations, kPositionIterations);
    for (size_t i = 0; i < bodies.size(); ++i) {
        PrefetchAhead(bodies, i);
        Pull(*bodies[i]);
    }
    simulation.touches.TakeChanges(begun, ended);
}

void Solver::FindPoint(ColliderTouch& touch) {
    b2WorldManifold manifold;
    touch.contact->GetWorldManifold(&manifold);
    const uint32_t a = StateOf(touch.contact->GetFixtureA()).run;
    const uint32_t b = StateOf(touch.contact->GetFixtureB()).run;
    touch.point = FromBox2d(manifold.points[0]);
    touch.normal = FromBox2d(a < b ? -manifold.normal : manifold.normal);
    touch.contact = nullptr;
}

bool Solver::StartAfresh() {
    Simulation*& simulation = Current();
    if (!simulation->bodies.empty() || simulation->walls->GetFixtureList()) {
        return false;
    }
    auto watch = std::move(simulation->watch);
    delete simulation;
    simulation = new Simulation;
    simulation->watch = std::move(watch);
    return true;
}

const b2World& Solver::Box2dWorld() {
    return TheSimulation().world;
}

void Solver::WatchSteps(std::function<void(const b2World&)> watch) {
    TheSimulation().watch = std::move(watch);
}

void Solver::Interpolate(float progress) {
    for (const Body* body : TheSimulation().bodies) {
        const bool teleported = body->position() != body->after_;
        body->node()->SetDrawOffset(teleported ? Vec2{} : (body->before_ - body->after_) * (1 - progress));
    }
}

}  // namespace engine
