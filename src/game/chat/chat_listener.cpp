/*
 * Keeps the public chat's connection and its recent history, and tells the rest of the game about
 * changes through events. OnOff creates and destroys the client, Service drives it with the real
 * clock, and the On... methods receive what it reports. Player lines are checked and muted before
 * they join the history, while notices go straight in; both end in Add, which trims the history
 * and raises the events.
 */
#include "game/chat/chat_listener.h"

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/time.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "services/coop/live_link.h"
#include "services/services.h"

namespace game {

services::ChatClient::LinkMaker ChatListener::PushLink() {
    // The game's own backend has nobody else to hear.
    if (services::Services::Get().ServerUrl().empty()) {
        // An empty maker tells the client that there is no link to build.
        return {};
    }
    // The address and the access token are read when a link is made, not when the maker is, so a
    // later link carries the token of that moment.
    return [] {
        const services::Services& outside = services::Services::Get();
        return std::make_unique<services::LiveLink>(
            outside.ServerUrl(), outside.backend.AccessToken(),
            services::LiveLink::Kind{
                .path = "/v1/chat", .pingEveryMs = 0, .idleTimeout = std::chrono::seconds(30)});
    };
}

bool ChatListener::IsMuted(const std::string& nickname) {
    // The key's presence alone mutes the nickname; its stored value is not read.
    return engine::Preferences::HasKey(MuteKey(nickname));
}

void ChatListener::OnOff(bool on) {
    if (on) {
        // Switching on twice keeps the present client, its connection and the history.
        if (!client_) {
            client_ =
                std::make_unique<services::ChatClient>(services::Services::Get().backend, *this, PushLink());
            client_->Connect();
        }
        return;
    }
    if (client_) {
        client_->Disconnect();
        // Its last word is the disconnection, which empties the history.
        client_->Service(engine::Time::Now(engine::Clock::Real));
        // This must come last: OnDisconnected still uses the client to unsubscribe while the call
        // above runs.
        client_.reset();
    }
}

void ChatListener::SendChat(const std::string& text, std::function<void(const services::Status&)> refused) {
    // With the chat off nothing is sent and `refused` is not called, so silence does not prove
    // that a line went out.
    if (!client_) {
        return;
    }
    // The callback moves into the lambda, which keeps it alive until the answer comes. Success is
    // not reported, and an empty `refused` is allowed.
    client_->PublishMessage(CH, text, [refused = std::move(refused)](const services::Status& status) {
        if (!status.ok() && refused) {
            refused(status);
        }
    });
}

void ChatListener::Service() {
    if (client_) {
        client_->Service(engine::Time::Now(engine::Clock::Real));
    }
}

void ChatListener::OnConnected() {
    // Subscribing here and not in OnOff renews the subscription with each connection, matching the
    // Unsubscribe in OnDisconnected.
    client_->Subscribe(CH);
}

void ChatListener::OnDisconnected() {
    // The history is emptied before the event, so whoever redraws on it finds no old lines.
    _data.clear();
    EventManager::Invoke_Event<UEventType::OnChatReceived>();
    if (client_) {
        client_->Unsubscribe(CH);
    }
}

void ChatListener::OnSubscribed(const std::string&) {
    // This is only a preview: the text does not enter the history.
    EventManager::Invoke_Event<UEventType::OnChatPreview>(Lan::Get("Str_Connected"));
}

void ChatListener::OnPublicMessage(const std::string&, const services::ChatLine& line) {
    Chat chat;
    try {
        chat = Chat::FromJson(line.Message);
    } catch (const std::exception& fault) {
        engine::Log::Warning("An unreadable chat message was dropped: {}", fault.what());
        return;
    }
    // Notices come only as notices: a player's line that claims to be one is a forgery.
    if (chat.t == ChatType::Notify) {
        engine::Log::Warning("A chat line posing as a notice was dropped");
        return;
    }
    // The name that the service vouches for.
    chat.n = line.Nickname;
    // The mute is tested after the service's nickname has replaced the one in the JSON, so what
    // the sender wrote there has no effect. A muted line neither enters the history nor raises an
    // event.
    if (IsMuted(chat.n)) {
        return;
    }
    Add(std::move(chat));
}

void ChatListener::OnNotice(const std::string&, const std::string& text) {
    // Built here rather than parsed, a notice bypasses the test that drops Notify lines from
    // players. It has no author, and GetMessage uses none for this kind.
    Add(Chat{.t = ChatType::Notify, .c = text});
}

void ChatListener::Add(Chat chat) {
    _data.push_back(std::move(chat));
    // One line comes in at a time, so the history exceeds MAX by one at most and dropping the
    // single oldest line is enough.
    if (_data.size() > MAX) {
        _data.pop_front();
    }
    // The events follow the trimming, so listeners see the final history. The text is taken from
    // the stored line because `chat` has been moved from.
    EventManager::Invoke_Event<UEventType::OnChatPreview>(_data.back().GetMessage());
    EventManager::Invoke_Event<UEventType::OnChatReceived>();
}

}  // namespace game
