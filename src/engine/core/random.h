#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// A small generator that gives the same numbers for a seed on every machine, which the standard
// distributions do not. Shared layouts, such as the daily dungeon's, depend on that.
class Random {
public:
    explicit Random(int64_t seed) : state_(static_cast<uint64_t>(seed)) {}

    // The game's own dice. Assign to it to replay a run.
    static Random& Shared();

    uint64_t Next();
    // From `min` up to but not including `max`; `min` when that range is empty.
    int Range(int min, int max);
    // Between the two ends, in either order, both included.
    float Range(float min, float max);
    // From 0 to 1, both included.
    float Value();
    // From 0 up to but not including 1.
    double NextDouble();
    Vec2 InsideUnitCircle();

private:
    uint64_t state_;
};

}  // namespace engine
