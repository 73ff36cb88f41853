#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol.h"
#include "engine/core/handle.h"
#include "services/backend/transport.h"

namespace services {

// Posts over http or https without ever holding up a frame. Certificates are verified, and redirections are
// not followed.
class HttpClient : private engine::Tracked {
public:
    struct Post {
        std::string url;
        // Each as "Name: value".
        std::vector<std::string> headers;
        std::string body;
        std::chrono::milliseconds timeout;
    };

    explicit HttpClient(Pace pace);
    ~HttpClient() override;

    // `done` runs in a later frame, with nothing when no complete answer came in time.
    void Send(Post post, Transport::Done done);

private:
    struct Transfer;

    void Pump();

    const Pace pace_;
    std::unique_ptr<void, void (*)(void*)> multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// Percent-encodes all but letters, digits and "-._~".
std::string EscapeUrl(std::string_view text);

}  // namespace services
