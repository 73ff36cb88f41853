#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/shape.h"

class b2Fixture;

namespace engine {

// What the simulation knows of a collider.
struct ColliderState {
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

    void Start();
    void Stop();
    // Brings the shape up to date with the node.
    const Shape& CurrentShape();
    float bounce() const { return collider->bounce_; }

    static void BeginContact(ColliderState& a, ColliderState& b, const std::optional<Collision>& hit);
    static void EndContact(ColliderState& a, ColliderState& b);

    Collider* collider = nullptr;
    uint64_t creation = 0;
    // A new number each time it starts running, so that old contacts never carry over; 0 while it does not
    // run.
    uint32_t run = 0;
    Layer layer;
    // Whether it was a trigger when it started running; a change restarts it.
    bool isTrigger = false;
    Handle<Body> body;
    std::vector<Contact> contacts;

    Shape shape;
    Affine shapeTransform;
    bool shapeIsStale = true;
    // Counts the times the shape was worked out anew.
    uint32_t shapeChanges = 0;
    // The shape's points before the transform, so that a collider that has only moved need not outline itself
    // again.
    ShapePoints localPoints;
    // Marks the colliders that a sweep over the layer has already taken up.
    uint64_t sweepMark = 0;

    // A solid collider's part in the solver, and the shape (relative to its body) that was made for it.
    std::vector<b2Fixture*> fixtures;
    Shape fixtureShape;
};

}  // namespace engine
