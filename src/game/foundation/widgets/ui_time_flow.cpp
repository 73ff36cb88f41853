#include "game/foundation/widgets/ui_time_flow.h"

namespace game {

REGISTER_COMPONENT(UiTimeFlow);

void UiTimeFlow::SetTimer(const Tracked* owner, TimeSpan left, std::function<void(TimeSpan)> secondPassed,
                          Callback resumed, Callback finished) {
    ts = left;
    onApplicationPaused = resumed ? Callback(Owned(owner, std::move(resumed))) : Callback();
    Dispose();
    if (ts <= TimeSpan::Zero()) {
        return;
    }
    const auto tick = [this, secondPassed = std::move(secondPassed), finished = std::move(finished)] {
        ts -= TimeSpan::FromSeconds(1);
        if (ts > TimeSpan::Zero()) {
            if (secondPassed) {
                secondPassed(ts);
            }
            return;
        }
        Dispose();
        if (finished) {
            finished();
        }
    };
    // Never at once: `finished` comes up to a second early, and callers start again from it with the rest.
    disposable = Timer::Every(this, 0, 1, Owned(owner, tick), Clock::Real);
}

void UiTimeFlow::Dispose() {
    disposable.Cancel();
}

void UiTimeFlow::OnPause(bool paused) {
    if (!paused && IsRunning() && onApplicationPaused) {
        // A copy, because it usually starts a new countdown.
        const Callback resumed = onApplicationPaused;
        resumed();
    }
}

}  // namespace game
