/*
 * Runs one thread that reads chat lines through the service and hands them to WebSocket links,
 * whose own work runs on their sockets' executors. A link's request to subscribe is queued under a
 * mutex, and an eventfd wakes the thread, which first reads the backlog for it and then counts it
 * among the links that get news. A line committed here, a notice from PostgreSQL or a timeout
 * starts the same round: answer the requests, push what is new, and check the sessions when that
 * is due. What a link has been sent is kept as the id of its last line, so a notice carries no
 * text and a missed one costs only time. The feed owns the shared state and the state owns the
 * links, which point back weakly.
 */
#include "backend/live/chat_feed.h"

#include <fmt/format.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "backend/rules/chat.h"
#include "backend/service.h"

namespace backend::live {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Json = nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

// A link that answers no ping for so long is gone. The server pings an idle link at half of it.
constexpr auto kIdleTimeout = std::chrono::seconds(30);
// News may be missed while the database's connection is mended, and a notice of the operator's comes from a
// process that pushes nothing: the channels are looked at this often all the same, a read for each server.
constexpr auto kLookEvery = std::chrono::seconds(2);
// Counted from the start of an attempt, not from its failure.
constexpr auto kReconnectEvery = std::chrono::seconds(3);

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The database's messages run over several lines.
std::string OneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    // A message that ends in a newline has a space there by now, so "no route\n" becomes "no
    // route".
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

class ChatLink;

// The feed holds this for its lifetime. A link or the service's callback holds it only for the
// length of a call, so it can outlive the feed by a moment, though not its thread, which the feed
// joins first.
struct ChatFeed::State : std::enable_shared_from_this<State> {
    struct Entry {
        // Keeps the link alive until Leave erases the entry.
        std::shared_ptr<ChatLink> link;
        std::string account;
        std::string session;
        std::string channel;
        // The last line that the link was sent; none until it is subscribed.
        std::optional<std::int64_t> last;
        // Set as soon as a request is accepted, while `last` waits for the feed's thread to answer
        // it. A link can thus subscribe only once, even if its second frame comes before the
        // answer.
        bool asked = false;
    };
    struct Asking {
        // Only a key into `links`: the link may have left since it asked, so it is looked up
        // before use.
        ChatLink* link;
        std::string channel;
        // The last line the game has already; none when it wants no backlog.
        std::optional<std::int64_t> after;
    };

    Service& service;
    const std::string database;
    const Log log;
    const ChatFeedLimits limits;

    // Guards `links`, `asking` and `stopping`. It is not held during a call to the database, so a
    // slow one does not keep links from joining, asking or leaving.
    mutable std::mutex mutex;
    std::map<ChatLink*, Entry> links;
    std::vector<Asking> asking;
    bool stopping = false;

    // Ends the thread's poll early. It does not block, so that draining it returns at once when
    // something else ended the poll.
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Set by the service's callback and cleared by the thread, so several lines written between
    // two rounds make one notice.
    std::atomic<bool> written = false;
    std::jthread thread;

    // The feed's own thread alone uses these.
    PGconn* news = nullptr;
    std::string newsChannel;
    // The clock's epoch, so the first round tries to connect without waiting.
    SteadyClock::time_point nextConnect{};
    std::string lastFault;

    State(Service& service, std::string database, Log log, ChatFeedLimits limits)
        : service(service), database(std::move(database)), log(std::move(log)), limits(limits) {}
    // The descriptor is closed here rather than when the feed ends, as a callback that has just
    // locked the state may still write to it.
    ~State() {
        Disconnect();
        close(wake);
    }

    // Called from the feed's thread and from the links' handlers, so `log` must bear calls from
    // several threads.
    void Say(const std::string& line) const {
        if (log) {
            log("chat: " + line);
        }
    }

    void Wake() const {
        const std::uint64_t one = 1;
        // Wakes add up in the counter, and one read clears them all. The write could fail for a
        // full counter, but then the poll is due to return anyway, so the result does not matter.
        [[maybe_unused]] const auto written = write(wake, &one, sizeof one);
    }

    void Join(const std::shared_ptr<ChatLink>& link, std::string account, std::string session);
    void Receive(ChatLink& link, std::string_view text);
    void Leave(ChatLink& link);
    void Run(const std::stop_token& stop);
    void Answer();
    void Push();
    void Check();
    void Deliver(ChatLink& link, const std::string& frame);
    std::optional<Json> Read(const std::string& channel, std::optional<std::int64_t> after);

    bool IsPostgres() const { return database.starts_with("postgresql://"); }
    void Connect();
    void Disconnect() {
        if (news != nullptr) {
            PQfinish(news);
            news = nullptr;
        }
    }
    // Says a fault once for as long as it stays the same. For the feed's thread only, since
    // `lastFault` has no lock.
    void Fault(const std::string& fault) {
        if (fault != lastFault) {
            Say(fault);
            lastFault = fault;
        }
    }
};

// One game's chat link.
class ChatLink : public std::enable_shared_from_this<ChatLink> {
public:
    ChatLink(asio::ip::tcp::socket socket, std::weak_ptr<ChatFeed::State> feed, std::size_t frameBytes)
        : ws_(std::move(socket)), feed_(std::move(feed)), frameBytes_(frameBytes) {}

    void Start(beast::http::request<beast::http::string_body> request) {
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.idle_timeout = kIdleTimeout;
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        // A longer message makes the read fail, and that ends the link.
        ws_.read_message_max(frameBytes_);
        // The accept goes on after Start has returned, so the link holds the request meanwhile.
        request_ = std::move(request);
        ws_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
            if (error) {
                self->End();
                return;
            }
            self->Read();
        });
    }

    // Never blocks, and may be called from any thread. A link too far behind is let go.
    void Send(std::string frame, std::size_t most) {
        if (ended_) {
            return;
        }
        // Posted, never run in place: Push calls this with the state's mutex held, and End takes
        // that mutex through Leave, so running it here could deadlock. It also leaves the outbox
        // to the socket's executor.
        asio::post(ws_.get_executor(), [self = shared_from_this(), frame = std::move(frame), most]() mutable {
            // The link may have ended between the post and this moment.
            if (self->ended_) {
                return;
            }
            // The frame being written counts too. With a limit of 2000, a frame that finds 2000 in
            // the outbox ends the link instead of being skipped, so the game can ask again from
            // its last line without a gap.
            if (self->outbox_.size() >= most) {
                self->End();
                return;
            }
            self->outbox_.push_back(std::move(frame));
            // A size of one means that no write is under way. Otherwise the handler of the current
            // write goes on to this frame, as a WebSocket stream allows only one write at a time.
            if (self->outbox_.size() == 1) {
                self->Write();
            }
        });
    }

    void Close() {
        if (ended_) {
            return;
        }
        asio::post(ws_.get_executor(), [self = shared_from_this()] { self->End(); });
    }

private:
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->End();
                return;
            }
            if (const auto feed = self->feed_.lock()) {
                feed->Receive(*self, beast::buffers_to_string(self->buffer_.data()));
            }
            // Without this the next message would be appended to this one.
            self->buffer_.consume(self->buffer_.size());
            self->Read();
        });
    }

    void Write() {
        ws_.text(true);
        // The buffer points into the front frame, so that stays in the outbox until the handler
        // runs.
        ws_.async_write(asio::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            // End may have emptied the outbox during the write, and then there is
                            // no front to pop.
                            if (error || self->ended_) {
                                self->End();
                                return;
                            }
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty()) {
                                self->Write();
                            }
                        });
    }

    // A failed read, a failed write and Close can all lead here, and the exchange lets only the
    // first through. Each caller holds a shared pointer, so the link survives Leave dropping the
    // feed's own.
    void End() {
        if (ended_.exchange(true)) {
            return;
        }
        outbox_.clear();
        if (const auto feed = feed_.lock()) {
            feed->Leave(*this);
        }
        beast::error_code ignored;
        // Closes the socket without a WebSocket goodbye; operations still waiting on it complete
        // with an error.
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    websocket::stream<beast::tcp_stream> ws_;
    // Weak, because the state holds the links: two shared pointers would keep each other alive.
    std::weak_ptr<ChatFeed::State> feed_;
    const std::size_t frameBytes_;
    beast::http::request<beast::http::string_body> request_;
    beast::flat_buffer buffer_;
    // A deque, because adding at the back leaves the front frame where it is while it is being
    // written.
    std::deque<std::string> outbox_;
    // Once ended, nothing more is posted: the server's connections may be gone.
    std::atomic<bool> ended_ = false;
};

void ChatFeed::State::Join(const std::shared_ptr<ChatLink>& link, std::string account, std::string session) {
    {
        const std::scoped_lock lock(mutex);
        // Links count from here on, before their handshake is done. With a limit of 4, an
        // account's fourth link finds three and is let in, and a fifth finds four and is turned
        // away.
        const auto own =
            std::ranges::count_if(links, [&](const auto& entry) { return entry.second.account == account; });
        if (!stopping && links.size() < limits.links &&
            static_cast<std::size_t>(own) < limits.linksPerAccount) {
            links[link.get()] = {.link = link, .account = account, .session = std::move(session)};
            return;
        }
    }
    Say(fmt::format("turned away a link of account {}: too many links", account));
    link->Close();
}

void ChatFeed::State::Receive(ChatLink& link, std::string_view text) {
    // Bad JSON gives a discarded value instead of an exception. That is no object, so it is
    // refused below as no subscription.
    const Json frame = Json::parse(text, nullptr, false);
    std::string account;
    std::string reason;
    {
        const std::scoped_lock lock(mutex);
        const auto found = links.find(&link);
        if (found == links.end()) {
            return;
        }
        Entry& entry = found->second;
        account = entry.account;
        const auto op = frame.is_object() ? frame.find("op") : frame.end();
        const auto channel = frame.is_object() ? frame.find("channel") : frame.end();
        const auto after = frame.is_object() ? frame.find("after") : frame.end();
        // Each test relies on those before it. A refused frame leaves `asked` unset, so the game
        // may send a better one on the same link.
        if (op == frame.end() || *op != "subscribe") {
            reason = "not a subscription";
        } else if (entry.asked) {
            reason = "subscribed already";
        } else if (channel == frame.end() || !channel->is_string() ||
                   !chat::IsChannel(channel->get<std::string>())) {
            // An "after" of null is refused, as is one too big for 64 signed bits: it either turns
            // negative here or was parsed as a float.
            reason = "no such channel";
        } else if (after != frame.end() && (!after->is_number_integer() || after->get<std::int64_t>() < 0)) {
            reason = "\"after\" is no line";
        } else {
            entry.asked = true;
            asking.push_back(
                {&link, channel->get<std::string>(),
                 after == frame.end() ? std::nullopt : std::optional(after->get<std::int64_t>())});
        }
    }
    if (!reason.empty()) {
        Say(fmt::format("dropped a frame of account {}: {}", account, reason));
        return;
    }
    Wake();
}

void ChatFeed::State::Leave(ChatLink& link) {
    const std::scoped_lock lock(mutex);
    // Does nothing for a link that was turned away, as it was never entered. A request it left in
    // `asking` is skipped by Answer.
    links.erase(&link);
}

void ChatFeed::State::Deliver(ChatLink& link, const std::string& frame) {
    link.Send(frame, limits.outbox);
}

// Turns any failure of the service or the parsing into an empty result, so that it does not end
// the thread. For that thread only, because of Fault.
std::optional<Json> ChatFeed::State::Read(const std::string& channel, std::optional<std::int64_t> after) {
    try {
        return Json::parse(service.ReadChat(channel, after));
    } catch (const std::exception& fault) {
        Fault(fmt::format("the chat's lines cannot be read: {}", fault.what()));
        return std::nullopt;
    }
}

// A link that asks to hear a channel is sent what it missed since its last line, then the news as it comes.
// Both happen on the feed's thread, so a line is sent to it once, in its order.
void ChatFeed::State::Answer() {
    std::vector<Asking> taken;
    {
        const std::scoped_lock lock(mutex);
        // Requests that come from now on wait for the next round, and so do those put back below,
        // so a failing database cannot keep this loop going.
        taken.swap(asking);
    }
    for (const Asking& ask : taken) {
        std::shared_ptr<ChatLink> link;
        {
            const std::scoped_lock lock(mutex);
            if (const auto found = links.find(ask.link); found != links.end()) {
                link = found->second.link;
            }
        }
        if (!link) {
            continue;
        }
        std::optional<Json> page = Read(ask.channel, ask.after);
        if (!page) {
            // Asked again at the next look.
            const std::scoped_lock lock(mutex);
            asking.push_back(ask);
            continue;
        }
        // A channel that was started afresh goes on from its new end.
        const std::int64_t newest = page->at("Last").get<std::int64_t>();
        std::int64_t last = std::min(ask.after.value_or(newest), newest);
        while (ask.after) {
            // Points into `page`, so it is fetched anew after each read.
            const Json& items = page->at("Items");
            for (const Json& item : items) {
                last = item.at("Id").get<std::int64_t>();
                Json frame = item;
                frame["op"] = "line";
                frame["channel"] = ask.channel;
                // Bytes that are not UTF-8 are replaced, as dump would otherwise throw, and
                // nothing on this thread would catch it.
                Deliver(*link, frame.dump(-1, ' ', false, Json::error_handler_t::replace));
            }
            // A full page may have more behind it. If the next read fails, the link is still
            // subscribed at the last line it was sent, and Push goes on from there.
            if (items.size() < std::size_t{chat::kMaxRead} || !(page = Read(ask.channel, last))) {
                break;
            }
        }
        Deliver(*link, Json{{"op", "subscribed"}, {"channel", ask.channel}, {"Last", last}}.dump());
        const std::scoped_lock lock(mutex);
        // Looked up again, since the link may have left while its backlog was read. Setting `last`
        // is what makes Push see it; lines committed since the read have not been passed over, as
        // Push reads from `last`.
        if (const auto found = links.find(ask.link); found != links.end()) {
            found->second.channel = ask.channel;
            found->second.last = last;
        }
    }
}

// Sends each subscribed link the lines after its last.
void ChatFeed::State::Push() {
    std::map<std::string, std::int64_t> from;
    {
        const std::scoped_lock lock(mutex);
        for (const auto& [link, entry] : links) {
            if (entry.last) {
                const auto [place, added] = from.try_emplace(entry.channel, *entry.last);
                place->second = std::min(place->second, *entry.last);
            }
        }
    }
    for (auto [channel, after] : from) {
        for (;;) {
            const std::optional<Json> page = Read(channel, after);
            if (!page) {
                // The other channels wait too, until the next round. No `last` has moved for
                // unsent lines, so they are read again then.
                return;
            }
            const Json& items = page->at("Items");
            const std::scoped_lock lock(mutex);
            for (const Json& item : items) {
                const std::int64_t id = item.at("Id").get<std::int64_t>();
                Json frame = item;
                frame["op"] = "line";
                frame["channel"] = channel;
                const std::string text = frame.dump(-1, ' ', false, Json::error_handler_t::replace);
                for (auto& [link, entry] : links) {
                    if (entry.last && entry.channel == channel && *entry.last < id) {
                        Deliver(*link, text);
                        // Moves when the line is handed over, not when the device has it; a link
                        // that fails to take its lines is ended.
                        entry.last = id;
                    }
                }
                after = id;
            }
            if (items.size() < std::size_t{chat::kMaxRead}) {
                break;
            }
        }
    }
}

// Lets go of the links whose sessions have ended.
void ChatFeed::State::Check() {
    // Copies, so that the service is asked without the lock, and shared pointers, so that a link
    // that leaves meanwhile can still be closed below. Links that join meanwhile are judged at the
    // next check.
    std::vector<std::pair<std::shared_ptr<ChatLink>, std::pair<std::string, std::string>>> held;
    std::vector<std::string> sessions;
    {
        const std::scoped_lock lock(mutex);
        for (const auto& [link, entry] : links) {
            held.push_back({entry.link, {entry.account, entry.session}});
            sessions.push_back(entry.session);
        }
    }
    if (held.empty()) {
        return;
    }
    std::set<std::string> active;
    try {
        std::ranges::move(service.StillActive(sessions), std::inserter(active, active.end()));
    } catch (const std::exception& failure) {
        // A database out of reach ends nobody's link; the next look asks again.
        Fault(fmt::format("the chat could not check its links' sessions: {}", OneLine(failure.what())));
        return;
    }
    for (const auto& [link, who] : held) {
        if (!active.contains(who.second)) {
            Say(fmt::format("let go of a link of account {}: its session has ended", who.first));
            link->Close();
        }
    }
}

void ChatFeed::State::Connect() {
    if (news != nullptr || !IsPostgres() || SteadyClock::now() < nextConnect) {
        return;
    }
    nextConnect = SteadyClock::now() + kReconnectEvery;
    const std::array<const char*, 7> keywords = {
        "connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count",
        "dbname",          nullptr};
    // A silent connection is given up after about 5 + 3 * 2 = 11 seconds. The address comes last,
    // so its own settings win over these.
    const std::array<const char*, 7> values = {"5", "1", "5", "2", "3", database.c_str(), nullptr};
    news = PQconnectdbParams(keywords.data(), values.data(), 1);
    // libpq would otherwise print the server's notices to stderr.
    PQsetNoticeProcessor(
        news, [](void*, const char*) {}, nullptr);
    if (PQstatus(news) == CONNECTION_OK) {
        // The servers of one schema share their news, and those of another have their own.
        const Result schema{PQexec(news, "SELECT current_schema()"), PQclear};
        if (PQresultStatus(schema.get()) == PGRES_TUPLES_OK && PQntuples(schema.get()) == 1) {
            // PostgreSQL's channels belong to the whole database, so the schema has to be part of
            // the name.
            newsChannel = fmt::format("gladeward chat {}", PQgetvalue(schema.get(), 0, 0));
            // The name has spaces, so LISTEN needs it quoted as an identifier. Should this return
            // null, the bare LISTEN fails and ends in the fault below.
            char* name = PQescapeIdentifier(news, newsChannel.c_str(), newsChannel.size());
            const Result listened{PQexec(news, fmt::format("LISTEN {}", name != nullptr ? name : "").c_str()),
                                  PQclear};
            PQfreemem(name);
            if (PQresultStatus(listened.get()) == PGRES_COMMAND_OK) {
                // The same fault is news again after a connection that worked.
                lastFault.clear();
                return;
            }
        }
    }
    // The message belongs to the connection, so it is read before Disconnect frees it.
    Fault(fmt::format("the chat hears no news of other servers: {}", OneLine(PQerrorMessage(news))));
    Disconnect();
}

void ChatFeed::State::Run(const std::stop_token& stop) {
    auto nextLook = SteadyClock::now();
    auto nextCheck = SteadyClock::now() + limits.checkEvery;
    while (!stop.stop_requested()) {
        Connect();
        // poll passes over a descriptor of -1, so without a connection only the eventfd and the
        // timeout count.
        std::array<pollfd, 2> ready{{{wake, POLLIN, 0}, {news != nullptr ? PQsocket(news) : -1, POLLIN, 0}}};
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::min(nextLook, nextCheck) - SteadyClock::now());
        // Never negative, as poll would then wait without end. With a check every 500 ms, rounds
        // come at most about that far apart even when nothing wakes the thread.
        poll(ready.data(), ready.size(), static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        std::uint64_t count = 0;
        // Drained before the flag and the queue are read: a wake that comes later stays in the
        // counter and ends the next poll at once.
        [[maybe_unused]] const auto drained = read(wake, &count, sizeof count);
        if (stop.stop_requested()) {
            return;
        }
        if (news != nullptr) {
            if (PQconsumeInput(news) == 0) {
                Fault(fmt::format("the chat lost its news of other servers: {}",
                                  OneLine(PQerrorMessage(news))));
                Disconnect();
            } else {
                while (PGnotify* note = PQnotifies(news)) {
                    // What a notice says is not looked at, since Push goes through every
                    // subscribed channel anyway.
                    PQfreemem(note);
                }
            }
        }
        // A line committed here is news for the other servers of the database.
        if (written.exchange(false) && news != nullptr) {
            const char* name = newsChannel.c_str();
            const Result told{
                PQexecParams(news, "SELECT pg_notify($1, '')", 1, nullptr, &name, nullptr, nullptr, 0),
                PQclear};
            if (PQresultStatus(told.get()) != PGRES_TUPLES_OK) {
                Fault(fmt::format("the chat cannot tell other servers: {}", OneLine(PQerrorMessage(news))));
                Disconnect();
            }
        }
        // Before Push, so that a link answered in this round is also sent what was committed
        // during its backlog.
        Answer();
        Push();
        if (SteadyClock::now() >= nextCheck) {
            Check();
            nextCheck = SteadyClock::now() + limits.checkEvery;
        }
        nextLook = SteadyClock::now() + kLookEvery;
    }
}

ChatFeed::ChatFeed(Service& service, std::string database, Log log, ChatFeedLimits limits)
    : state_(std::make_shared<State>(service, std::move(database), std::move(log), limits)) {
    // Weak, as the service may keep the callback longer than the feed lives. The flag is set
    // before the wake, so the round it starts sees it.
    service.OnChatWritten([weak = std::weak_ptr(state_)] {
        if (const auto state = weak.lock()) {
            state->written = true;
            state->Wake();
        }
    });
    // A plain pointer is enough, as the destructor joins the thread before it lets go of the
    // state.
    state_->thread = std::jthread([state = state_.get()](const std::stop_token& stop) { state->Run(stop); });
}

ChatFeed::~ChatFeed() {
    CloseAll();
    state_->thread.request_stop();
    // The poll does not notice a stop request by itself. The join then waits for the round under
    // way, with any database call in it.
    state_->Wake();
    state_->thread.join();
}

void ChatFeed::Serve(asio::ip::tcp::socket socket, beast::http::request<beast::http::string_body> request,
                     std::string account, std::string session) {
    const auto link = std::make_shared<ChatLink>(std::move(socket), state_, state_->limits.frameBytes);
    // Before Start, since Receive ignores frames from a link without an entry. A link turned away
    // here is started all the same, and the End already posted closes it.
    state_->Join(link, std::move(account), std::move(session));
    link->Start(std::move(request));
}

void ChatFeed::CloseAll() {
    std::vector<std::shared_ptr<ChatLink>> all;
    {
        const std::scoped_lock lock(state_->mutex);
        // Set under the same lock as the copy below: a link that joined before is in the copy, and
        // one that comes later is turned away.
        state_->stopping = true;
        state_->thread.request_stop();
        for (const auto& [link, entry] : state_->links) {
            all.push_back(entry.link);
        }
    }
    // Outside the lock, on the copied pointers, as the links erase their own entries when they
    // end.
    for (const auto& link : all) {
        link->Close();
    }
    state_->Wake();
}

// Counts links that have not subscribed yet, and closed ones until their End has run.
std::size_t ChatFeed::LinkCount() const {
    const std::scoped_lock lock(state_->mutex);
    return state_->links.size();
}

}  // namespace backend::live
