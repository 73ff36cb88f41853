/*
 * Keeps three clocks that stand still between frames, and a wall clock that is the device's until
 * SetWallClock makes it virtual. Advance, called first in World::Step, gives each clock its delta,
 * adds it to the clock's total and counts the frame. ShortenTo may then take back part of the
 * scaled step, and SetInFixedStep makes Delta report the physics step instead of the frame.
 */
#include "engine/scene/time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

namespace engine {
namespace {

struct ClockState {
    float delta = 0;
    double now = 0;
};

std::array<ClockState, 3> clocks;
int64_t frameCount = 0;
float timeScale = 1;
bool isSuspended = false;
bool inFixedStep = false;

std::atomic<bool> wallIsVirtual = false;
// The virtual wall clock, or else what has been skipped on top of the device's.
std::atomic<int64_t> wallMicroseconds = 0;

// The enumerators of Clock serve as indexes, so the size of `clocks` must match their number.
ClockState& StateOf(Clock clock) {
    return clocks[static_cast<size_t>(clock)];
}

}  // namespace

float Time::Delta(Clock clock) {
    return inFixedStep && clock == Clock::Scaled ? kFixedDelta : StateOf(clock).delta;
}

double Time::Now(Clock clock) {
    return StateOf(clock).now;
}

int64_t Time::FrameCount() {
    return frameCount;
}

float Time::scale() {
    return timeScale;
}

void Time::SetScale(float scale) {
    timeScale = std::max(scale, 0.0f);
}

void Time::SetSuspended(bool suspended) {
    isSuspended = suspended;
}

int64_t Time::WallMilliseconds() {
    using namespace std::chrono;
    const int64_t device = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return (wallIsVirtual ? 0 : device) + wallMicroseconds / 1000;
}

int64_t Time::SteadyMilliseconds() {
    timespec sinceBoot{};
    clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
    const int64_t device = sinceBoot.tv_sec * 1000 + sinceBoot.tv_nsec / 1'000'000;
    return (wallIsVirtual ? 0 : device) + wallMicroseconds / 1000;
}

void Time::SetWallClock(int64_t milliseconds) {
    wallMicroseconds = milliseconds * 1000;
    wallIsVirtual = true;
}

void Time::SkipWallClock(double seconds) {
    wallMicroseconds += std::llround(seconds * 1e6);
}

void Time::Advance(float seconds) {
    // After a stall the game goes on from where it stood rather than leaping ahead.
    constexpr float kLongestFrame = 1.0f / 3;
    // With a time scale of 2, a frame of 0.5 seconds moves Real by 0.5, Unscaled by 1/3 and Scaled
    // by 2/3.
    const float unscaled = isSuspended ? 0 : std::min(seconds, kLongestFrame);
    StateOf(Clock::Real).delta = seconds;
    StateOf(Clock::Unscaled).delta = unscaled;
    StateOf(Clock::Scaled).delta = unscaled * timeScale;
    for (ClockState& clock : clocks) {
        clock.now += clock.delta;
    }
    ++frameCount;
    if (wallIsVirtual) {
        SkipWallClock(seconds);
    }
}

void Time::ShortenTo(float seconds) {
    ClockState& scaled = StateOf(Clock::Scaled);
    if (scaled.delta > seconds) {
        // Advance has already added the whole delta to `now`, so the difference is taken back:
        // cutting 0.1 to 0.04 moves it back by 0.06.
        scaled.now -= scaled.delta - std::max(seconds, 0.0f);
        scaled.delta = std::max(seconds, 0.0f);
    }
}

void Time::SetInFixedStep(bool inside) {
    inFixedStep = inside;
}

}  // namespace engine
