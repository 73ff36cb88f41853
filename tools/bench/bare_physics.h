#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

namespace bench {

// What the battle asks of Box2D in a run of its frames: each step, the bodies there are, with their kinds,
// masses, damping, bullet flags and shapes as they come and go, where each is and the velocity that the
// game's steering gave it, and whether the step searches for times of impact. And how many pairs of
// fixtures touch a step, on average.
class StepRecording {
public:
    // Records the steps from now until the recording is destroyed or Stop is called.
    StepRecording();
    ~StepRecording();
    StepRecording(const StepRecording&) = delete;
    StepRecording& operator=(const StepRecording&) = delete;

    // Marks the end of a frame of the game; the steps since the last mark were that frame's.
    void EndFrame() { frameEnds_.push_back(steps_.size()); }
    // From now on, records in RecordUncounted, whose instructions callgrind leaves out of the frames it
    // counts when told to toggle its collection there.
    void SetUncounted(bool uncounted) { uncounted_ = uncounted; }
    void Stop();

    int frames() const { return static_cast<int>(frameEnds_.size()); }
    int64_t steps() const { return static_cast<int64_t>(steps_.size()); }
    double touchingPerStep() const { return static_cast<double>(touching_) / static_cast<double>(steps()); }

private:
    friend class BarePhysics;

    struct Fixture {
        std::variant<b2CircleShape, b2PolygonShape> shape;
        b2FixtureDef definition;
    };
    // A body as it was when the battle's world first had it.
    struct Body {
        b2BodyDef definition;
        std::vector<Fixture> fixtures;
        b2MassData mass{};
    };
    struct Motion {
        uint32_t body;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float angularVelocity;
    };
    struct Step {
        // By their numbers in `bodies_`.
        std::vector<uint32_t> gone;
        std::vector<uint32_t> come;
        std::vector<Motion> motions;
        bool continuous = false;
    };
    // A body of the battle's world, told apart from one that Box2D later makes at the same address, and from
    // itself once its fixtures change.
    struct Key {
        const b2Body* body;
        uint64_t fixtures;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Live {
        uint32_t number;
        int64_t seen;
    };

    void Record(const b2World& world);
    // The same, in a function whose instructions a count can leave out by its name.
    [[gnu::noinline]] void RecordUncounted(const b2World& world);
    static int64_t Touching(const b2World& world);

    std::vector<Body> bodies_;
    std::vector<Step> steps_;
    std::vector<size_t> frameEnds_;
    std::unordered_map<Key, Live, KeyHash> live_;
    int64_t touching_ = 0;
    bool recording_ = true;
    bool uncounted_ = false;
};

// A world of Box2D alone that does what the battle asked of its own in a recording, step for step and frame
// for frame: it makes and destroys the same bodies, with the same shapes and layers meeting as the game's
// collision matrix lets them, and sends each body, each step, where the battle's was sent, with the velocity
// that the steering gave it, so that the monsters crowd along their routes as they did there. Nothing of the
// game runs in it.
class BarePhysics {
public:
    // `countTouching` counts the touching pairs after each step, which costs time of its own.
    BarePhysics(const StepRecording& recording, bool countTouching);
    ~BarePhysics();
    BarePhysics(const BarePhysics&) = delete;
    BarePhysics& operator=(const BarePhysics&) = delete;

    // The bodies after the last frame.
    int bodies() const { return world_.GetBodyCount(); }

    // The next frame of the recording: the bodies steered, then the steps that the battle took in it.
    void Frame();
    bool finished() const { return frame_ == recording_.frames(); }
    // The time in b2World::Step alone so far, the steps it took, and the touching pairs they had when
    // counted.
    double stepSeconds() const { return stepSeconds_; }
    int64_t steps() const { return step_; }
    double touchingPerStep() const { return static_cast<double>(touching_) / static_cast<double>(step_); }

private:
    void Step();
    // Apart, so that a profiler can tell Box2D's step from the steering.
    [[gnu::noinline]] void StepWorld();

    const StepRecording& recording_;
    bool countTouching_;
    std::unique_ptr<b2ContactFilter> filter_;
    b2World world_{{0, 0}};
    // By the recording's numbers; null where that body is not (or no longer) in the world.
    std::vector<b2Body*> bodies_;
    int frame_ = 0;
    int64_t step_ = 0;
    double stepSeconds_ = 0;
    int64_t touching_ = 0;
};

}  // namespace bench
