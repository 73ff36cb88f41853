// The co-op limits of a real server process, tried as hostile players would with small clients of our own,
// while an honest player plays beside them. Players of different households come from different addresses
// of the loopback.

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/raw_link.h"
#include "backend/server_process.h"

namespace backend::test {
namespace {

using testing::Each;
using testing::Eq;
using testing::SizeIs;

class LiveLimits : public testing::Test {
protected:
    void TearDown() override {
        links_.clear();
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    void Start(std::vector<std::string> arguments = {}) {
        std::filesystem::create_directories(folder_);
        arguments.insert(arguments.begin(),
                         {"--listen", "127.0.0.1:0", "--database", (folder_ / "db").string()});
        server_.emplace(folder_ / "log", arguments);
        port_ = server_->AwaitPort();
    }
    std::string Log() const { return ReadFile(folder_ / "log"); }
    // Whether the server's log says it within the patience: a busy server writes what it did a moment later.
    bool LogSays(std::string_view text, std::chrono::milliseconds patience = 20s) const {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (Log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    // Two honest players who meet by a code and hear each other.
    void PlayTogether() {
        const std::string code = std::to_string(2000 + games_++);
        RawLink a(port_, NewGuest(port_));
        RawLink b(port_, NewGuest(port_));
        a.Send({{"op", "create"}, {"code", code}});
        ASSERT_TRUE(a.NextOf("room"));
        b.Send({{"op", "join"}, {"code", code}});
        ASSERT_TRUE(b.NextOf("room"));
        b.Send({{"op", "rpc"}, {"kind", 4}, {"json", R"({"p":true})"}});
        const auto heard = a.NextOf("rpc");
        ASSERT_TRUE(heard);
        EXPECT_EQ((*heard)["from"], 2);
    }

    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("gladeward live limits " + RandomHex(8));
    std::optional<ServerProcess> server_;
    int port_ = 0;
    int games_ = 0;
    std::vector<std::unique_ptr<RawLink>> links_;
};

// Guests made by the dozen behind one address hold that address's share of the links, and an honest player
// of another address is served; when the server is full, a newcomer still gets in.
TEST_F(LiveLimits, ACrowdOfGuestsHoldsItsShareOfTheLinksAndHonestPlayersAreServed) {
    Start({"--live-links", "30", "--live-links-per-address", "12"});
    std::vector<std::unique_ptr<RawLink>> crowd;
    int turnedAway = 0;
    // Three households of attackers, each with ten guests that try three links each.
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        for (int guest = 0; guest < 10; ++guest) {
            const std::string token = NewGuest(port_);
            for (int link = 0; link < 3; ++link) {
                auto raw = std::make_unique<RawLink>(port_, token, address);
                raw->Send({{"op", "ping"}, {"t", 1}});
                const auto answer = raw->Next(5s);
                ASSERT_TRUE(answer);
                if ((*answer)["op"] == "closed") {
                    EXPECT_EQ((*answer)["reason"], "TooManyLinks");
                    EXPECT_TRUE(raw->Ends());
                    ++turnedAway;
                } else {
                    crowd.push_back(std::move(raw));
                }
            }
        }
    }
    // Two links of each guest at most, twelve of each address, thirty in all: the third household took
    // places of the first two's.
    EXPECT_GE(turnedAway, 90 - 36);
    const auto alive = std::ranges::count_if(crowd, [](const auto& raw) {
        raw->Send({{"op", "ping"}, {"t", 2}});
        return raw->NextOf("pong", 10s).has_value();
    });
    EXPECT_EQ(alive, 30);
    PlayTogether();
    EXPECT_THAT(Log(), testing::HasSubstr("live: turned away a link"));
    EXPECT_LT(std::ranges::count(Log(), '\n'), 10) << "a line at the first, and a summary a minute";
}

// The attack as it was measured: 1260 guests made in seconds behind one address, trying four idle links each.
// With the server's own limits they hold the address's 256, and the honest players play on.
TEST_F(LiveLimits, TwelveHundredGuestsOfOneAddressCannotShutOutTheOthers) {
    Start();
    std::vector<std::unique_ptr<RawLink>> held;
    int turnedAway = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int guest = 0; guest < 1260; ++guest) {
        const std::string token = NewGuest(port_);
        for (int link = 0; link < 4; ++link) {
            auto raw = std::make_unique<RawLink>(port_, token, "127.0.0.9");
            raw->Send({{"op", "ping"}, {"t", 1}});
            const auto answer = raw->Next(5s);
            ASSERT_TRUE(answer);
            if ((*answer)["op"] == "closed") {
                ++turnedAway;
            } else {
                held.push_back(std::move(raw));
            }
        }
        // The held links answer now and then, as a game's do, so that a slow run does not let them idle out.
        if (guest % 100 == 99) {
            for (const auto& raw : held) {
                raw->Send({{"op", "ping"}, {"t", 3}});
                raw->NextOf("pong", 10s);
            }
        }
    }
    // A link may answer its first ping before the rooms turn it away, so those still open are counted last.
    const auto alive = std::ranges::count_if(held, [](const auto& raw) {
        raw->Send({{"op", "ping"}, {"t", 2}});
        return raw->NextOf("pong", 10s).has_value();
    });
    std::printf(
        "co-op links: 1260 guests of one address tried 5040 links in %.1f s, %d turned away at once, and "
        "hold %zu\n",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), turnedAway,
        static_cast<std::size_t>(alive));
    EXPECT_EQ(alive, 256);
    PlayTogether();
}

// Behind a proxy, the address that the proxy names is the one that the limits count.
TEST_F(LiveLimits, BehindAProxyTheAddressThatItNamesIsCounted) {
    Start({"--address-header", "X-Forwarded-For", "--live-links-per-address", "2"});
    const auto answer = [&](const std::string& forwardedFor) {
        auto raw = std::make_unique<RawLink>(port_, NewGuest(port_), "127.0.0.1", 0, forwardedFor);
        raw->Send({{"op", "ping"}, {"t", 1}});
        std::string op = raw->Next(5s).value_or(json())["op"];
        links_.push_back(std::move(raw));
        return op;
    };
    EXPECT_EQ(answer("203.0.113.5, 198.51.100.7"), "pong");
    EXPECT_EQ(answer("198.51.100.7"), "pong");
    EXPECT_EQ(answer("198.51.100.7"), "closed");
    EXPECT_EQ(answer("198.51.100.8"), "pong") << "another household behind the same proxy";
}

// All 9000 codes tried as fast as the link takes them, by a dozen guests of one address: the private room
// stays private, and its friend walks in.
TEST_F(LiveLimits, ASweepOfAllTheCodesFindsNoPrivateRoom) {
    Start();
    RawLink host(port_, NewGuest(port_));
    host.Send({{"op", "create"}, {"code", "7319"}});
    ASSERT_TRUE(host.NextOf("room"));

    std::vector<std::unique_ptr<RawLink>> sweepers;
    sweepers.reserve(12);
    for (int guest = 0; guest < 12; ++guest) {
        sweepers.push_back(std::make_unique<RawLink>(port_, NewGuest(port_), "127.0.0.5"));
    }
    const auto started = std::chrono::steady_clock::now();
    for (int code = 1000; code <= 9999; ++code) {
        sweepers[code % sweepers.size()]->Send({{"op", "join"}, {"code", std::to_string(code)}});
    }
    std::map<std::string, int> answers;
    for (int code = 1000; code <= 9999; ++code) {
        const auto answer = sweepers[code % sweepers.size()]->Next(10s);
        ASSERT_TRUE(answer) << "at code " << code;
        ++answers[(*answer)["op"] == "room" ? "room" : (*answer).value("reason", "?")];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(answers["room"], 0);
    EXPECT_EQ(answers["NoRoom"], 100) << "the address's hundred tries";
    EXPECT_EQ(answers["TooManyJoins"], 8900);
    // The address has one try back every 30 seconds.
    const double days = (9000 - 100) * 30.0 / 86400;
    std::printf(
        "co-op code sweep: 9000 codes answered in %.1f s, of which 100 tried; the rest would take %.1f "
        "days\n",
        seconds, days);
    EXPECT_GT(days, 2);

    RawLink friendly(port_, NewGuest(port_), "127.0.0.1");
    friendly.Send({{"op", "join"}, {"code", "7319"}});
    const auto entered = friendly.NextOf("room");
    ASSERT_TRUE(entered);
    EXPECT_EQ((*entered)["code"], "7319");
}

// Signing out ends the session's links within a second: out of the room, with a word to the device.
TEST_F(LiveLimits, ASignedOutSessionsLinkEndsWithinASecond) {
    Start();
    const std::string token = NewGuest(port_);
    RawLink leaving(port_, token);
    RawLink partner(port_, NewGuest(port_));
    leaving.Send({{"op", "match"}});
    ASSERT_TRUE(leaving.NextOf("room"));
    partner.Send({{"op", "match"}});
    ASSERT_TRUE(partner.NextOf("room"));

    const auto ended = std::chrono::steady_clock::now();
    Call(port_, "127.0.0.1", "session.end", json::object(), token);
    const auto left = partner.NextOf("left", 3s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();
    ASSERT_TRUE(left);
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(leaving.NextOf("closed", 1s).value_or(json())["reason"], "SessionEnded");
    EXPECT_TRUE(leaving.Ends(2s));
    std::printf("co-op link of a signed-out session: its partner heard it leave %.2f s later\n", seconds);
    EXPECT_FALSE(partner.NextOf("rpc", 1s)) << "nothing relayed after";
    PlayTogether();
}

// Two hundred thousand bad frames write a few lines of log, and the partner plays on.
TEST_F(LiveLimits, AFloodOfBadFramesWritesAFewLinesOfLog) {
    Start();
    RawLink flooder(port_, NewGuest(port_), "127.0.0.6");
    RawLink partner(port_, NewGuest(port_));
    flooder.Send({{"op", "match"}});
    ASSERT_TRUE(flooder.NextOf("room"));
    partner.Send({{"op", "match"}});
    ASSERT_TRUE(partner.NextOf("room"));
    const std::size_t before = Log().size();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 200000; ++i) {
        flooder.SendText(i % 2 == 0 ? R"({"op":"set","obj":9,"props":{}})" : "{not json");
    }
    flooder.Send({{"op", "ping"}, {"t", 7}});
    ASSERT_TRUE(flooder.NextOf("pong", 30s)) << "every frame has been read";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::size_t written = Log().size() - before;
    std::printf("co-op log flood: 200000 bad frames in %.1f s wrote %zu bytes of log\n", seconds, written);
    EXPECT_LT(written, 1000u);
    partner.Send({{"op", "rpc"}, {"kind", 4}, {"json", R"({"p":false})"}});
    EXPECT_TRUE(flooder.NextOf("rpc"));
}

// Forty partners that stop reading hold the relay's share of memory and no more: the slowest readers are let
// go, and an honest pair plays on.
TEST_F(LiveLimits, PartnersThatStopReadingHoldNoMoreThanTheRelaysShare) {
    Start({"--live-queued-bytes", std::to_string(16 << 20), "--live-queued-bytes-per-link",
           std::to_string(8 << 20)});
    PlayTogether();
    const double baseline = server_->ResidentMiB();
    struct Pair {
        std::unique_ptr<RawLink> sender;
        std::unique_ptr<RawLink> sleeper;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 40; ++i) {
        Pair pair{std::make_unique<RawLink>(port_, NewGuest(port_), "127.0.0.7"),
                  std::make_unique<RawLink>(port_, NewGuest(port_), "127.0.0.8", 4096)};
        const std::string code = std::to_string(3000 + i);
        pair.sender->Send({{"op", "create"}, {"code", code}});
        ASSERT_TRUE(pair.sender->NextOf("room"));
        pair.sleeper->Send({{"op", "join"}, {"code", code}});
        ASSERT_TRUE(pair.sender->NextOf("joined"));
        pair.sender->Send({{"op", "spawn"}, {"obj", 1}, {"kind", "Player"}, {"props", json::object()}});
        pairs.push_back(std::move(pair));
    }
    // Each sender says eight megabytes that its partner never reads, more than the system's buffers take:
    // 320 in all, against a share of sixteen.
    const std::string tower(4000, 'x');
    double highest = baseline;
    for (int round = 0; round < 2048; ++round) {
        for (Pair& pair : pairs) {
            pair.sender->Send({{"op", "set"}, {"obj", 1}, {"props", {{"tower", tower}}}});
        }
        if (round % 128 == 0) {
            highest = std::max(highest, server_->ResidentMiB());
        }
    }
    for (Pair& pair : pairs) {
        pair.sender->Send({{"op", "ping"}, {"t", 1}});
        ASSERT_TRUE(pair.sender->NextOf("pong", 30s));
    }
    highest = std::max(highest, server_->ResidentMiB());
    std::printf(
        "co-op relay memory: %.0f MiB before forty partners that stop reading, at most %.0f MiB after\n",
        baseline, highest);
    EXPECT_LT(highest - baseline, 48) << "the share of sixteen, with room for the allocator";
    EXPECT_TRUE(LogSays("read too slowly")) << Log();
    PlayTogether();
}

}  // namespace
}  // namespace backend::test
