#pragma once

#include <functional>
#include <optional>

#include "backend/protocol.h"

namespace services {

// When answers come in. A scripted run waits for them, so that it plays the same however fast the machine is.
enum class Pace { WhenReady, NextFrame };

// Carries requests to the backend service, wherever it runs. Main thread only.
class Transport {
public:
    // Given nothing when no answer came; the request may then have taken effect or not.
    using Done = std::function<void(const std::optional<backend::Response>&)>;

    virtual ~Transport() = default;

    // `done` runs exactly once, in a later frame and within a bounded time, unless the transport ends first.
    virtual void Send(const backend::Request& request, Done done) = 0;
};

}  // namespace services
