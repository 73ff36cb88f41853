/*
 * Turns each request into an HTTP call, with the call's name in the path and its id and token in
 * the headers.
 */
#include "services/backend/http_transport.h"

#include "engine/core/log.h"

namespace services {

HttpTransport::HttpTransport(std::string url, Pace pace, std::chrono::milliseconds timeout)
    : url_(std::move(url)), timeout_(timeout), http_(pace) {
    if (!url_.starts_with("http://") && !url_.starts_with("https://")) {
        engine::Fail("a server's address starts with http:// or https://, which \"{}\" does not", url_);
    }
    if (url_.ends_with('/')) {
        url_.pop_back();
    }
}

void HttpTransport::Send(const backend::Request& request, Done done) {
    // The id lets a server recognise a repeated request.
    std::vector<std::string> headers{"Content-Type: application/json", "Idempotency-Key: " + request.id};
    if (!request.token.empty()) {
        headers.push_back("Authorization: Bearer " + request.token);
    }
    http_.Send({url_ + "/v1/" + request.call, std::move(headers), request.body, timeout_}, std::move(done));
}

}  // namespace services
