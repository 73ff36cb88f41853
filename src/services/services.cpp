/*
 * Builds the one set of services that the game runs on, and holds it between Start and Stop. The
 * options decide how its parts are made: the server's address picks the transport, and a scripted
 * run changes the pace and where links go.
 */
#include "services/services.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/device.h"
#include "services/backend/embedded_transport.h"
#include "services/backend/http_transport.h"

namespace services {
namespace {

using engine::Profile;

std::unique_ptr<Services> running;

// An explicit pace wins: scripted with WhenReady gives WhenReady, scripted alone gives NextFrame.
Pace PaceOf(const Services::Options& options) {
    return options.pace.value_or(options.scripted ? Pace::NextFrame : Pace::WhenReady);
}

std::unique_ptr<Transport> Connect(const Services::Options& options) {
    if (options.serverUrl.empty()) {
        return std::make_unique<EmbeddedTransport>(Profile::folder() / "backend.sqlite", PaceOf(options));
    }
    return std::make_unique<HttpTransport>(options.serverUrl, PaceOf(options));
}

std::unique_ptr<EventSink> EventsOf(std::string service) {
    return std::make_unique<EventFile>(Profile::folder() / "events.jsonl", std::move(service));
}

// The opener keeps a reference to the list, which therefore has to outlive it.
Links::Opener NoteIn(std::vector<std::string>& opened) {
    return [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
}

}  // namespace

void Services::Start(const Options& options) {
    // The old set goes first. Otherwise the new one would be built while the old still held its
    // transport, perhaps on the same database file.
    Stop();
    running = std::make_unique<Services>(options);
}

void Services::Stop() {
    running.reset();
}

Services& Services::Get() {
    if (!running) {
        engine::Fail("the services have not been started");
    }
    return *running;
}

// Members are built in the order the class declares them, not the order here: secrets has to come
// before push, and openedLinks before links.
Services::Services(const Options& options)
    : secrets(options.serverUrl),
      transport(Connect(options)),
      analytics(EventsOf("analytics")),
      attribution(EventsOf("attribution")),
      push(std::make_unique<LocalPushMessaging>(secrets)),
      links(options.scripted ? NoteIn(openedLinks) : Links::OpenOnDesktop),
      userCheck(settings, PaceOf(options)),
      review(std::make_unique<LinkReviewPrompt>(settings, links)),
      pace_(PaceOf(options)),
      usesServer_(!options.serverUrl.empty()),
      serverUrl_(options.serverUrl) {
    // The later file wins, so a value in the profile's folder overrides the one shipped with the
    // game. userCheck and review refer to these settings and see the values although they were
    // built earlier.
    settings.Overlay(engine::Resources::Root() / "data" / "settings.json");
    settings.Overlay(Profile::folder() / "settings.json");
    // The chat asks for new lines by itself while its bar is shown: no player asked for those.
    transport.LeaveUncounted("chat.read");
}

}  // namespace services
