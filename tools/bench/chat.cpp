#include "bench/chat.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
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

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

constexpr int kLines = 60;
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr auto kPatience = std::chrono::seconds(20);
const std::string kChannel = "CH04";

double SecondsNow() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// One copy of the game: its own connection to the server and its own chat.
struct Talker : services::ChatClientListener {
    explicit Talker(int port)
        : transport(fmt::format("http://127.0.0.1:{}", port), services::Pace::WhenReady),
          backend(transport) {}

    void OnConnected() override { chat.Subscribe(kChannel); }
    void OnDisconnected() override {}
    void OnSubscribed(const std::string&) override { subscribed = true; }
    void OnUnsubscribed(const std::string&) override {}
    void OnPublicMessage(const std::string&, const services::ChatLine& line) override {
        arrived[Json::parse(line.Message).at("c").get<std::string>()] = Clock::now();
    }
    void OnNotice(const std::string&, const std::string&) override {}

    const engine::Tracked owner;
    services::HttpTransport transport;
    services::BackendClient backend;
    services::ChatClient chat{backend, *this};
    bool subscribed = false;
    std::map<std::string, Clock::time_point> arrived;
};

// Runs frames at the game's pace, each pumping both chats, until the condition holds.
void FramesUntil(driver::Driver& driver, const std::vector<Talker*>& talkers,
                 const std::function<bool()>& condition) {
    for (const auto deadline = Clock::now() + kPatience; !condition();) {
        if (Clock::now() > deadline) {
            throw std::runtime_error("the chat did not deliver in time");
        }
        std::this_thread::sleep_for(kFrame);
        driver.Step();
        for (Talker* talker : talkers) {
            talker->chat.Service(SecondsNow());
        }
    }
}

void SignIn(driver::Driver& driver, Talker& talker) {
    bool done = false;
    talker.backend.GuestSignIn(&talker.owner, backend::NewSecret(), [&](const auto& reply) {
        if (!reply.ok()) {
            throw std::runtime_error("a bench player could not sign in: " + reply.errorCode);
        }
        done = true;
    });
    FramesUntil(driver, {}, [&] { return done; });
    talker.chat.Connect();
}

}  // namespace

void MeasureChat(driver::Driver& driver) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gladeward chat bench " + backend::RandomHex(8));
    std::filesystem::create_directory(folder);
    std::vector<double> delays;
    try {
        backend::Service service(
            {.database = folder / "backend.sqlite", .reportFault = [](const std::string& fault) {
                 std::cerr << "server fault: " << fault << '\n';
             }});
        const backend::HttpServer listener(service, backend::HttpServer::Options{});
        Talker sender(listener.port());
        Talker receiver(listener.port());
        SignIn(driver, sender);
        SignIn(driver, receiver);
        FramesUntil(driver, {&sender, &receiver}, [&] { return sender.subscribed && receiver.subscribed; });
        for (int line = 0; line < kLines; ++line) {
            const std::string text = fmt::format("line {}", line);
            const Clock::time_point sent = Clock::now();
            sender.chat.PublishMessage(kChannel,
                                       Json{{"t", 0}, {"n", ""}, {"c", text}, {"l", 1}, {"lv", 1}}.dump());
            FramesUntil(driver, {&sender, &receiver}, [&] { return receiver.arrived.contains(text); });
            delays.push_back(
                std::chrono::duration<double, std::milli>(receiver.arrived[text] - sent).count());
            // Lines come at a player's pace, at any moment of the reader's round of polls.
            const auto pause = std::chrono::milliseconds(100 + (line * 379) % 1000);
            const auto until = Clock::now() + pause;
            FramesUntil(driver, {&sender, &receiver}, [&] { return Clock::now() >= until; });
        }
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
    std::filesystem::remove_all(folder);
    std::ranges::sort(delays);
    std::cout << fmt::format("chat_delivery_ms {:.0f} {:.0f}\n", delays[delays.size() / 2],
                             delays[delays.size() * 99 / 100])
              << std::flush;
}

}  // namespace bench
