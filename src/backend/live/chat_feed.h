#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

namespace backend {
class Service;
}

// The public chat pushed to the games that show it: each holds a chat link, a WebSocket on the server's own
// port, and hears every new line of its channel as soon as this server knows of it. The lines stay in their
// table; servers that share one PostgreSQL database tell each other that there are new ones through
// LISTEN/NOTIFY, and a server on SQLite pushes its own.
namespace backend::live {

inline constexpr const char* kChatPath = "/v1/chat";

struct ChatFeedLimits {
    // Links of one account at once, and of all accounts: a newer one past these is closed at once.
    std::size_t linksPerAccount = 4;
    std::size_t links = 20000;
    // Lines waiting for a slow device; past this it is let go, and reads on from its last line when it
    // comes back.
    std::size_t outbox = 2000;
    // A game only asks to hear a channel: a frame longer than this closes its link.
    std::size_t frameBytes = 1024;
    // How often the links' sessions are checked again, all in one look, so that the link of a session that
    // ended is let go within about this long.
    std::chrono::milliseconds checkEvery = std::chrono::milliseconds(500);
};

class ChatFeed {
public:
    using Log = std::function<void(const std::string&)>;

    // `database` is the service's: a "postgresql://" address, or a SQLite file whose lines only this
    // server writes. Takes the service's word of the lines it commits.
    ChatFeed(Service& service, std::string database, Log log, ChatFeedLimits limits = {});
    ~ChatFeed();

    ChatFeed(const ChatFeed&) = delete;
    ChatFeed& operator=(const ChatFeed&) = delete;

    // Takes over a connection whose request asks to upgrade, for the account and session whose access token
    // it carries.
    void Serve(boost::asio::ip::tcp::socket socket,
               boost::beast::http::request<boost::beast::http::string_body> request, std::string account,
               std::string session);
    // Ends every link, as the server stops.
    void CloseAll();

    std::size_t LinkCount() const;

    // Everything that the feed's thread and its links share.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace backend::live
