#pragma once

#include <deque>
#include <memory>
#include <string>

#include "game/chat/chat.h"
#include "services/chat/chat_client.h"

namespace game {

// The one listener of the public channel in this process. It keeps the newest messages while the chat option
// is on, drops those of muted authors, and tells the chat bar and window through OnChatPreview and
// OnChatReceived. Everything happens inside Service, which the chat bar calls once a frame.
class ChatListener : public services::ChatClientListener {
public:
    static constexpr std::size_t MAX = 200;
    static constexpr const char* CH = "CH04";

    // The device's mark of a muted author.
    static std::string MuteKey(const std::string& nickname) { return "ban_" + nickname; }
    static bool IsMuted(const std::string& nickname);
    // The chat link of the server that the game plays against; none for the game's own backend.
    static services::ChatClient::LinkMaker PushLink();

    void Init() {}
    // On: a new client connects, unless one is there. Off: the client disconnects, and is forgotten.
    void OnOff(bool on);
    bool IsOn() const { return client_ != nullptr; }
    // A message's JSON, sent on the channel; nothing while the chat is off. `refused` hears why the service
    // did not take it.
    void SendChat(const std::string& text, std::function<void(const services::Status&)> refused = {});
    void Service();

    // Oldest first.
    const std::deque<Chat>& data() const { return _data; }

    void OnConnected() override;
    void OnDisconnected() override;
    void OnSubscribed(const std::string& channel) override;
    void OnUnsubscribed(const std::string& channel) override {}
    void OnPublicMessage(const std::string& channel, const services::ChatLine& line) override;
    void OnNotice(const std::string& channel, const std::string& text) override;

private:
    void Add(Chat chat);

    std::deque<Chat> _data;
    std::unique_ptr<services::ChatClient> client_;
};

}  // namespace game
