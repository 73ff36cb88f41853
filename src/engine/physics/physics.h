#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/layer.h"

namespace engine {

struct RayHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

// Questions about the running colliders, triggers included, as they stand right now. Overlaps come in the
// order in which the colliders were created; the collision matrix plays no part.
class Physics {
public:
    // The physics steps taken so far, and the time they took on the steady clock: the solver, reading its
    // contacts back, the triggers and the contact events.
    struct Cost {
        int64_t steps = 0;
        double seconds = 0;
    };
    static const Cost& StepCost();

    // The first collider at a point; null when there is none.
    static Collider* OverlapPoint(Vec2 point, LayerMask layers = {});
    static std::vector<Collider*> OverlapPointAll(Vec2 point, LayerMask layers = {});
    static std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, LayerMask layers = {});
    static std::vector<Collider*> OverlapBoxAll(Vec2 centre, Vec2 size, float degrees, LayerMask layers = {});
    // Nearest first. A collider that holds the origin is hit at distance 0.
    static std::vector<RayHit> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask layers = {});
    static std::optional<RayHit> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layers = {});

    // As a scene starts, with what was left of the last one gone: the solver's world starts afresh when no
    // body or solid collider is left in it (see Solver::StartAfresh).
    static void StartAfresh();

private:
    friend class World;

    static void Step();
    // `progress` is how far the game clock has gone from the last physics step to the next, 0 to 1.
    static void Interpolate(float progress);
};

}  // namespace engine
