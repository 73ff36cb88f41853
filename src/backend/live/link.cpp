#include "backend/live/link.h"

#include <deque>
#include <memory>
#include <utility>

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "backend/live/rooms.h"

namespace backend::live {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

constexpr std::size_t kMaxFrameBytes = 16384;
// A link that stops answering pings is given up after this long: a partner whose device died leaves the
// room within it.
constexpr auto kIdleTimeout = std::chrono::seconds(10);
// Frames waiting for a slow device; past this it is too far behind to play and is let go.
constexpr std::size_t kMaxOutbox = 4096;

class Link : public Peer, public std::enable_shared_from_this<Link> {
public:
    Link(asio::ip::tcp::socket socket, Rooms& rooms) : ws_(std::move(socket)), rooms_(rooms) {}

    void Start(beast::http::request<beast::http::string_body> request, std::string account) {
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.idle_timeout = kIdleTimeout;
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.read_message_max(kMaxFrameBytes);
        rooms_.Join(shared_from_this(), std::move(account));
        // Kept until the handshake is over.
        request_ = std::move(request);
        ws_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
            if (error) {
                self->End();
                return;
            }
            self->Read();
        });
    }

    void Deliver(std::string text) override {
        asio::post(ws_.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
            if (self->ended_) {
                return;
            }
            if (self->outbox_.size() >= kMaxOutbox) {
                self->Close();
                return;
            }
            self->outbox_.push_back(std::move(text));
            if (self->outbox_.size() == 1) {
                self->Write();
            }
        });
    }

    void Close() override {
        asio::post(ws_.get_executor(),
                   [self = shared_from_this()] { beast::get_lowest_layer(self->ws_).close(); });
    }

private:
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->End();
                return;
            }
            self->rooms_.Receive(*self, beast::buffers_to_string(self->buffer_.data()));
            self->buffer_.consume(self->buffer_.size());
            self->Read();
        });
    }

    void Write() {
        ws_.text(true);
        ws_.async_write(asio::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            // A link that ended meanwhile sends nothing more.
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

    // Whichever of reading and writing fails first tells the rooms, once.
    void End() {
        if (std::exchange(ended_, true)) {
            return;
        }
        rooms_.Leave(*this);
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    websocket::stream<beast::tcp_stream> ws_;
    beast::http::request<beast::http::string_body> request_;
    Rooms& rooms_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    bool ended_ = false;
};

}  // namespace

void Serve(asio::ip::tcp::socket socket, beast::http::request<beast::http::string_body> request, Rooms& rooms,
           std::string account) {
    std::make_shared<Link>(std::move(socket), rooms)->Start(std::move(request), std::move(account));
}

}  // namespace backend::live
