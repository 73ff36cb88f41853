#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/scene/time.h"

namespace engine {

// A callback that runs later. It ends with its owner, but goes on while the owner is merely hidden. Dropping
// this value does not cancel it. A timer never fires in the frame that started it, and at most once a frame.
class Timer {
public:
    using Callback = std::function<void()>;

    static Timer After(const Tracked* owner, float seconds, Callback callback, Clock clock = Clock::Scaled);
    // First after one period.
    static Timer Every(const Tracked* owner, float period, Callback callback, Clock clock = Clock::Scaled);
    static Timer Every(const Tracked* owner, float delay, float period, Callback callback,
                       Clock clock = Clock::Scaled);
    static Timer NextFrame(const Tracked* owner, Callback callback);
    static Timer EveryFrame(const Tracked* owner, Callback callback);
    // A stepped routine: runs `step` at once and then every frame, until it returns false.
    static Timer Routine(const Tracked* owner, std::function<bool()> step);

    // Harmless on a timer that has ended or was never started.
    void Cancel();
    bool IsActive() const;

private:
    friend class World;
    struct State;

    static Timer Start(State state);
    static void RunDue();

    std::weak_ptr<State> state_;
};

}  // namespace engine
