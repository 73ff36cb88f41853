/*
 * Runs whole copies of the game's chat client against real HTTP servers inside this process and
 * prints how long lines take and how many requests idle players make. MeasureChat starts the
 * servers and gives their addresses to Deliveries and IdleRequests, which get signed-in,
 * subscribed players from Talkers. Nothing moves by itself: FramesUntil steps the driver and then
 * services each chat, so replies and lines are taken in on this one thread, frame by frame. Each
 * wait is therefore a condition handed to FramesUntil. The players write what they saw into their
 * own fields, which the measuring functions read between frames.
 */
#include "bench/chat.h"

#include <fmt/format.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "backend/http/http_server.h"
#include "backend/secrets.h"
#include "backend/service.h"
#include "driver/driver.h"
#include "services/backend/backend_client.h"
#include "services/backend/http_transport.h"
#include "services/chat/chat_client.h"
#include "services/coop/live_link.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

constexpr int kLines = 60;
constexpr int kIdlePlayers = 100;
// Also part of the limit in FramesUntil, since the idle measurement spends this long in a single
// wait.
constexpr auto kIdleFor = std::chrono::seconds(10);
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr auto kPatience = std::chrono::seconds(20);
const std::string kChannel = "CH04";

double SecondsNow() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The chat's requests that a game makes, counted. (The backend's client also asks every 10 seconds whether
// the session is still its own, chat or no chat.)
class Counted : public services::Transport {
public:
    // The counter sits in front of the real HTTP transport, so a counted request still makes its
    // full trip to the server.
    explicit Counted(const std::string& url) : inner_(url, services::Pace::WhenReady) {}
    void Send(const backend::Request& request, Done done) override {
        sent += request.call.starts_with("chat.") ? 1 : 0;
        inner_.Send(request, std::move(done));
    }
    int sent = 0;

private:
    services::HttpTransport inner_;
};

// One copy of the game: its own connection to the server and its own chat, pushed to or not.
struct Talker : services::ChatClientListener {
    // The link maker runs after this constructor has returned, so it copies the url and reads the
    // access token only when it makes the link; at construction nobody has signed in yet. An empty
    // maker leaves the chat without a link, which is the polling case. Both the maker and the chat
    // keep the address of this object, so a Talker must not move.
    Talker(const std::string& url, bool pushed)
        : transport(url),
          backend(transport),
          chat(backend, *this,
               pushed ? services::ChatClient::LinkMaker([this, url] {
                   return std::make_unique<services::LiveLink>(
                       url, backend.AccessToken(),
                       services::LiveLink::Kind{.path = "/v1/chat", .pingEveryMs = 0});
               })
                      : services::ChatClient::LinkMaker()) {}

    // Subscribing waits for the connection; Talkers only calls Connect and then watches
    // `subscribed`.
    void OnConnected() override { chat.Subscribe(kChannel); }
    void OnDisconnected() override {}
    void OnSubscribed(const std::string&) override { subscribed = true; }
    void OnUnsubscribed(const std::string&) override {}
    // The arrival is stamped here, while the chat is being serviced, so a delay includes the wait
    // for the reader's next frame. The text is the key, so the lines of one run must differ; a
    // repeated text would overwrite the earlier time.
    void OnPublicMessage(const std::string&, const services::ChatLine& line) override {
        arrived[Json::parse(line.Message).at("c").get<std::string>()] = Clock::now();
    }
    void OnNotice(const std::string&, const std::string&) override {}

    // The order of these members matters: the backend is built on the transport and the chat on
    // the backend, and they are destroyed in reverse.
    const engine::Tracked owner;
    Counted transport;
    services::BackendClient backend;
    services::ChatClient chat;
    bool subscribed = false;
    std::map<std::string, Clock::time_point> arrived;
};

// Runs frames at the game's pace, each pumping every chat, until the condition holds.
void FramesUntil(driver::Driver& driver, const std::vector<std::unique_ptr<Talker>>& talkers,
                 const std::function<bool()>& condition) {
    // The limit is 30 seconds for one wait: the 10 that IdleRequests spends on purpose and 20 more
    // for slowness. The condition is tested before the first sleep, so one that already holds
    // costs no frame.
    for (const auto deadline = Clock::now() + kPatience + kIdleFor; !condition();) {
        if (Clock::now() > deadline) {
            throw std::runtime_error("the chat did not deliver in time");
        }
        std::this_thread::sleep_for(kFrame);
        // The driver goes first, so that what it brings in is there for the chats in the same
        // frame.
        driver.Step();
        for (const auto& talker : talkers) {
            talker->chat.Service(SecondsNow());
        }
    }
}

// Signed in, linked where pushed, and subscribed.
std::vector<std::unique_ptr<Talker>> Talkers(driver::Driver& driver, const std::vector<std::string>& urls,
                                             int count, bool pushed) {
    // Held by pointer, so that a talker keeps its address when the vector grows; the sign-in
    // callbacks and the link makers refer to it.
    std::vector<std::unique_ptr<Talker>> talkers;
    int signedIn = 0;
    for (int i = 0; i < count; ++i) {
        // Players are dealt to the servers in turn: with two urls, talker 0 is on the first and
        // talker 1 on the second; with one url, both share it.
        Talker& talker = *talkers.emplace_back(std::make_unique<Talker>(urls[i % urls.size()], pushed));
        talker.backend.GuestSignIn(&talker.owner, backend::NewSecret(), [&](const auto& reply) {
            if (!reply.ok()) {
                throw std::runtime_error("a bench player could not sign in: " + reply.errorCode);
            }
            ++signedIn;
            talker.chat.Connect();
        });
    }
    // All sign-ins are under way together and finish in these frames. The callbacks refer to
    // `signedIn` and the talkers, so the function must not return normally before each has
    // answered. A pushed player counts as ready only once its chat reports the channel as pushed,
    // so that no measurement begins before that.
    FramesUntil(driver, talkers, [&] {
        return signedIn == count && std::ranges::all_of(talkers, [&](const auto& talker) {
                   return talker->subscribed && (!pushed || talker->chat.IsPushed(kChannel));
               });
    });
    return talkers;
}

// The time from a line's sending by the first talker to its arrival at the second, for each line.
std::vector<double> Deliveries(driver::Driver& driver, const std::vector<std::string>& urls) {
    const auto talkers = Talkers(driver, urls, 2, true);
    Talker& sender = *talkers[0];
    Talker& receiver = *talkers[1];
    std::vector<double> delays;
    for (int line = 0; line < kLines; ++line) {
        const std::string text = fmt::format("line {}", line);
        // Taken before publishing, so the sender's own request is part of the delay.
        const Clock::time_point sent = Clock::now();
        sender.chat.PublishMessage(kChannel,
                                   Json{{"t", 0}, {"n", ""}, {"c", text}, {"l", 1}, {"lv", 1}}.dump());
        FramesUntil(driver, talkers, [&] { return receiver.arrived.contains(text); });
        delays.push_back(std::chrono::duration<double, std::milli>(receiver.arrived[text] - sent).count());
        // Lines come at a player's pace, at any moment of the reader's frames.
        const auto pause = std::chrono::milliseconds(100 + (line * 379) % 1000);
        const auto until = Clock::now() + pause;
        FramesUntil(driver, talkers, [&] { return Clock::now() >= until; });
    }
    // Print takes its percentiles by position and relies on this order.
    std::ranges::sort(delays);
    return delays;
}

// The requests a second that idle players with the chat bar shown cost the server, for each thousand.
double IdleRequests(driver::Driver& driver, const std::string& url, bool pushed) {
    const auto talkers = Talkers(driver, {url}, kIdlePlayers, pushed);
    // Counted from here, so that the requests made while signing in and subscribing stay out of
    // the figure.
    int before = 0;
    for (const auto& talker : talkers) {
        before += talker->transport.sent;
    }
    const auto began = Clock::now();
    FramesUntil(driver, talkers, [&] { return Clock::now() - began >= kIdleFor; });
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    int after = 0;
    for (const auto& talker : talkers) {
        after += talker->transport.sent;
    }
    // For example, 50 requests from the 100 players in 10 seconds are 5 a second, or 50 a second
    // for a thousand players.
    return (after - before) / seconds * 1000.0 / kIdlePlayers;
}

// The bench's lines come faster than a player types.
backend::Service::Options Options(const std::string& database) {
    return {.database = database,
            .reportFault = [](const std::string& fault) { std::cerr << "server fault: " << fault << '\n'; },
            .chat = {.linesPerMinute = 100000, .leewayMs = 60000}};
}

// The delays must be sorted and not empty. With 60 of them the median is the one at index 30, and
// the 99th percentile is at 60 * 99 / 100 = 59, which is the slowest line.
void Print(const char* name, const std::vector<double>& delays) {
    std::cout << fmt::format("{} {:.0f} {:.0f}\n", name, delays[delays.size() / 2],
                             delays[delays.size() * 99 / 100])
              << std::flush;
}

}  // namespace

void MeasureChat(driver::Driver& driver) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gladeward chat bench " + backend::RandomHex(8));
    std::filesystem::create_directory(folder);
    try {
        // The service and its server live inside the try block, so both are gone, on success or
        // failure, before the folder with their database is removed. The server is declared second
        // because it uses the service, and so it stops first.
        backend::Service service(Options((folder / "backend.sqlite").string()));
        const backend::HttpServer server(service, backend::HttpServer::Options{});
        const std::string url = fmt::format("http://127.0.0.1:{}", server.port());
        Print("chat_delivery_ms", Deliveries(driver, {url}));
        std::cout << fmt::format("chat_idle_requests_per_s_per_1000 {:.1f}\n",
                                 IdleRequests(driver, url, true));
        std::cout << fmt::format("chat_idle_polling_requests_per_s_per_1000 {:.1f}\n",
                                 IdleRequests(driver, url, false))
                  << std::flush;
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
    std::filesystem::remove_all(folder);

    const char* cluster = std::getenv("GLADEWARD_TEST_POSTGRES");
    if (cluster == nullptr) {
        std::cout << "chat_delivery_across_servers_ms needs PostgreSQL (GLADEWARD_TEST_POSTGRES)\n"
                  << std::flush;
        return;
    }
    // A schema with a random name keeps this run's tables apart from those of other runs on the
    // same cluster.
    const std::string schema = "chat_bench_" + backend::RandomHex(8);
    soci::session(*soci::factory_postgresql(), cluster) << "CREATE SCHEMA " << schema;
    // The search path makes both services work in the new schema. It is joined on with an
    // ampersand, so the address in the environment must already have a query part.
    const std::string database = std::string(cluster) + "&options=-csearch_path%3D" + schema;
    // Two services that share nothing in this process but the database's address, so a line sent
    // to one has to reach the other's player from outside it.
    backend::Service first(Options(database));
    backend::Service second(Options(database));
    const backend::HttpServer firstServer(first, backend::HttpServer::Options{});
    const backend::HttpServer secondServer(second, backend::HttpServer::Options{});
    Print("chat_delivery_across_servers_ms",
          Deliveries(driver, {fmt::format("http://127.0.0.1:{}", firstServer.port()),
                              fmt::format("http://127.0.0.1:{}", secondServer.port())}));
}

}  // namespace bench
