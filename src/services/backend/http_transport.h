#pragma once

#include <chrono>
#include <string>

#include "services/backend/transport.h"
#include "services/http_client.h"

namespace services {

// Reaches a gladeward-server.
class HttpTransport : public Transport {
public:
    static constexpr std::chrono::seconds kDefaultTimeout{6};

    // `url` is the server's address, such as "https://play.example.org". Throws when it is none.
    HttpTransport(std::string url, Pace pace, std::chrono::milliseconds timeout = kDefaultTimeout);

    void Send(const backend::Request& request, Done done) override;

private:
    std::string url_;
    std::chrono::milliseconds timeout_;
    HttpClient http_;
};

}  // namespace services
