/*
 * Answers for push notifications from the device alone: it checks that the profile folder can be
 * written to, and hands out a token kept among the device's secrets.
 */
#include "services/push_messaging.h"

#include <unistd.h>

#include "engine/platform/device.h"
#include "engine/scene/timers.h"
#include "services/device_secrets.h"

namespace services {

void LocalPushMessaging::CheckDependencies(const engine::Tracked* owner, OnChecked done) {
    engine::Timer::NextFrame(owner, [done = std::move(done)] {
        const bool canKeepToken = access(engine::Profile::folder().c_str(), W_OK) == 0;
        done(canKeepToken ? std::nullopt : std::optional<std::string>("the profile folder is read-only"));
    });
}

void LocalPushMessaging::RequestToken(const engine::Tracked* owner, OnToken done) {
    // The token is read or created during the call, so the delayed answer no longer needs
    // secrets_.
    engine::Timer::NextFrame(
        owner, [done = std::move(done), token = secrets_.ReadOrCreate("PushToken")] { done(token); });
}

}  // namespace services
