/*
 * Derives each range, fraction and point from Next, which advances the one 64-bit state, so the
 * order of calls decides what each caller gets.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {

Random& Random::Shared() {
    static Random shared(std::random_device{}());
    return shared;
}

// SplitMix64.
uint64_t Random::Next() {
    uint64_t bits = state_ += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened first, as the span between two ints can exceed int.
    const auto span = static_cast<uint64_t>(int64_t{max} - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
    return Lerp(min, max, Value());
}

float Random::Value() {
    constexpr float kLargest = (1 << 24) - 1;
    return static_cast<float>(Next() >> 40) / kLargest;
}

double Random::NextDouble() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

Vec2 Random::InsideUnitCircle() {
    // The root spreads points evenly by area: about a quarter of them fall within radius 0.5.
    const float radius = std::sqrt(Value());
    return Vec2::FromAngle(Range(0.0f, 360.0f)) * radius;
}

}  // namespace engine
