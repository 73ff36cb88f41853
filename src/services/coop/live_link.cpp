/*
 * Runs a WebSocket client on a detached thread and hands what it receives to the main thread once
 * a frame. The worker's lookup, connect, handshake, read and write steps follow one another as
 * callbacks on one io_context. Outgoing frames are posted to that context, so once the thread
 * runs, the socket and the outbox are touched there alone; incoming text and the reason for the
 * end cross back under a mutex. Pump drains these, moves the state from connecting through open to
 * closed, and sends the timed pings. Pending callbacks hold a shared pointer to the worker, which
 * may therefore outlive the link.
 */
#include "services/coop/live_link.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace services {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;

constexpr std::string_view kScheme = "http://";
constexpr const char* kLivePath = "/v1/live";
// A longer message makes the read fail, and with it the link ends.
constexpr std::size_t kMaxFrameBytes = 16384;

// Readings of the steady clock compare only with one another, in this process; a change of the
// wall clock does not disturb them.
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Address {
    std::string host;
    std::string port;
};

std::optional<Address> Parse(const std::string& serverUrl) {
    if (!serverUrl.starts_with(kScheme)) {
        return std::nullopt;
    }
    std::string rest = serverUrl.substr(kScheme.size());
    rest = rest.substr(0, rest.find('/'));
    const std::size_t colon = rest.rfind(':');
    Address address{rest, "80"};
    // A closing bracket after the last colon means that the colon belongs to an IPv6 address:
    // "[::1]" keeps port 80, while "[::1]:9000" is split before 9000.
    if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
        address = {rest.substr(0, colon), rest.substr(colon + 1)};
    }
    std::erase_if(address.host, [](char letter) { return letter == '[' || letter == ']'; });
    if (address.host.empty()) {
        return std::nullopt;
    }
    return address;
}

}  // namespace

std::string LiveAddressOf(const std::string& serverUrl) {
    const auto address = Parse(serverUrl);
    return address ? "ws://" + address->host + ":" + address->port + kLivePath : "";
}

// Everything that the link's own thread touches. The main thread only posts to it and takes its inbox.
struct LiveLink::Worker : std::enable_shared_from_this<Worker> {
    // Declared before the resolver and the stream, which use it, so that it is destroyed after
    // them.
    asio::io_context io{1};
    // Keeps run() from returning while nothing is pending; the link's destructor has it released.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    Tcp::resolver resolver{io};
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws =
        std::make_unique<websocket::stream<beast::tcp_stream>>(io);
    // Filled by the handshake, and a member because it must outlast that call; FollowRedirect
    // reads the status and the location from it.
    websocket::response_type answer;
    LiveLink::Kind kind;
    int redirects = 1;
    beast::flat_buffer buffer;
    // While a write is under way its text stays at the front, since the socket reads straight from
    // that string.
    std::deque<std::string> outbox;
    bool open = false;
    bool ended = false;

    // Guards the inbox and the reason below, the two fields that both threads use while the link
    // runs.
    std::mutex mutex;
    std::vector<std::string> inbox;
    std::optional<std::string> closedBecause;

    void Start(const Address& address, std::string token) {
        resolver.async_resolve(address.host, address.port,
                               [self = shared_from_this(), address, token = std::move(token)](
                                   beast::error_code error, const Tcp::resolver::results_type& found) {
                                   if (error) {
                                       self->End("the server's name is not known: " + error.message());
                                       return;
                                   }
                                   // Bounds the connecting; an attempt that runs out of time
                                   // arrives below as an error.
                                   beast::get_lowest_layer(*self->ws).expires_after(std::chrono::seconds(10));
                                   beast::get_lowest_layer(*self->ws).async_connect(
                                       found,
                                       [self, address, token](beast::error_code error, const Tcp::endpoint&) {
                                           if (error) {
                                               self->End("the server does not answer: " + error.message());
                                               return;
                                           }
                                           self->Handshake(address, token);
                                       });
                               });
    }

    void Handshake(const Address& address, const std::string& token) {
        beast::get_lowest_layer(*ws).socket().set_option(Tcp::no_delay(true));
        // The WebSocket stream keeps its own timeouts from here on, and the connect timer beneath
        // must not run beside them.
        beast::get_lowest_layer(*ws).expires_never();
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        // With pings on, a quiet link is probed after half this time, so 5 of 10 seconds; silence
        // for the whole of it fails the pending read.
        timeout.idle_timeout = kind.idleTimeout;
        timeout.keep_alive_pings = true;
        ws->set_option(timeout);
        ws->read_message_max(kMaxFrameBytes);
        ws->set_option(websocket::stream_base::decorator([token](websocket::request_type& request) {
            request.set(beast::http::field::authorization, "Bearer " + token);
        }));
        ws->async_handshake(answer, address.host + ":" + address.port, kind.path,
                            [self = shared_from_this(), token](beast::error_code error) {
                                if (error) {
                                    if (self->FollowRedirect(token)) {
                                        return;
                                    }
                                    self->End("the server refused the link: " + error.message());
                                    return;
                                }
                                self->open = true;
                                // Frames queued while connecting have waited for this. Writing the
                                // first is enough, as each finished write starts the next.
                                if (!self->outbox.empty()) {
                                    self->Write();
                                }
                                self->Read();
                            });
    }

    // A server, or a proxy in front of it, may answer the upgrade with 307 and the address to link to
    // instead: the link follows one. A room on another server of the same database is reached otherwise: the
    // server ends the link and names that server's address (`MatchMaking`).
    bool FollowRedirect(const std::string& token) {
        const std::string location(answer[beast::http::field::location]);
        // The count drops only for a 307, as the test before it stops the others: the first finds
        // 1 and passes, a second finds 0 and is refused.
        if (answer.result() != beast::http::status::temporary_redirect || redirects-- <= 0 ||
            !location.starts_with("ws://")) {
            return false;
        }
        const auto address = Parse("http://" + location.substr(5));
        if (!address) {
            return false;
        }
        beast::error_code ignored;
        beast::get_lowest_layer(*ws).socket().close(ignored);
        // This runs inside the old stream's own handler, so that stream is let go only later.
        asio::post(io, [self = shared_from_this(), old = std::shared_ptr(std::move(ws)), address = *address,
                        token] { self->Start(address, token); });
        // The posted Start runs after this handler returns, and so finds the new stream in place.
        ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
        answer = {};
        return true;
    }

    void Read() {
        ws->async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->End(error == websocket::error::closed ? "the server closed the link" : error.message());
                return;
            }
            {
                const std::scoped_lock lock(self->mutex);
                self->inbox.push_back(beast::buffers_to_string(self->buffer.data()));
            }
            // Without this the next message would be appended to the one just taken.
            self->buffer.consume(self->buffer.size());
            self->Read();
        });
    }

    void Queue(std::string text) {
        if (ended) {
            return;
        }
        outbox.push_back(std::move(text));
        // Only one write may run at a time. A size of 1 after the push means that none does; a
        // second or third frame is left to the handler of the write before it.
        if (open && outbox.size() == 1) {
            Write();
        }
    }

    void Write() {
        ws->text(true);
        ws->async_write(asio::buffer(outbox.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            // A link that ended meanwhile sends nothing more.
                            if (error || self->ended) {
                                self->End(error.message());
                                return;
                            }
                            self->outbox.pop_front();
                            if (!self->outbox.empty()) {
                                self->Write();
                            }
                        });
    }

    // The first reason stands: closing the socket makes pending operations fail, and their
    // handlers come back here to find the link already ended.
    void End(const std::string& reason) {
        if (std::exchange(ended, true)) {
            return;
        }
        beast::error_code ignored;
        beast::get_lowest_layer(*ws).socket().close(ignored);
        const std::scoped_lock lock(mutex);
        closedBecause = reason;
    }
};

LiveLink::LiveLink(const std::string& serverUrl, const std::string& accessToken)
    : LiveLink(serverUrl, accessToken, Kind{}) {}

LiveLink::LiveLink(const std::string& serverUrl, const std::string& accessToken, Kind kind)
    : worker_(std::make_shared<Worker>()), kind_(std::move(kind)) {
    worker_->kind = kind_;
    engine::World::FrameBegan().Add(this, [this] { Pump(); });
    const auto address = Parse(serverUrl);
    if (!address) {
        // No thread runs yet, so no lock is needed. Pump reports this in a later frame, when the
        // owner has had the chance to set onClosed.
        worker_->closedBecause = "playing together needs a server at an http:// address";
        return;
    }
    worker_->Start(*address, accessToken);
    // The thread's own pointer keeps the io_context alive until run() returns, so the destructor
    // need not wait for it.
    std::thread([worker = worker_] { worker->io.run(); }).detach();
    running_ = true;
}

LiveLink::~LiveLink() {
    // Without a thread nothing would run what is posted, and it would keep the worker, and its sockets'
    // files, alive for good.
    if (!running_) {
        return;
    }
    // The thread ends by itself once the socket is closed and nothing more is pending.
    asio::post(worker_->io, [worker = worker_] {
        worker->End("closed");
        // Covers a link that is still looking up its server's name and has no open socket to
        // close.
        worker->resolver.cancel();
        worker->work.reset();
    });
}

void LiveLink::Send(const nlohmann::json& frame) {
    if (state_ == State::Closed || !running_) {
        return;
    }
    // The frame is turned into text here, on the caller's thread, so the worker never touches the
    // caller's object.
    asio::post(worker_->io,
               [worker = worker_, text = frame.dump()]() mutable { worker->Queue(std::move(text)); });
}

void LiveLink::Pump() {
    if (state_ == State::Closed) {
        return;
    }
    std::vector<std::string> frames;
    std::optional<std::string> closed;
    {
        // Held only for the swap, so handlers never block the reading thread. Taking the reason
        // under the same lock lets the frames that came before the end be delivered ahead of it.
        const std::scoped_lock lock(worker_->mutex);
        frames.swap(worker_->inbox);
        closed = worker_->closedBecause;
    }
    const engine::Lifetime alive = lifetime();
    for (const std::string& text : frames) {
        // The link counts as open from the first message received, not from the handshake.
        if (state_ == State::Connecting) {
            state_ = State::Open;
        }
        nlohmann::json frame = nlohmann::json::parse(text, nullptr, false);
        if (!frame.is_object()) {
            engine::Log::Warning("The server sent a co-op frame that is no JSON object");
            continue;
        }
        if (frame.value("op", "") == "pong" && frame.contains("t") && frame["t"].is_number()) {
            // A pong brings back the time its ping carried: sent at 5000 and handled at 5042, it
            // gives 42, the wait for this frame included.
            roundTripMs_ = NowMs() - frame["t"].get<double>();
            continue;
        }
        if (onFrame) {
            engine::Guarded("a co-op frame", [&] { onFrame(frame); });
        }
        // A handler may have ended the link, and with it this object.
        if (!alive.IsAlive() || state_ == State::Closed) {
            return;
        }
    }
    if (closed) {
        // Set before the handler runs, so that it sees a closed link, and so that later frames
        // return early and report the end only once. Nothing may touch the object after the
        // handler, which may have destroyed it.
        state_ = State::Closed;
        if (onClosed) {
            onClosed(*closed);
        }
        return;
    }
    if (kind_.pingEveryMs > 0 && NowMs() - lastPing_ >= kind_.pingEveryMs) {
        lastPing_ = NowMs();
        Send({{"op", "ping"}, {"t", lastPing_}});
    }
}

}  // namespace services
