/*
 * Follows chat channels from two sources, frames pushed over a link and pages read from the
 * backend, and joins them by line id. Both end in Heard, which moves a channel's `last` forward
 * and drops what is not newer. Frames wait in one queue and listener calls in another until
 * Service runs: it handles the frames, makes the calls, reopens a lost link and then starts the
 * reads that are due. Connecting and disconnecting both change `connection_`, by which a late
 * answer is known to belong to an earlier connection.
 */
#include "services/chat/chat_client.h"

#include <algorithm>
#include <cmath>

namespace services {

ChatClient::ChatClient(BackendClient& backend, ChatClientListener& listener, LinkMaker makeLink)
    : backend_(backend), listener_(listener), makeLink_(std::move(makeLink)) {}

ChatClient::~ChatClient() = default;

void ChatClient::Connect() {
    if (connected_) {
        return;
    }
    connected_ = true;
    ++connection_;
    linkFailures_ = 0;
    OpenLink();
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
    waiting_.clear();
    if (link_) {
        ended_.push_back(std::move(link_));
    }
    // This has to follow the clearing of `arrived_`, or the listener would never hear of the end.
    Later([this] { listener_.OnDisconnected(); });
}

void ChatClient::Subscribe(const std::string& channel) {
    // A repeated subscription changes nothing, so the channel keeps its last line. With a link,
    // one made at 10 seconds is first read at 13, unless the link has confirmed it by then.
    if (connected_ && !Find(channel)) {
        // A link that answers soon saves the read.
        channels_.push_back({.name = channel, .nextRead = link_ ? now_ + kAwaitLink : now_});
        AskLink(channels_.back());
    }
}

bool ChatClient::IsPushed(const std::string& channel) const {
    return std::ranges::any_of(channels_,
                               [&](const Channel& each) { return each.name == channel && each.pushed; });
}

void ChatClient::OpenLink() {
    if (!makeLink_ || link_) {
        return;
    }
    link_ = makeLink_();
    if (!link_) {
        return;
    }
    link_->onFrame = [this](const nlohmann::json& frame) {
        // The frame that does not fit is dropped, but `last` has not moved past it, so its line
        // can still be asked for.
        if (waiting_.size() >= kMostWaiting) {
            LinkLost();
            return;
        }
        waiting_.push_back(frame);
    };
    link_->onClosed = [this](const std::string&) { LinkLost(); };
    // Channels that were subscribed while there was no link are asked for here; Subscribe asks for
    // those that come later.
    for (const Channel& channel : channels_) {
        AskLink(channel);
    }
}

// The server sends what came after the last line delivered, then the news: nothing is missed while the
// link was down, and what was delivered meanwhile is not sent again.
void ChatClient::AskLink(const Channel& channel) {
    if (!link_) {
        return;
    }
    nlohmann::json ask = {{"op", "subscribe"}, {"channel", channel.name}};
    // Without a last line there is no "after", and the channel starts from the "Last" of the
    // answer.
    if (channel.last) {
        ask["after"] = *channel.last;
    }
    link_->Send(ask);
}

void ChatClient::LinkLost() {
    if (!link_) {
        return;
    }
    // Called inside the link's own pump: it goes once that is over.
    ended_.push_back(std::move(link_));
    for (Channel& channel : channels_) {
        channel.pushed = false;
        // A read that was put off to wait for the link becomes due now; one that was due earlier
        // keeps its time.
        channel.nextRead = std::min(channel.nextRead, now_);
    }
    ++linkFailures_;
    // Failures in a row give pauses of 1, 2, 4, 8 and then 15 seconds.
    relinkAt_ = now_ + std::min(kReadEvery * std::pow(2.0, linkFailures_ - 1), kLongestPause);
}

void ChatClient::Pushed(const nlohmann::json& frame) {
    const auto op = frame.find("op");
    const auto named = frame.find("channel");
    Channel* channel = named != frame.end() && named->is_string() ? Find(named->get<std::string>()) : nullptr;
    if (!channel) {
        return;
    }
    if (op == frame.end()) {
        return;
    }
    if (*op == "subscribed") {
        const auto newest = frame.find("Last");
        if (newest == frame.end() || !newest->is_number_integer()) {
            return;
        }
        channel->pushed = true;
        // Only a confirmed subscription resets the count, so a link that opens and drops without
        // one is still retried more and more slowly.
        linkFailures_ = 0;
        // When a read has answered first, `last` is already set: it stays, and OnSubscribed is not
        // announced twice.
        if (!channel->last) {
            channel->last = newest->get<std::int64_t>();
            Later([this, name = channel->name] { listener_.OnSubscribed(name); });
        }
        return;
    }
    // Heard reads `last` without checking it, so a line that comes before the channel has its
    // start is left out.
    if (*op == "line" && channel->last) {
        try {
            // All fields are read before Heard is called, so a malformed frame leaves `last` where
            // it was.
            Heard(*channel, {.Id = frame.at("Id").get<std::int64_t>(),
                             .UserId = frame.at("UserId").get<std::string>(),
                             .Nickname = frame.at("Nickname").get<std::string>(),
                             .Notice = frame.at("Notice").get<bool>(),
                             .Message = frame.at("Message").get<std::string>()});
        } catch (const nlohmann::json::exception&) {
            // Not a line of this service's: nothing to show.
        }
    }
}

void ChatClient::Heard(Channel& channel, const ChatLine& line) {
    // The same line can come by both ways: once 8 was pushed, a page that holds 8 again adds
    // nothing.
    if (line.Id <= *channel.last) {
        return;
    }
    channel.last = line.Id;
    if (line.Notice) {
        Later([this, name = channel.name, text = line.Message] { listener_.OnNotice(name, text); });
    } else {
        // The name and line are copied, as the channel or the frame may be gone when the call is
        // made.
        Later([this, name = channel.name, line] { listener_.OnPublicMessage(name, line); });
    }
}

void ChatClient::Unsubscribe(const std::string& channel) {
    // The link is not told. Pushed and Answered look the channel up by name and ignore what still
    // comes for it, while lines already queued are delivered before OnUnsubscribed.
    const auto erased = std::erase_if(channels_, [&](const Channel& each) { return each.name == channel; });
    if (erased > 0) {
        Later([this, channel] { listener_.OnUnsubscribed(channel); });
    }
}

bool ChatClient::IsSubscribed(const std::string& channel) const {
    // A channel counts as subscribed only once its starting line is known, not from the call to
    // Subscribe.
    return std::ranges::any_of(channels_,
                               [&](const Channel& each) { return each.name == channel && each.last; });
}

void ChatClient::PublishMessage(const std::string& channel, const std::string& message, OnStatus done) {
    if (!connected_) {
        return;
    }
    backend_.SendChat(this, channel, message,
                      [this, channel, done = std::move(done), connection = connection_](const auto& reply) {
                          // After a disconnect `done` is not called at all, even if the service
                          // took the line.
                          if (connection != connection_) {
                              return;
                          }
                          // The sender's own line is read back at once, pushed or not: its sender sees it as
                          // soon as the service has it.
                          if (Channel* found = Find(channel); found && reply.ok()) {
                              found->nextRead = now_;
                              found->readBack = true;
                          }
                          if (done) {
                              Later([done, status = Status(reply)] { done(status); });
                          }
                      });
}

void ChatClient::Service(double now) {
    now_ = now;
    ended_.clear();
    // Frames go first because they add to `arrived_`: in the other order each pushed line would
    // wait one more pump.
    for (auto pushed = std::exchange(waiting_, {}); !pushed.empty(); pushed.pop_front()) {
        Pushed(pushed.front());
    }
    // A callback may connect, subscribe or send: what it adds waits for the next pump.
    for (auto due = std::exchange(arrived_, {}); !due.empty(); due.pop_front()) {
        due.front()();
    }
    if (connected_ && !link_ && now >= relinkAt_) {
        OpenLink();
    }
    for (Channel& channel : channels_) {
        // This frees the channel for a new read. Should the old answer come after all, Heard drops
        // the lines already seen.
        if (channel.reading && now - channel.readSince > kGiveUpAfter) {
            channel.reading = false;
        }
        if (!channel.reading && (!channel.pushed || channel.readBack) && now >= channel.nextRead) {
            // Cleared before the read starts, so a line of the client's own that is taken
            // meanwhile asks for another read.
            channel.readBack = false;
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
        // The first failure waits 2 seconds, then 4, 8 and at most 15; a success returns to one
        // second.
        channel->nextRead = now_ + std::min(kReadEvery * std::pow(2.0, channel->failures), kLongestPause);
        Later([this, status = Status(reply)] { listener_.OnError(status); });
        return;
    }
    channel->failures = 0;
    channel->nextRead = now_ + kReadEvery;
    // The first answer only sets the starting point; its lines are older than the subscription and
    // are not shown.
    if (!channel->last) {
        channel->last = reply.value.Last;
        Later([this, name] { listener_.OnSubscribed(name); });
        return;
    }
    for (const ChatLine& line : reply.value.Items) {
        Heard(*channel, line);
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
