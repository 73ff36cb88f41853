/*
 * Keeps the running timers in one shared list that World::Step works through once a frame by
 * RunDue. A Timer holds just a weak pointer to its state, so it notices by itself when the state
 * is gone. Cancel merely marks the state; RunDue erases it later.
 */
#include "engine/scene/timers.h"

#include "engine/core/log.h"

namespace engine {

struct Timer::State {
    Lifetime owner;
    // Returns whether the timer goes on.
    std::function<bool()> fire;
    // NextFrame, EveryFrame and Routine leave the clock, due time and period at these defaults, so
    // that startFrame alone holds back their first call.
    Clock clock = Clock::Real;
    double due = 0;
    double period = 0;
    int64_t startFrame = Time::FrameCount();
    bool ended = false;

    static inline std::vector<std::shared_ptr<State>> all;
};

namespace {

// Sixty frames of a sixtieth must make a second, whatever their rounding.
constexpr double kTolerance = 1e-5;

std::function<bool()> Returning(bool result, Timer::Callback callback) {
    return [result, callback = std::move(callback)] {
        callback();
        return result;
    };
}

}  // namespace

Timer Timer::Start(State state) {
    Timer timer;
    timer.state_ = State::all.emplace_back(std::make_shared<State>(std::move(state)));
    return timer;
}

Timer Timer::After(const Tracked* owner, float seconds, Callback callback, Clock clock) {
    return Start(
        {owner->lifetime(), Returning(false, std::move(callback)), clock, Time::Now(clock) + seconds});
}

Timer Timer::Every(const Tracked* owner, float period, Callback callback, Clock clock) {
    return Every(owner, period, period, std::move(callback), clock);
}

Timer Timer::Every(const Tracked* owner, float delay, float period, Callback callback, Clock clock) {
    return Start(
        {owner->lifetime(), Returning(true, std::move(callback)), clock, Time::Now(clock) + delay, period});
}

Timer Timer::NextFrame(const Tracked* owner, Callback callback) {
    return Start({owner->lifetime(), Returning(false, std::move(callback))});
}

Timer Timer::EveryFrame(const Tracked* owner, Callback callback) {
    return Start({owner->lifetime(), Returning(true, std::move(callback))});
}

Timer Timer::Routine(const Tracked* owner, std::function<bool()> step) {
    // When the first step already returns false, nothing is listed and the caller gets an inactive
    // Timer.
    return step() ? Start({owner->lifetime(), std::move(step)}) : Timer();
}

void Timer::Cancel() {
    if (const std::shared_ptr<State> state = state_.lock()) {
        state->ended = true;
    }
}

bool Timer::IsActive() const {
    const std::shared_ptr<State> state = state_.lock();
    return state && !state->ended && state->owner.IsAlive();
}

void Timer::RunDue() {
    // Callbacks may start timers, which lengthens the list. The count taken beforehand leaves
    // those out, and `state` stays valid because the list holds pointers.
    for (size_t i = 0, count = State::all.size(); i < count; ++i) {
        State& state = *State::all[i];
        const double now = Time::Now(state.clock);
        if (state.ended || !state.owner.IsAlive() || state.startFrame == Time::FrameCount() ||
            now + kTolerance < state.due) {
            continue;
        }
        // Periods that a long frame skipped are dropped rather than made up for.
        state.due = state.due + state.period > now ? state.due + state.period : now + state.period;
        // Stays false when the callback throws, which ends the timer.
        bool goesOn = false;
        Guarded("timer", [&] { goesOn = state.fire(); });
        // Keeps a Cancel made from within the callback.
        state.ended = state.ended || !goesOn;
    }
    std::erase_if(State::all, [](const auto& state) { return state->ended || !state->owner.IsAlive(); });
}

}  // namespace engine
