#include "services/chat/chat_client.h"

#include <algorithm>
#include <cmath>

namespace services {

ChatClient::ChatClient(BackendClient& backend, ChatClientListener& listener)
    : backend_(backend), listener_(listener) {}

void ChatClient::Connect() {
    if (connected_) {
        return;
    }
    connected_ = true;
    ++connection_;
    Later([this] { listener_.OnConnected(); });
}

void ChatClient::Disconnect() {
    if (!connected_) {
        return;
    }
    connected_ = false;
    ++connection_;
    channels_.clear();
    arrived_.clear();
    Later([this] { listener_.OnDisconnected(); });
}

void ChatClient::Subscribe(const std::string& channel) {
    if (connected_ && !Find(channel)) {
        channels_.push_back({.name = channel, .nextRead = now_});
    }
}

void ChatClient::Unsubscribe(const std::string& channel) {
    const auto erased = std::erase_if(channels_, [&](const Channel& each) { return each.name == channel; });
    if (erased > 0) {
        Later([this, channel] { listener_.OnUnsubscribed(channel); });
    }
}

bool ChatClient::IsSubscribed(const std::string& channel) const {
    return std::ranges::any_of(channels_,
                               [&](const Channel& each) { return each.name == channel && each.last; });
}

void ChatClient::PublishMessage(const std::string& channel, const std::string& message, OnStatus done) {
    if (!connected_) {
        return;
    }
    backend_.SendChat(this, channel, message,
                      [this, channel, done = std::move(done), connection = connection_](const auto& reply) {
                          if (connection != connection_) {
                              return;
                          }
                          // The sender's own line is read back at once.
                          if (Channel* found = Find(channel); found && reply.ok()) {
                              found->nextRead = now_;
                          }
                          if (done) {
                              Later([done, status = Status(reply)] { done(status); });
                          }
                      });
}

void ChatClient::Service(double now) {
    now_ = now;
    // A callback may connect, subscribe or send: what it adds waits for the next pump.
    for (auto due = std::exchange(arrived_, {}); !due.empty(); due.pop_front()) {
        due.front()();
    }
    for (Channel& channel : channels_) {
        if (channel.reading && now - channel.readSince > kGiveUpAfter) {
            channel.reading = false;
        }
        if (!channel.reading && now >= channel.nextRead) {
            Read(channel);
        }
    }
}

ChatClient::Channel* ChatClient::Find(const std::string& name) {
    const auto found = std::ranges::find(channels_, name, &Channel::name);
    return found == channels_.end() ? nullptr : &*found;
}

void ChatClient::Read(Channel& channel) {
    channel.reading = true;
    channel.readSince = now_;
    backend_.ReadChat(this, channel.name, channel.last,
                      [this, name = channel.name, connection = connection_](const Reply<ChatPage>& reply) {
                          if (connection == connection_) {
                              Answered(name, reply);
                          }
                      });
}

void ChatClient::Answered(const std::string& name, const Reply<ChatPage>& reply) {
    Channel* channel = Find(name);
    if (!channel) {
        return;
    }
    channel->reading = false;
    if (!reply.ok()) {
        ++channel->failures;
        channel->nextRead = now_ + std::min(kReadEvery * std::pow(2.0, channel->failures), kLongestPause);
        Later([this, status = Status(reply)] { listener_.OnError(status); });
        return;
    }
    channel->failures = 0;
    channel->nextRead = now_ + kReadEvery;
    if (!channel->last) {
        channel->last = reply.value.Last;
        Later([this, name] { listener_.OnSubscribed(name); });
        return;
    }
    for (const ChatLine& line : reply.value.Items) {
        if (line.Id <= *channel->last) {
            continue;
        }
        channel->last = line.Id;
        if (line.Notice) {
            Later([this, name, text = line.Message] { listener_.OnNotice(name, text); });
        } else {
            Later([this, name, line] { listener_.OnPublicMessage(name, line); });
        }
    }
    // A channel that was started afresh goes on from its new end.
    if (reply.value.Last < *channel->last) {
        channel->last = reply.value.Last;
    }
    // A page holds the oldest lines not yet seen: one that fell behind reads on at once until it is level.
    if (!reply.value.Items.empty() && *channel->last < reply.value.Last) {
        channel->nextRead = now_;
    }
}

}  // namespace services
