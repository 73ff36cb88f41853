#include "backend/live/link.h"

#include <algorithm>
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

class Link : public Peer, public std::enable_shared_from_this<Link> {
public:
    Link(asio::ip::tcp::socket socket, Rooms& rooms) : ws_(std::move(socket)), rooms_(rooms) {}

    void Start(beast::http::request<beast::http::string_body> request, Caller caller) {
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.idle_timeout = kIdleTimeout;
        // Also for the goodbye of a link that the server ends.
        timeout.handshake_timeout = kIdleTimeout;
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.read_message_max(kMaxFrameBytes);
        beast::error_code error;
        const auto remote = beast::get_lowest_layer(ws_).socket().remote_endpoint(error);
        if (!error && caller.address.empty()) {
            caller.address = AddressKey(remote.address());
        }
        // Kept until the handshake is over.
        request_ = std::move(request);
        ws_.async_accept(request_, [self = shared_from_this(),
                                    caller = std::move(caller)](beast::error_code error) mutable {
            if (error) {
                self->End();
                return;
            }
            // Only now may it be sent a frame, such as the one that turns it away.
            self->rooms_.Join(self, std::move(caller));
            self->Read();
        });
    }

    void Deliver(std::string text) override {
        // Counted as it is handed over, so that frames on their way to the link's thread count too.
        if (!rooms_.Queue(*this, text.size())) {
            Close();
            return;
        }
        asio::post(ws_.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
            if (self->ended_) {
                return;
            }
            self->outbox_.push_back(std::move(text));
            if (self->outbox_.size() == 1) {
                self->Write();
            }
        });
    }

    // May be called while the link is going, so it holds on to it only if it can.
    void Close() override {
        if (auto self = weak_from_this().lock()) {
            asio::post(ws_.get_executor(), [self] { beast::get_lowest_layer(self->ws_).close(); });
        }
    }

    void CloseWith(std::string last) override {
        if (auto self = weak_from_this().lock()) {
            asio::post(ws_.get_executor(), [self, last = std::move(last)]() mutable {
                if (self->ended_ || self->closing_) {
                    return;
                }
                self->closing_ = true;
                self->rooms_.Queue(*self, last.size());
                self->outbox_.push_back(std::move(last));
                if (self->outbox_.size() == 1) {
                    self->Write();
                }
            });
        }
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
                            self->rooms_.Sent(*self, self->outbox_.front().size());
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty()) {
                                self->Write();
                            } else if (self->closing_) {
                                // The last frame has gone: the link ends as the device reads it.
                                self->ws_.async_close(websocket::close_code::policy_error,
                                                      [self](beast::error_code) { self->End(); });
                            }
                        });
    }

    // Whichever of reading and writing fails first tells the rooms, once.
    void End() {
        if (std::exchange(ended_, true)) {
            return;
        }
        rooms_.Leave(*this);
        rooms_.Forget(*this);
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    websocket::stream<beast::tcp_stream> ws_;
    beast::http::request<beast::http::string_body> request_;
    Rooms& rooms_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    bool ended_ = false;
    // Sending its last frame, after which it ends.
    bool closing_ = false;
};

}  // namespace

void Serve(asio::ip::tcp::socket socket, beast::http::request<beast::http::string_body> request, Rooms& rooms,
           Caller caller) {
    std::make_shared<Link>(std::move(socket), rooms)->Start(std::move(request), std::move(caller));
}

std::string AddressKey(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    if (address.is_v4()) {
        return address.to_string();
    }
    asio::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

std::string AddressKey(const std::string& address) {
    beast::error_code error;
    const asio::ip::address parsed = asio::ip::make_address(address, error);
    return error ? address : AddressKey(parsed);
}

}  // namespace backend::live
