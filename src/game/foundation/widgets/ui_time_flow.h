#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/timers.h"
#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"

namespace game {

// The countdown behind a "time left" label. It runs on real time, and stops when it is hidden.
class UiTimeFlow : public Component {
public:
    using Callback = std::function<void()>;

    // Takes a second off `left` in the next frame and then once a second, reporting what remains until
    // nothing does. `resumed` is called when the app comes back, for the caller to start again from the
    // server's time. Any action may be empty; all end with `owner`. With no time left nothing starts.
    void SetTimer(const Tracked* owner, TimeSpan left, std::function<void(TimeSpan)> secondPassed,
                  Callback resumed = {}, Callback finished = {});
    void Dispose();

    void OnHidden() override { Dispose(); }
    void OnPause(bool paused) override;

private:
    TimeSpan ts;
    Timer disposable;
    Callback onApplicationPaused;
};

}  // namespace game
