#pragma once

#include <cstdint>

namespace engine {

enum class Clock {
    Scaled,    // Game time: follows the time scale.
    Unscaled,  // Goes on while the game is paused.
    Real,      // Goes on even while the game is suspended.
};

// The one source of time. The frame loop advances it, so under the driver it is virtual.
class Time {
public:
    // The length of a physics step in game time.
    static constexpr float kFixedDelta = 0.02f;

    // The length of this frame; on the scaled clock, kFixedDelta during a physics step.
    static float Delta(Clock clock = Clock::Scaled);
    static float UnscaledDelta() { return Delta(Clock::Unscaled); }
    // Seconds since the start of the process.
    static double Now(Clock clock = Clock::Scaled);
    static int64_t FrameCount();

    static float scale();
    static void SetScale(float scale);
    // Stops the scaled and the unscaled clock, as behind a full-screen video.
    static void SetSuspended(bool suspended);

    // The device's date and time, in milliseconds since 1970 (UTC). Safe to call from any thread.
    static int64_t WallMilliseconds();
    // Milliseconds on a clock that the user cannot set and that runs on while the device sleeps. It is
    // virtual, and skips, together with the wall clock.
    static int64_t SteadyMilliseconds();
    // Makes the wall clock virtual: it starts here and moves only with the frames and SkipWallClock.
    static void SetWallClock(int64_t milliseconds);
    static void SkipWallClock(double seconds);

private:
    friend class World;

    static void Advance(float seconds);
    // Cuts the game time of the frame that has begun to at most this: the scaled clock slows while the frame
    // loop is behind.
    static void ShortenTo(float seconds);
    static void SetInFixedStep(bool inside);
};

}  // namespace engine
