#include "backend/http/http_server.h"

#include <fmt/format.h>

#include <atomic>
#include <list>
#include <optional>
#include <thread>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "backend/live/chat_feed.h"
#include "backend/live/link.h"
#include "backend/live/meeting.h"
#include "backend/live/rooms.h"
#include "backend/live/watch.h"
#include "backend/service.h"

namespace backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Tcp = asio::ip::tcp;
using HttpRequest = http::request<http::string_body>;

constexpr std::uint32_t kMaxHeaderBytes = 8192;
constexpr std::size_t kDiscardBytes = 65536;
constexpr unsigned kHttp11 = 11;
// A buffer larger than this goes back to the system once its request has been read.
constexpr std::size_t kKeptBufferBytes = 65536;
constexpr const char* kRetryAfterSeconds = "1";
// So much of each body is held without asking the budget: the small calls that most requests are always get
// through, and all connections together hold at most this many times their number.
constexpr std::size_t kFreeBodyBytes = 16384;

// The bytes of bodies in flight, shared by all connections.
class BodyBudget {
public:
    explicit BodyBudget(std::size_t most) : most_(most) {}

    bool TryClaim(std::size_t bytes) {
        std::size_t used = used_.load();
        do {
            if (used + bytes > most_) {
                return false;
            }
        } while (!used_.compare_exchange_weak(used, used + bytes));
        return true;
    }
    void Release(std::size_t bytes) { used_ -= bytes; }

private:
    const std::size_t most_;
    std::atomic<std::size_t> used_ = 0;
};

// A request's body as a text that grows as the bytes arrive, never beyond the length that the header gives:
// a header alone sets no memory aside, whatever it announces.
struct ArrivingBody {
    using value_type = std::string;

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields>&, value_type& body) : body_(body) {}

        void init(const boost::optional<std::uint64_t>& length, beast::error_code& error) {
            announced_ = length.value_or(kMaxBodyBytes);
            error = {};
        }

        template <class Buffers>
        std::size_t put(const Buffers& buffers, beast::error_code& error) {
            const std::size_t extra = asio::buffer_size(buffers);
            const std::size_t size = body_.size();
            if (size + extra > body_.capacity()) {
                const std::uint64_t larger = std::max<std::uint64_t>(size + extra, 2 * body_.capacity());
                body_.reserve(std::max<std::size_t>(size + extra, std::min(larger, announced_)));
            }
            body_.resize(size + extra);
            asio::buffer_copy(asio::buffer(body_.data() + size, extra), buffers);
            error = {};
            return extra;
        }

        void finish(beast::error_code& error) { error = {}; }

    private:
        value_type& body_;
        std::uint64_t announced_ = kMaxBodyBytes;
    };
};

// What follows the prefix; empty when the text does not start with it.
std::string After(beast::string_view prefix, beast::string_view text) {
    return text.starts_with(prefix) ? std::string(text.substr(prefix.size())) : "";
}

live::ChatFeedLimits ChatLimits(const HttpServer::Options& options) {
    live::ChatFeedLimits limits = options.chatLinks;
    limits.checkEvery = options.chatSessionCheck;
    return limits;
}

Response Route(Service& service, HttpRequest request, const std::string& address) {
    if (request.method() == http::verb::get && request.target() == "/health") {
        const std::string trouble = service.Trouble();
        return trouble.empty() ? Response{kStatusOk, R"({"status":"ok"})"}
                               : FailureResponse(errors::kUnavailable, trouble);
    }
    std::string call = After("/v1/", request.target());
    if (request.method() != http::verb::post || call.empty()) {
        return FailureResponse(errors::kUnknownCall, "calls are posted to /v1/<call>");
    }
    return service.Handle({.call = std::move(call),
                           .token = After("Bearer ", request[http::field::authorization]),
                           .id = std::string(request["Idempotency-Key"]),
                           .body = std::move(request.body()),
                           .address = address});
}

// One client's requests, one after the other. It lives for as long as an operation of its own is pending.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Tcp::socket socket, Service& service, live::Rooms& rooms, live::ChatFeed& chat,
               asio::thread_pool& workers, BodyBudget& bodies, std::chrono::milliseconds timeout)
        : stream_(std::move(socket)),
          service_(service),
          rooms_(rooms),
          chat_(chat),
          workers_(workers),
          bodies_(bodies),
          timeout_(timeout) {}
    ~Connection() { ReleaseBody(); }

    // Where the connection comes from. Behind a proxy, every connection comes from the proxy, unless the
    // server is told which header names the client's address.
    void Start(const std::string& addressHeader) {
        beast::error_code error;
        const auto peer = stream_.socket().remote_endpoint(error);
        address_ = error ? "" : peer.address().to_string();
        addressHeader_ = addressHeader;
        Read();
    }

    void Read() {
        waitingSince_ = std::chrono::steady_clock::now();
        waiting_ = true;
        parser_.emplace();
        parser_->header_limit(kMaxHeaderBytes);
        parser_->body_limit(kMaxBodyBytes);
        stream_.expires_after(timeout_);
        // The header goes first, so that a body which is too large is refused before any of it is held.
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Connection::HeaderArrived, shared_from_this()));
    }

    // Whether it waits for a request to begin, or for the rest of its header, and since when.
    bool Waiting() const { return waiting_ && !dropped_; }
    std::chrono::steady_clock::time_point waitingSince() const { return waitingSince_; }

    // Makes room for a newcomer. Only a connection that is waiting is dropped, and it has no answer due.
    void Drop() {
        dropped_ = true;
        stream_.close();
    }
    bool dropped() const { return dropped_; }

    // A call that is being worked on still gets its answer.
    void Stop() {
        stopping_ = true;
        if (!answering_) {
            stream_.close();
        }
    }

private:
    void HeaderArrived(beast::error_code error, std::size_t) {
        waiting_ = false;
        if (error) {
            Refuse(error);
            return;
        }
        ReadBody();
    }

    // The budget counts the bytes of the body that have arrived, never those that the header announces: a
    // header alone holds nothing, however large a body it promises.
    void ReadBody() {
        const std::size_t held = buffer_.size() + parser_->get().body().capacity();
        const std::size_t due = held > kFreeBodyBytes ? held - kFreeBodyBytes : 0;
        if (due > claimed_) {
            if (!bodies_.TryClaim(due - claimed_)) {
                ReleaseBody();
                // What has arrived goes at once: the client may go on sending for a while.
                parser_.reset();
                buffer_.clear();
                buffer_.shrink_to_fit();
                Write(FailureResponse(errors::kUnavailable, "the server is busy; try again"), false);
                return;
            }
            claimed_ = due;
        }
        if (parser_->is_done()) {
            RequestArrived({}, 0);
            return;
        }
        http::async_read_some(stream_, buffer_, *parser_,
                              beast::bind_front_handler(&Connection::BodyArrived, shared_from_this()));
    }

    void BodyArrived(beast::error_code error, std::size_t) {
        if (error) {
            Refuse(error);
            return;
        }
        ReadBody();
    }

    void RequestArrived(beast::error_code error, std::size_t) {
        if (error) {
            Refuse(error);
            return;
        }
        answering_ = true;
        // While this executor exists the connections' thread keeps running, so the answer finds its way back.
        auto home = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
        if (beast::websocket::is_upgrade(parser_->get())) {
            Upgrade(std::move(home));
            return;
        }
        asio::post(workers_, [self = shared_from_this(), home = std::move(home)]() mutable {
            const bool keepAlive = self->parser_->keep_alive();
            const std::string address = self->ClientAddress();
            Response response = Route(self->service_, self->Release(), address);
            self->ReleaseBody();
            asio::post(home, [self = std::move(self), response = std::move(response), keepAlive]() mutable {
                self->Write(std::move(response), keepAlive);
            });
        });
    }

    // The live link of the co-op rooms. Its access token is checked first, as a call's would be.
    template <class Home>
    void Upgrade(Home home) {
        // An upgrade has no body, whatever its header let the budget expect.
        ReleaseBody();
        if (parser_->get().target() == live::kChatPath) {
            UpgradeToChat(std::move(home));
            return;
        }
        asio::post(workers_, [self = shared_from_this(), home = std::move(home)]() mutable {
            const auto& request = self->parser_->get();
            std::optional<Service::LiveCaller> caller;
            const std::string address = self->ClientAddress();
            if (request.target() == live::kPath) {
                caller = self->service_.LiveCallerOf(After("Bearer ", request[http::field::authorization]));
            }
            asio::post(home, [self = std::move(self), caller = std::move(caller), address]() mutable {
                if (!caller || self->stopping_) {
                    self->Write(
                        FailureResponse(errors::kNoSession, "the live link needs a valid access token"),
                        false);
                    return;
                }
                self->stream_.expires_never();
                live::Serve(self->stream_.release_socket(), self->Release(), self->rooms_,
                            {.account = std::move(caller->account),
                             .session = std::move(caller->session),
                             .address = live::AddressKey(address)});
            });
        });
    }

    // The chat link, which every server serves itself.
    template <class Home>
    void UpgradeToChat(Home home) {
        asio::post(workers_, [self = shared_from_this(), home = std::move(home)]() mutable {
            std::optional<Service::LiveCaller> caller = self->service_.LiveCallerOf(
                After("Bearer ", self->parser_->get()[http::field::authorization]));
            asio::post(home, [self = std::move(self), caller = std::move(caller)] {
                if (!caller || self->stopping_) {
                    self->Write(
                        FailureResponse(errors::kNoSession, "the chat link needs a valid access token"),
                        false);
                    return;
                }
                self->stream_.expires_never();
                self->chat_.Serve(self->stream_.release_socket(), self->Release(), caller->account,
                                  caller->session);
            });
        });
    }

    void ReleaseBody() { bodies_.Release(std::exchange(claimed_, 0)); }

    // The last address of the proxy's header is the one that the proxy itself saw.
    std::string ClientAddress() const {
        if (addressHeader_.empty()) {
            return address_;
        }
        const beast::string_view forwarded = parser_->get()[addressHeader_];
        std::string last(forwarded.substr(forwarded.rfind(',') + 1));
        std::erase(last, ' ');
        return last.empty() ? address_ : last;
    }

    HttpRequest Release() {
        auto request = parser_->release();
        return HttpRequest(std::move(request.base()), std::move(request.body()));
    }

    // A client that has gone, or has run out of time, is simply dropped.
    void Refuse(beast::error_code error) {
        ReleaseBody();
        const bool malformed = error.category() == beast::error_code(http::error::bad_method).category();
        if (error == http::error::body_limit || error == http::error::header_limit) {
            Write(FailureResponse(errors::kTooLarge, "the request is too large"), false);
        } else if (malformed && error != http::error::end_of_stream) {
            Write(FailureResponse(errors::kBadRequest, "malformed HTTP: " + error.message()), false);
        }
    }

    void Write(Response response, bool keepAlive) {
        response_ = {static_cast<http::status>(response.status), kHttp11};
        response_.set(http::field::content_type, "application/json");
        response_.set(http::field::cache_control, "no-store");
        if (response.status == errors::kUnavailable.status) {
            response_.set(http::field::retry_after, kRetryAfterSeconds);
        }
        response_.keep_alive(keepAlive && !stopping_);
        response_.body() = std::move(response.body);
        response_.prepare_payload();
        stream_.expires_after(timeout_);
        http::async_write(stream_, response_,
                          beast::bind_front_handler(&Connection::Written, shared_from_this()));
    }

    void Written(beast::error_code error, std::size_t) {
        answering_ = false;
        if (error || stopping_) {
            return;
        }
        if (response_.keep_alive()) {
            if (buffer_.capacity() > kKeptBufferBytes) {
                buffer_.shrink_to_fit();
            }
            Read();
            return;
        }
        stream_.socket().shutdown(Tcp::socket::shutdown_send, error);
        Discard({}, 0);
    }

    // Closing with unread input would reset the connection, and the client might never see its answer.
    void Discard(beast::error_code error, std::size_t) {
        if (!error) {
            stream_.async_read_some(buffer_.prepare(kDiscardBytes),
                                    beast::bind_front_handler(&Connection::Discard, shared_from_this()));
        }
    }

    beast::tcp_stream stream_;
    Service& service_;
    live::Rooms& rooms_;
    live::ChatFeed& chat_;
    asio::thread_pool& workers_;
    BodyBudget& bodies_;
    const std::chrono::milliseconds timeout_;
    std::string address_;
    std::string addressHeader_;
    // Of the budget, for the request being read or worked on.
    std::size_t claimed_ = 0;
    bool waiting_ = false;
    bool dropped_ = false;
    std::chrono::steady_clock::time_point waitingSince_;
    beast::flat_buffer buffer_{kMaxBodyBytes};
    std::optional<http::request_parser<ArrivingBody>> parser_;
    http::response<http::string_body> response_;
    bool answering_ = false;
    bool stopping_ = false;
};

}  // namespace

class HttpServer::Listener {
public:
    Listener(Service& service, const Options& options)
        : service_(service),
          options_(options),
          rooms_(options.log, options.live),
          chat_(service, service.database(), options.log, ChatLimits(options)),
          workers_(static_cast<std::size_t>(options.workers)),
          acceptor_(io_, Tcp::endpoint(asio::ip::make_address(options.address), options.port)),
          port_(acceptor_.local_endpoint().port()) {
        if (options.roomsDatabase.starts_with("postgresql://")) {
            const std::string own = options.liveAddress.empty()
                                        ? fmt::format("ws://{}:{}{}", options.address, port_, live::kPath)
                                        : options.liveAddress;
            rooms_.Share(std::make_unique<live::Meeting>(options.roomsDatabase, own, options.live.lease));
        }
        Accept();
        thread_ = std::jthread([this] { io_.run(); });
    }

    ~Listener() {
        asio::post(io_, [this] {
            acceptor_.close();
            rooms_.CloseAll();
            chat_.CloseAll();
            for (const auto& entry : connections_) {
                if (const auto connection = entry.lock()) {
                    connection->Stop();
                }
            }
        });
    }

    std::uint16_t port() const { return port_; }
    live::Rooms& rooms() { return rooms_; }

private:
    void Accept() {
        if (!acceptor_.is_open()) {
            return;
        }
        connections_.remove_if([](const auto& connection) {
            const auto alive = connection.lock();
            return !alive || alive->dropped();
        });
        if (std::ssize(connections_) >= options_.maxConnections && !Idlest()) {
            AcceptLater();
            return;
        }
        acceptor_.async_accept([this](beast::error_code error, Tcp::socket socket) {
            if (error || !acceptor_.is_open()) {
                AcceptLater();
                return;
            }
            // A newcomer beyond the limit takes the place of the connection that has waited longest for
            // a request of its own: idle ones would otherwise keep everybody else out until they time out.
            connections_.remove_if([](const auto& connection) { return connection.expired(); });
            if (std::ssize(connections_) >= options_.maxConnections) {
                if (const auto idlest = Idlest()) {
                    idlest->Drop();
                }
            }
            // An answer's last piece goes at once, rather than after the client has acknowledged the rest.
            socket.set_option(Tcp::no_delay(true), error);
            const auto connection = std::make_shared<Connection>(std::move(socket), service_, rooms_, chat_,
                                                                 workers_, bodies_, options_.timeout);
            connections_.push_back(connection);
            connection->Start(options_.addressHeader);
            Accept();
        });
    }

    std::shared_ptr<Connection> Idlest() const {
        std::shared_ptr<Connection> idlest;
        for (const auto& entry : connections_) {
            const auto connection = entry.lock();
            if (connection && connection->Waiting() &&
                (!idlest || connection->waitingSince() < idlest->waitingSince())) {
                idlest = connection;
            }
        }
        return idlest;
    }

    // Newcomers wait in the system's queue while there is no room, or no file descriptor, for them.
    void AcceptLater() {
        pause_.expires_after(std::chrono::milliseconds(20));
        pause_.async_wait([this](beast::error_code) { Accept(); });
    }

    Service& service_;
    const Options options_;
    live::Rooms rooms_;
    // A signed-out session's links end within a second.
    live::SessionWatch sessions_{
        rooms_, [this](const std::vector<std::string>& ids) { return service_.StillActive(ids); },
        options_.log};
    live::ChatFeed chat_;
    BodyBudget bodies_{options_.maxBodyBytesInFlight};
    asio::io_context io_{1};
    asio::thread_pool workers_;
    Tcp::acceptor acceptor_;
    asio::steady_timer pause_{io_};
    const std::uint16_t port_;
    std::list<std::weak_ptr<Connection>> connections_;
    std::jthread thread_;
};

HttpServer::HttpServer(Service& service, const Options& options)
    : listener_(std::make_unique<Listener>(service, options)) {}

HttpServer::~HttpServer() = default;

std::uint16_t HttpServer::port() const {
    return listener_->port();
}

live::Rooms& HttpServer::rooms() {
    return listener_->rooms();
}

}  // namespace backend
