#pragma once

// Small clients of the co-op rooms for tests against real server processes: plain calls from one of the
// loopback's addresses, new guests, and a live link that sends whatever it is told and reads only when asked.

#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "backend/secrets.h"

namespace backend::test {

namespace raw {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;
using nlohmann::json;
using namespace std::chrono_literals;
}  // namespace raw
using namespace raw;

// A connection from one of the loopback's addresses.
inline Tcp::socket From(asio::io_context& io, const std::string& address, int port, int receiveBuffer = 0) {
    Tcp::socket socket(io);
    socket.open(Tcp::v4());
    if (receiveBuffer > 0) {
        socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    }
    socket.bind({asio::ip::make_address(address), 0});
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    return socket;
}

// One call over plain HTTP, from that address.
inline json Call(int port, const std::string& from, const std::string& call, const json& body,
                 const std::string& token = "") {
    asio::io_context io;
    beast::tcp_stream stream(From(io, from, port));
    http::request<http::string_body> request{http::verb::post, "/v1/" + call, 11};
    request.set(http::field::host, "127.0.0.1");
    request.set("Idempotency-Key", RandomHex(16));
    if (!token.empty()) {
        request.set(http::field::authorization, "Bearer " + token);
    }
    request.body() = body.dump();
    request.prepare_payload();
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    return json::parse(response.body());
}

// A new guest's access token. Each signs up from an address of its own, apart from where it plays from.
inline std::string NewGuest(int port) {
    static int guests = 0;
    ++guests;
    const std::string from = "127.0.1." + std::to_string(1 + guests % 250);
    return Call(port, from, "account.guestSignIn", {{"secret", NewSecret()}}).at("access_token");
}

// A live link of our own, or a chat link: it sends whatever it is told, and reads only when asked.
class RawLink {
public:
    RawLink(int port, const std::string& token, const std::string& from = "127.0.0.1", int receiveBuffer = 0,
            const std::string& forwardedFor = "", const std::string& path = "/v1/live")
        : ws_(From(io_, from, port, receiveBuffer)) {
        ws_.set_option(
            websocket::stream_base::decorator([token, forwardedFor](websocket::request_type& request) {
                request.set(http::field::authorization, "Bearer " + token);
                if (!forwardedFor.empty()) {
                    request.set("X-Forwarded-For", forwardedFor);
                }
            }));
        // Frames go at once, as a game's do, rather than wait for the server to acknowledge the last one.
        ws_.next_layer().set_option(Tcp::no_delay(true));
        ws_.handshake("127.0.0.1", path);
    }

    void Send(const json& frame) { SendText(frame.dump()); }
    void SendText(std::string text) {
        bool done = false;
        ws_.text(true);
        ws_.async_write(asio::buffer(text), [&](beast::error_code error, std::size_t) {
            done = true;
            ended_ = ended_ || error;
        });
        while (!done && Run(std::chrono::steady_clock::now() + 10s)) {
        }
    }
    // The next frame within the patience; nothing when none came or the link ended.
    std::optional<json> Next(std::chrono::milliseconds patience = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (got_.empty() && !ended_ && std::chrono::steady_clock::now() < deadline) {
            if (!reading_) {
                reading_ = true;
                ws_.async_read(buffer_, [this](beast::error_code error, std::size_t) {
                    reading_ = false;
                    if (error) {
                        ended_ = true;
                        return;
                    }
                    got_.push_back(json::parse(beast::buffers_to_string(buffer_.data())));
                    buffer_.consume(buffer_.size());
                });
            }
            Run(deadline);
        }
        if (got_.empty()) {
            return std::nullopt;
        }
        json next = std::move(got_.front());
        got_.pop_front();
        return next;
    }
    // The next frame of this operation, skipping the others.
    std::optional<json> NextOf(std::string_view op, std::chrono::milliseconds patience = 10s) {
        for (const auto deadline = std::chrono::steady_clock::now() + patience;
             std::chrono::steady_clock::now() < deadline;) {
            auto frame = Next(std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()));
            if (!frame || (*frame)["op"] == op) {
                return frame;
            }
        }
        return std::nullopt;
    }
    // Whether the server ends it within the patience; what came before is read and passed over.
    bool Ends(std::chrono::milliseconds patience = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!ended_ && std::chrono::steady_clock::now() < deadline) {
            Next(std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                       std::chrono::steady_clock::now()));
            got_.clear();
        }
        return ended_;
    }

private:
    // Runs one handler; false when none came in time.
    bool Run(std::chrono::steady_clock::time_point deadline) {
        if (io_.stopped()) {
            io_.restart();
        }
        return io_.run_one_until(deadline) > 0;
    }

    asio::io_context io_;
    websocket::stream<Tcp::socket> ws_;
    beast::flat_buffer buffer_;
    std::deque<json> got_;
    bool reading_ = false;
    bool ended_ = false;
};

}  // namespace backend::test
