#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/handle.h"
#include "services/coop/coop_link.h"

namespace services {

// The co-op link to a gladeward-server: one WebSocket, authenticated by the session's access token, over
// which the server matches two players into a room and relays what they send each other. It lives on a
// thread of its own, so it keeps answering the server while the game is in the background and steps no
// frames; what came in is handed over at the start of the next frame.
class LiveLink : public CoopLink, private engine::Tracked {
public:
    enum class State { Connecting, Open, Closed };

    // Another link of the same kind: the chat's, which is never sent elsewhere and lets the WebSocket's own
    // pings keep it alive.
    struct Kind {
        std::string path = "/v1/live";
        // 0: the game pings it never.
        double pingEveryMs = 1000;
        std::chrono::seconds idleTimeout{10};
    };

    // `serverUrl` is the server's "http://" address. A link that cannot be made closes, with the reason.
    LiveLink(const std::string& serverUrl, const std::string& accessToken);
    LiveLink(const std::string& serverUrl, const std::string& accessToken, Kind kind);
    ~LiveLink() override;

    LiveLink(const LiveLink&) = delete;
    LiveLink& operator=(const LiveLink&) = delete;

    void Send(const nlohmann::json& frame) override;
    bool IsClosed() const override { return state_ == State::Closed; }
    double RoundTripMs() const override { return roundTripMs_; }
    // Runs at the start of every frame; tests and tools call it themselves.
    void Pump();

    State state() const { return state_; }

private:
    struct Worker;

    std::shared_ptr<Worker> worker_;
    const Kind kind_;
    // Whether the link's thread runs: not for an address that it cannot reach at all.
    bool running_ = false;
    State state_ = State::Connecting;
    double roundTripMs_ = -1;
    double lastPing_ = -1;
};

// The address of the server's live link for a server's "http://" address; empty for any other.
std::string LiveAddressOf(const std::string& serverUrl);

}  // namespace services
