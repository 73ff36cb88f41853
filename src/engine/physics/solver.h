#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

class b2Contact;
class b2World;

namespace engine {

class Body;
struct ColliderState;

// Two colliders that touch, by their runs.
struct ColliderTouch {
    uint32_t first = 0;  // The earlier run.
    uint32_t second = 0;
    bool solid = false;
    Vec2 point;
    Vec2 normal;  // Towards the first.
    // A solid touch's contact in the solver, until FindPoint has worked out the point and the normal.
    b2Contact* contact = nullptr;

    uint64_t Key() const { return uint64_t{first} << 32 | second; }
    static ColliderTouch OfKey(uint64_t key, bool solid) {
        return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key), solid};
    }
};

// Bodies and solid colliders, simulated by Box2D. Triggers and queries do not come here: they must also work
// between motionless things and at once, which a solver does not offer.
class Solver {
public:
    // Anything slower cannot pass through a wall in one step, and the search for times of impact is costly:
    // it runs only in the steps where something is faster.
    static constexpr float kTunnellingSpeed = 10;
    static constexpr int kVelocityIterations = 4;
    static constexpr int kPositionIterations = 2;

    static void Add(Body& body);
    static void Remove(Body& body);
    static void RemoveFixtures(ColliderState& collider);
    // The body's mass is to be set again before the next step.
    static void MassChanged(Body& body);

    // Moves the bodies by one step, and adds the solid colliders that have begun to touch since the last step
    // and those that have ended, each in the order of their keys; those that begin without their points.
    static void Step(std::vector<ColliderTouch>& begun, std::vector<ColliderTouch>& ended);
    // The point and normal of a solid touch from the last step, before anything else changes the world.
    static void FindPoint(ColliderTouch& touch);
    static void Interpolate(float progress);

    // A world that has held bodies gives the next ones their places in its tree from what the earlier ones
    // left, and those places decide the order of the contacts, so how the bodies push one another: two
    // players of one battle must each start it from the same world whatever they did before. Makes a new one
    // when nothing is left in this one, and says whether it did.
    static bool StartAfresh();

    // The simulation itself, for measuring it against a bare one.
    static const b2World& Box2dWorld();
    // Sees the simulation just before each of its steps, once every body's motion and the continuous
    // collision are set for it: for a measuring tool to record what the game asks of Box2D. The game sets
    // none, and then a step only tests for it.
    static void WatchSteps(std::function<void(const b2World&)> watch);

private:
    static void SyncFixtures(ColliderState& collider);
    // Starts loading what the walks over the bodies read of those a few after `at`.
    static void PrefetchAhead(const std::vector<Body*>& bodies, size_t at);
    static void Push(Body& body);
    static void Pull(Body& body);
};

}  // namespace engine
