#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/live/chat_feed.h"
#include "backend/live/rooms.h"

namespace backend {

class Service;

// Offers the service as JSON over HTTP: "POST /v1/<call>" and "GET /health", and the co-op rooms to a
// WebSocket at "/v1/live". One thread minds all the
// connections and a few more do the calls, so a slow client holds up nobody.
class HttpServer {
public:
    struct Options {
        std::string address = "127.0.0.1";
        // With 0 the system picks a free one.
        std::uint16_t port = 0;
        // A save waits in its worker until the disk has it, together with the saves that came with it, so
        // there are enough workers for the loads to go on meanwhile.
        int workers = 32;
        // Beyond them, a newcomer takes the place of the connection that has waited longest for a request.
        int maxConnections = 900;
        // The bytes of request bodies that may be arriving or waiting for a worker at once, counted as they
        // arrive; the first 16 KiB of each body are not counted. A request whose body would go beyond them
        // is answered 503 with Retry-After.
        std::size_t maxBodyBytesInFlight = std::size_t{64} << 20;
        // For a whole request to arrive, and for its answer to be taken.
        std::chrono::milliseconds timeout = std::chrono::seconds(15);
        // Hears of the co-op frames that were dropped, and why.
        std::function<void(const std::string&)> log = {};
        // With a "postgresql://" address, the servers on that database share the meeting of their co-op
        // players, and send a player whose room is here to `liveAddress`, or else to the address listened on.
        std::string roomsDatabase = {};
        std::string liveAddress = {};
        // How often the chat links' sessions are checked again, so that those of ended sessions are let go.
        std::chrono::milliseconds chatSessionCheck = std::chrono::milliseconds(500);
        // The chat links' limits; the check of their sessions is the one above.
        live::ChatFeedLimits chatLinks = {};
        // What the co-op rooms allow each player, each address and all of them.
        live::Limits live = {};
        // Behind a proxy: the header in which it names the client's address, such as "X-Forwarded-For".
        // Empty when clients connect directly.
        std::string addressHeader = {};
    };

    // Serves from now on, on threads of its own. Throws when it cannot listen.
    HttpServer(Service& service, const Options& options);
    // Stops taking requests, and returns once those under way have been answered.
    ~HttpServer();

    std::uint16_t port() const;
    live::Rooms& rooms();

private:
    class Listener;
    std::unique_ptr<Listener> listener_;
};

}  // namespace backend
