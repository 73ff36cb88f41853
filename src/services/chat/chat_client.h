#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/handle.h"
#include "services/backend/backend_client.h"
#include "services/coop/coop_link.h"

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

// The public chat. A line is sent as one call. A server pushes the new lines of each channel over a chat
// link, which the client keeps open while it is connected; it says where to go on from, the last line seen,
// so that a link that drops and comes back loses nothing and shows nothing twice. Without a link (the
// game's own backend, or while the link is down) each channel is read from the last line seen, about once a
// second while the client is pumped, and a read that fails is repeated from the same line. Either way the
// listener hears only inside Service, and what came while nobody pumped comes with the next pump.
class ChatClient : private engine::Tracked {
public:
    static constexpr double kReadEvery = 1.0;
    static constexpr double kLongestPause = 15.0;
    // A read whose answer has not come by then never will: its transport has gone.
    static constexpr double kGiveUpAfter = 60.0;
    // Lines pushed while nobody pumps, kept for the next pump. Past them the link is let go, and the
    // client reads on from its last line instead.
    static constexpr std::size_t kMostWaiting = 4000;
    // How long a new subscription waits for the link before it reads by itself.
    static constexpr double kAwaitLink = 3.0;

    // Opens a chat link to the server, or answers none.
    using LinkMaker = std::function<std::unique_ptr<CoopLink>()>;

    ChatClient(BackendClient& backend, ChatClientListener& listener, LinkMaker makeLink = {});
    ~ChatClient();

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

    // Whether the server pushes this channel's lines, so that nothing is read.
    bool IsPushed(const std::string& channel) const;

private:
    struct Channel {
        std::string name;
        // The last line delivered; none until the subscription is answered.
        std::optional<std::int64_t> last;
        bool reading = false;
        double readSince = 0;
        double nextRead = 0;
        int failures = 0;
        // Whether the link says it pushes the channel.
        bool pushed = false;
        // A line of the client's own was taken.
        bool readBack = false;
    };

    Channel* Find(const std::string& name);
    void Read(Channel& channel);
    void Answered(const std::string& name, const Reply<ChatPage>& reply);
    void Later(std::function<void()> call) { arrived_.push_back(std::move(call)); }
    void OpenLink();
    void AskLink(const Channel& channel);
    void LinkLost();
    void Pushed(const nlohmann::json& frame);
    void Heard(Channel& channel, const ChatLine& line);

    BackendClient& backend_;
    ChatClientListener& listener_;
    std::vector<Channel> channels_;
    // What has come in since the last Service, in order.
    std::deque<std::function<void()>> arrived_;
    LinkMaker makeLink_;
    std::unique_ptr<CoopLink> link_;
    // Links that ended inside their own pump, let go at the next Service.
    std::vector<std::unique_ptr<CoopLink>> ended_;
    std::deque<nlohmann::json> waiting_;
    double relinkAt_ = 0;
    int linkFailures_ = 0;
    bool connected_ = false;
    // Answers to the calls of an earlier connection are dropped.
    int connection_ = 0;
    double now_ = 0;
};

}  // namespace services
