/*
 * Reports sign-ins to the publisher's host as a web form, and offers a review through a plain
 * link. Both read the settings at the time of the call, and an empty setting turns its part off.
 */
#include "services/publisher.h"

#include "engine/scene/timers.h"
#include "services/links.h"
#include "services/settings.h"

namespace services {
namespace {

constexpr std::chrono::seconds kUserCheckTimeout{10};

}  // namespace

void UserCheck::Send(const Form& fields) {
    if (settings_.userCheckHost.empty()) {
        return;
    }
    Form form{{"client_key", settings_.userCheckKey}};
    form.insert(form.end(), fields.begin(), fields.end());
    http_.Send({.url = "https://" + settings_.userCheckHost + "/hv/user/check",
                .headers = {"Content-Type: application/x-www-form-urlencoded"},
                .body = Encode(form),
                .timeout = kUserCheckTimeout},
               [](const auto&) {});
}

// Keeps the order of the fields: {a, 1} and {b, 2} become "a=1&b=2", and no fields give an empty
// text.
std::string UserCheck::Encode(const Form& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        text += (text.empty() ? "" : "&") + EscapeUrl(name) + "=" + EscapeUrl(value);
    }
    return text;
}

void LinkReviewPrompt::Request(const engine::Tracked* owner, std::function<void(bool ready)> done) {
    // Whether there is a page is settled now; only the answer waits for the next frame.
    engine::Timer::NextFrame(owner,
                             [done = std::move(done), ready = !settings_.reviewUrl.empty()] { done(ready); });
}

void LinkReviewPrompt::Launch() {
    links_.Open(settings_.reviewUrl);
}

}  // namespace services
