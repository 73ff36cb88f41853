#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "services/backend/backend_client.h"

namespace services {

// What a chat client tells its listener. Every call comes from inside ChatClient::Service.
class ChatClientListener {
public:
    virtual ~ChatClientListener() = default;

    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnSubscribed(const std::string& channel) = 0;
    virtual void OnUnsubscribed(const std::string& channel) = 0;
    // A player's line, with the sender and nickname that the service gave it.
    virtual void OnPublicMessage(const std::string& channel, const ChatLine& line) = 0;
    // A notice of the service.
    virtual void OnNotice(const std::string& channel, const std::string& text) = 0;
    // A read that failed; the client tries again by itself.
    virtual void OnError(const Status& status) {}
};

// The public chat over the backend's ordinary calls: a line is sent as one call, and each channel is read
// from the last line seen, about once a second while the client is pumped. A read that fails is repeated from
// the same line, so a dropped connection loses nothing and shows nothing twice; while nobody pumps, nothing
// is read, and what was sent meanwhile comes with the next read.
class ChatClient : private engine::Tracked {
public:
    static constexpr double kReadEvery = 1.0;
    static constexpr double kLongestPause = 15.0;
    // A read whose answer has not come by then never will: its transport has gone.
    static constexpr double kGiveUpAfter = 60.0;

    ChatClient(BackendClient& backend, ChatClientListener& listener);

    void Connect();
    // Forgets the channels, and what they have not yet delivered.
    void Disconnect();
    bool IsConnected() const { return connected_; }

    // A new subscriber hears the lines sent after it subscribed.
    void Subscribe(const std::string& channel);
    void Unsubscribe(const std::string& channel);
    bool IsSubscribed(const std::string& channel) const;

    // `done` hears, inside a later Service, whether the service took the line, or why it refused it.
    void PublishMessage(const std::string& channel, const std::string& message, OnStatus done = {});

    // Delivers what has come in, and reads the channels that are due. `now` is in seconds, on any clock that
    // goes on while the game is played.
    void Service(double now);

private:
    struct Channel {
        std::string name;
        // The last line delivered; none until the subscription is answered.
        std::optional<std::int64_t> last;
        bool reading = false;
        double readSince = 0;
        double nextRead = 0;
        int failures = 0;
    };

    Channel* Find(const std::string& name);
    void Read(Channel& channel);
    void Answered(const std::string& name, const Reply<ChatPage>& reply);
    void Later(std::function<void()> call) { arrived_.push_back(std::move(call)); }

    BackendClient& backend_;
    ChatClientListener& listener_;
    std::vector<Channel> channels_;
    // What has come in since the last Service, in order.
    std::deque<std::function<void()>> arrived_;
    bool connected_ = false;
    // Answers to the calls of an earlier connection are dropped.
    int connection_ = 0;
    double now_ = 0;
};

}  // namespace services
