#include "engine/ui/scroll_axis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/math.h"

namespace engine {
namespace {

// Speeds are in design units per second; rates are how fast something decays, per second.
constexpr float kFrictionRate = 2.4f;
constexpr float kOvershootBrakeRate = 30;
constexpr float kSpringRate = 12;
constexpr float kVelocityFollowRate = 20;
constexpr float kRestSpeed = 8;
// Content that moves faster than this is stopped by a press, which then is no tap.
constexpr float kCatchSpeed = 200;
// The share of a finger's way that the content follows beyond its ends.
constexpr float kElasticity = 0.35f;

float Decay(float rate, float seconds) {
    return std::exp(-rate * seconds);
}

}  // namespace

float ScrollAxis::SetMax(float max, float offset, bool held) {
    if (std::exchange(max_, max) > max && !held) {
        return std::min(offset, max);
    }
    return offset;
}

void ScrollAxis::Grab(float offset) {
    velocity_ = 0;
    const float inside = std::clamp(offset, 0.0f, max_);
    pulled_ = lastPulled_ = inside + (offset - inside) / kElasticity;
}

float ScrollAxis::Pull(float travel) {
    pulled_ += travel;
    return Lerp(std::clamp(pulled_, 0.0f, max_), pulled_, kElasticity);
}

void ScrollAxis::Follow(float seconds) {
    const float speed = (pulled_ - std::exchange(lastPulled_, pulled_)) / seconds;
    velocity_ = Lerp(speed, velocity_, Decay(kVelocityFollowRate, seconds));
}

float ScrollAxis::Coast(float offset, float seconds) {
    const float inside = std::clamp(offset, 0.0f, max_);
    float excess = offset - inside;
    if (velocity_ == 0 && excess == 0) {
        return offset;
    }
    velocity_ *= Decay(excess != 0 ? kOvershootBrakeRate : kFrictionRate, seconds);
    velocity_ = std::abs(velocity_) < kRestSpeed ? 0 : velocity_;
    excess = std::abs(excess) < 0.5f ? 0 : excess * Decay(kSpringRate, seconds);
    return inside + excess + velocity_ * seconds;
}

void ScrollAxis::Stop(float offset) {
    velocity_ = 0;
    pulled_ = lastPulled_ = offset;
}

bool ScrollAxis::Catch() {
    return std::abs(std::exchange(velocity_, 0)) > kCatchSpeed;
}

}  // namespace engine
