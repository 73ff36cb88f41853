#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object_memory.h"
#include "engine/physics/body.h"
#include "engine/physics/shape.h"

class b2Body;
class b2Fixture;

namespace engine {

// What the simulation knows of a collider.
struct alignas(64) ColliderState {
    ENGINE_IN_OBJECT_MEMORY

    struct Contact {
        ColliderState* other;
        bool solid;
    };

    // The running colliders of each layer.
    static std::array<std::vector<ColliderState*>, Layer::kMaxCount>& Running();
    // Null when that run is over.
    static ColliderState* OfRun(uint32_t run);
    // Counts, for each layer, the colliders that have started or stopped running in it.
    static std::array<uint64_t, Layer::kMaxCount>& Changes();
    // The solid colliders running in each layer, so that the solver need not look through layers of
    // triggers alone.
    static std::array<uint32_t, Layer::kMaxCount>& Solids();

    void Start();
    void Stop();
    // Brings the shape up to date with the node.
    const Shape& CurrentShape();
    // Starts loading what CurrentShape reads, for a walk over many colliders that works on one while the
    // next few come in: first the state, a few colliders ahead, then its node, once the state is at hand.
    void PrefetchState() const {
        constexpr std::size_t kLine = 64;
        for (std::size_t offset = 0; offset < 4 * kLine; offset += kLine) {
            __builtin_prefetch(reinterpret_cast<const char*>(this) + offset);
        }
    }
    // Only the first line: the node, the body and whether the shape is stale.
    void PrefetchHead() const { __builtin_prefetch(this); }
    // What the solver's walk over the solid colliders reads of one that has only moved with its body.
    void PrefetchFixtures() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&fixtures);
        __builtin_prefetch(&fixturePlace.rotation);
    }
    // With whether the body is still there. `lines` of the node: two hold what working out its world
    // transform reads, the third also where it stands on its parent, which the solver's walk compares.
    void PrefetchNode(std::size_t lines = 2) const {
        constexpr std::size_t kLine = 64;
        for (std::size_t line = 0; node && line < lines; ++line) {
            __builtin_prefetch(reinterpret_cast<const char*>(node) + line * kLine);
        }
        // Of the body only whether it is still there.
        body.LoadAhead(0);
    }
    float bounce() const { return collider->bounce_; }

    static void BeginContact(ColliderState& a, ColliderState& b, const std::optional<Collision>& hit);
    static void EndContact(ColliderState& a, ColliderState& b);

    // What bringing the shape up to date reads comes first, which each physics step does for every running
    // collider: then the points before the transform, and the shape itself, a cache line each.
    // The collider's node, which stays the same; null until the shape is first asked for.
    const Node* node = nullptr;
    // Beside the node, as the sweep over a layer's circles that have only moved reads no more of the state.
    Handle<Body> body;
    Affine shapeTransform;
    bool shapeIsStale = true;
    // Whether it was a trigger when it started running; a change restarts it.
    bool isTrigger = false;
    // Counts the times the shape was worked out anew, and the times its outline was (the points before the
    // transform, and the radius): a shape that has only moved keeps its outline.
    uint32_t shapeChanges = 0;
    uint32_t outlineChanges = 0;
    // A new number each time it starts running, so that old contacts never carry over; 0 while it does not
    // run.
    uint32_t run = 0;
    Layer layer;
    Collider* collider = nullptr;
    // The shape's points before the transform, so that a collider that has only moved need not outline itself
    // again.
    ShapePoints localPoints;
    Shape shape;

    uint64_t creation = 0;
    // Marks the colliders that a sweep over the layer has already taken up.
    uint64_t sweepMark = 0;
    // Where a solid collider stands on what carries it, as far as its fixtures depend on that: a wall's
    // place in the world; for a collider on its body's node or on a child of it, how the body's node is
    // turned and scaled, and the child's own transform.
    struct Place {
        Vec2 xAxis;
        Vec2 yAxis;
        Vec2 origin;
        Vec2 position;
        Vec2 scale;
        float rotation = 0;
        bool operator==(const Place&) const = default;
    };
    // What the solver last found the fixtures right for: the body that carries them, the outline and the
    // place, if it knew it. The solver's walk over the solid colliders reads these with the fixtures, two
    // cache lines from the start of one, and no more of one that has only moved with its body.
    alignas(64) std::vector<b2Fixture*> fixtures;
    const b2Body* fixtureBody = nullptr;
    uint32_t fixtureOutline = 0;
    bool fixturePlaceKnown = false;
    Place fixturePlace;
    // And the shape (relative to its body) that the fixtures were made for.
    Shape fixtureShape;
    std::vector<Contact> contacts;
};

}  // namespace engine
