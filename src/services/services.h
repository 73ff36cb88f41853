#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/backend_client.h"
#include "services/backend/faulty_transport.h"
#include "services/device_secrets.h"
#include "services/event_sink.h"
#include "services/identity_provider.h"
#include "services/links.h"
#include "services/publisher.h"
#include "services/push_messaging.h"
#include "services/settings.h"

namespace services {

// The world outside the game, for the current profile. Another provider of any part is plugged in here.
class Services {
public:
    struct Options {
        // Empty for the backend inside the game's own process.
        std::string serverUrl;
        // For the driver and tests: answers come in the next frame, and links are noted instead of opened.
        bool scripted = false;
        // When answers come in, if not as `scripted` says: a measure of play runs scripted at play's pace.
        std::optional<Pace> pace;
    };

    // Replaces the running services, and with them the session. Choose the profile first.
    static void Start(const Options& options);
    static void Stop();
    // Throws unless they have been started.
    static Services& Get();

    explicit Services(const Options& options);

    // When the answers of work done on other threads come in.
    Pace pace() const { return pace_; }
    // Whether playing needs a network at all.
    bool UsesServer() const { return usesServer_; }
    // Empty for the backend inside the game's own process.
    const std::string& ServerUrl() const { return serverUrl_; }
    // The game's own sign-in stands in for every provider.
    IdentityProvider& IdentityOf(Provider) { return localIdentity; }

    Settings settings;
    DeviceSecrets secrets;
    FaultyTransport transport;
    BackendClient backend{transport};
    LocalIdentityProvider localIdentity{backend, secrets};
    std::unique_ptr<EventSink> analytics;
    std::unique_ptr<EventSink> attribution;
    std::unique_ptr<PushMessaging> push;
    // Filled in scripted runs only.
    std::vector<std::string> openedLinks;
    Links links;
    UserCheck userCheck;
    std::unique_ptr<ReviewPrompt> review;

private:
    Pace pace_;
    bool usesServer_;
    std::string serverUrl_;
};

}  // namespace services
