#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace bench {

// A world of Box2D alone, built like the battle's at one moment: the same bodies of the same kinds, masses,
// damping and bullet flags, the same shapes, the same layers meeting as the game's collision matrix lets
// them, and walls in the same places. It steps as the battle does, with continuous collision only in the
// steps where something moves fast enough to need it and as many steps a frame. What the game works out
// (routes, targets, damage) it leaves out: each moving body walks straight to the crystal at the speed it
// had, and one that arrives starts again at a gate, as the heavy battle's monsters do.
class BarePhysics {
public:
    // Copies the running simulation; `gate` gives a point where a new monster comes in.
    BarePhysics(std::function<engine::Vec2()> gate);
    ~BarePhysics();
    BarePhysics(const BarePhysics&) = delete;
    BarePhysics& operator=(const BarePhysics&) = delete;

    int bodies() const { return static_cast<int>(walkers_.size() + others_); }

    // One frame: the walkers steered, then the steps that are due; `stepsPerFrame` may be a fraction.
    void Frame(double stepsPerFrame);
    // The last frames' time in b2World::Step alone, and the steps it took.
    double stepSeconds() const { return stepSeconds_; }
    int64_t steps() const { return steps_; }

private:
    struct Walker {
        b2Body* body;
        float speed;
    };

    void Step();
    // Apart, so that a profiler can tell Box2D's step from the steering.
    [[gnu::noinline]] void StepWorld();

    std::function<engine::Vec2()> gate_;
    std::unique_ptr<b2ContactFilter> filter_;
    b2World world_{{0, 0}};
    std::vector<Walker> walkers_;
    int others_ = 0;
    double due_ = 0;
    double stepSeconds_ = 0;
    int64_t steps_ = 0;
};

}  // namespace bench
