// Co-op across three real server processes on one PostgreSQL database: each keeps the rooms made on it, and
// they share only the meeting, the waiting players and the codes. Played with small clients of our own,
// honest and hostile.

#include <gmock/gmock.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/raw_link.h"
#include "backend/secrets.h"
#include "backend/server_process.h"

namespace backend::test {
namespace {

using testing::HasSubstr;

class LiveServers : public testing::Test {
protected:
    void SetUp() override {
        const char* cluster = std::getenv("GLADEWARD_TEST_POSTGRES");
        ASSERT_NE(cluster, nullptr) << "run this through ./dev test or tools/with_postgres";
        const std::string schema = "live_" + RandomHex(8);
        soci::session(*soci::factory_postgresql(), cluster) << "CREATE SCHEMA " << schema;
        database_ = std::string(cluster) + "&options=-csearch_path%3D" + schema;
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        servers_.clear();
        std::filesystem::remove_all(folder_);
    }

    // Three servers on the one database, started together.
    void Start(const std::vector<std::string>& extra = {}) {
        for (int i = 0; i < 3; ++i) {
            std::vector<std::string> arguments{"--listen", "127.0.0.1:0",  "--database",
                                               database_,  "--live-lease", "3"};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            servers_.push_back(std::make_unique<ServerProcess>(LogOf(i), arguments));
        }
        for (const auto& server : servers_) {
            ports_.push_back(server->AwaitPort());
        }
    }
    std::filesystem::path LogOf(int server) const { return folder_ / ("log" + std::to_string(server)); }
    std::string Address(int server) const {
        return "ws://127.0.0.1:" + std::to_string(ports_.at(server)) + "/v1/live";
    }

    // A player asks a server for a room, and goes where it is sent, once, as the game does. The room, the
    // refusal, or nothing; `sent` says whether it was sent on, and where the link ends up is `link`.
    std::optional<json> Ask(std::unique_ptr<RawLink>& link, const std::string& token, const json& intent,
                            int* sentTo = nullptr, const std::string& from = "127.0.0.1") {
        link->Send(intent);
        for (bool moved = false;;) {
            auto answer = link->Next(20s);
            if (!answer) {
                return std::nullopt;
            }
            const std::string op = (*answer)["op"];
            if (op == "room" || op == "refused") {
                return answer;
            }
            if (op != "closed" || (*answer)["reason"] != "Moved" || moved) {
                return answer;
            }
            moved = true;
            const std::string to = (*answer)["to"];
            const int port = std::stoi(to.substr(to.rfind(':') + 1));
            for (int i = 0; i < std::ssize(ports_); ++i) {
                if (ports_[i] == port && sentTo != nullptr) {
                    *sentTo = i;
                }
            }
            EXPECT_TRUE(link->Ends());
            link = std::make_unique<RawLink>(port, token, from);
            link->Send(intent);
        }
    }

    struct Player {
        std::string token;
        std::unique_ptr<RawLink> link;
    };
    Player At(int server, const std::string& from = "127.0.0.1") {
        Player player{NewGuest(ports_.at(server))};
        player.link = std::make_unique<RawLink>(ports_.at(server), player.token, from);
        return player;
    }

    // Whether the partners of a room hear each other.
    static bool Talk(Player& a, Player& b) {
        b.link->Send({{"op", "rpc"}, {"kind", 4}, {"json", R"({"p":true})"}});
        const auto heard = a.link->NextOf("rpc", 10s);
        return heard && (*heard)["json"] == R"({"p":true})";
    }

    std::string database_;
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("gladeward live servers " + RandomHex(8));
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::vector<int> ports_;
};

TEST_F(LiveServers, RoomsLiveWhereTheyAreMadeAndPlayersAreSentToThemOnce) {
    Start();
    // A private room on each server, joined from the next one.
    std::vector<Player> hosts;
    std::vector<Player> guests;
    for (int server = 0; server < 3; ++server) {
        Player& host = hosts.emplace_back(At(server));
        const std::string code = std::to_string(4101 + server);
        const auto made = Ask(host.link, host.token, {{"op", "create"}, {"code", code}});
        ASSERT_TRUE(made);
        ASSERT_EQ((*made)["op"], "room") << made->dump();
        Player& guest = guests.emplace_back(At((server + 1) % 3));
        int sentTo = -1;
        const auto joined = Ask(guest.link, guest.token, {{"op", "join"}, {"code", code}}, &sentTo);
        ASSERT_TRUE(joined);
        EXPECT_EQ((*joined)["op"], "room") << joined->dump();
        EXPECT_EQ((*joined)["code"], code);
        EXPECT_EQ((*joined)["player"], 2);
        EXPECT_EQ(sentTo, server) << "the guest goes to the room's server";
        EXPECT_TRUE(Talk(host, guest)) << "in the room of server " << server;
    }
    // A code is one room's over all servers.
    Player copycat = At(2);
    const auto taken = Ask(copycat.link, copycat.token, {{"op", "create"}, {"code", "4101"}});
    ASSERT_TRUE(taken);
    EXPECT_EQ((*taken)["reason"], "CodeInUse");

    // Random matching: a player waits on the first server, a newcomer of the third is sent there.
    Player waiter = At(0);
    const auto waits = Ask(waiter.link, waiter.token, {{"op", "match"}});
    ASSERT_TRUE(waits);
    ASSERT_EQ((*waits)["player"], 1);
    Player newcomer = At(2);
    int sentTo = -1;
    const auto matched = Ask(newcomer.link, newcomer.token, {{"op", "match"}}, &sentTo);
    ASSERT_TRUE(matched);
    EXPECT_EQ((*matched)["player"], 2) << matched->dump();
    EXPECT_EQ(sentTo, 0);
    EXPECT_TRUE(waiter.link->NextOf("joined"));
    EXPECT_TRUE(Talk(waiter, newcomer));

    // A link that keeps asking a server where the room does not live is sent on each time and let in nowhere.
    Player insistent = At(1);
    Player host = At(0);
    ASSERT_EQ(Ask(host.link, host.token, {{"op", "create"}, {"code", "4200"}}).value()["op"], "room");
    for (int attempt = 0; attempt < 3; ++attempt) {
        insistent.link->Send({{"op", "join"}, {"code", "4200"}});
        const auto answer = insistent.link->Next(10s);
        ASSERT_TRUE(answer);
        EXPECT_EQ((*answer)["op"], "closed");
        EXPECT_EQ((*answer)["to"], Address(0));
        EXPECT_TRUE(insistent.link->Ends());
        insistent.link = std::make_unique<RawLink>(ports_[1], insistent.token);
    }
    // And two players whose partners wait on another server are never matched with each other instead.
    Player pairedElsewhere = At(1);
    ASSERT_EQ(Ask(pairedElsewhere.link, pairedElsewhere.token, {{"op", "join"}, {"code", "4200"}})
                  .value()["player"],
              2);
    EXPECT_TRUE(host.link->NextOf("joined"));

    // A player who leaves at once, while the database still answers the match, leaves the room it found:
    // nobody is matched into it.
    Player hasty = At(1);
    hasty.link->Send({{"op", "match"}});
    hasty.link->Send({{"op", "leave"}});
    EXPECT_EQ(hasty.link->NextOf("room").value_or(json())["player"], 1);
    Player after = At(1);
    EXPECT_EQ(Ask(after.link, after.token, {{"op", "match"}}).value()["player"], 1);
}

// The servers cannot renew their leases, as when the database holds their table locked: those who wait in
// open rooms are let go to try again, while a battle plays on and the servers go on when the database does.
TEST_F(LiveServers, ServersThatCannotRenewTheirLeasesLetTheWaitingGoAndPlayOn) {
    Start();
    Player host = At(0);
    ASSERT_EQ(Ask(host.link, host.token, {{"op", "create"}, {"code", "3200"}}).value()["op"], "room");
    Player guest = At(0);
    ASSERT_EQ(Ask(guest.link, guest.token, {{"op", "join"}, {"code", "3200"}}).value()["player"], 2);
    host.link->Send({{"op", "scene"}, {"name", "05.Loading_PvP"}});
    ASSERT_TRUE(guest.link->NextOf("scene"));
    Player waiting = At(1);
    ASSERT_EQ(Ask(waiting.link, waiting.token, {{"op", "match"}}).value()["player"], 1);
    {
        soci::session sql(*soci::factory_postgresql(), database_);
        soci::transaction held(sql);
        sql << "LOCK TABLE live_servers IN ACCESS EXCLUSIVE MODE";
        // The pair talks on meanwhile, which also answers the server's pings.
        std::optional<json> closed;
        for (const auto deadline = std::chrono::steady_clock::now() + 30s;
             !closed && std::chrono::steady_clock::now() < deadline;) {
            ASSERT_TRUE(Talk(host, guest)) << "the room that plays goes on";
            closed = waiting.link->NextOf("closed", 500ms);
        }
        ASSERT_TRUE(closed);
        EXPECT_EQ((*closed)["reason"], "Unavailable");
        held.rollback();
    }
    EXPECT_TRUE(Talk(guest, host));
    Player again = At(1);
    std::optional<json> answer;
    for (const auto deadline = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(200ms)) {
        answer = Ask(again.link, again.token, {{"op", "match"}});
        if (answer && (*answer)["op"] == "room") {
            break;
        }
        again.link = std::make_unique<RawLink>(ports_[1], again.token);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["op"], "room") << "matching goes on with the database";
    EXPECT_THAT(ReadFile(LogOf(1)), HasSubstr("the servers' meeting fails"));
}

// A database of the days when one server kept all the rooms, under the lock of `live_keeper`: the servers
// that start on it now drop that table and meet their players across servers.
TEST_F(LiveServers, ADatabaseWhoseRoomsOneServerKeptIsTakenOver) {
    {
        ServerProcess once(LogOf(9), {"--listen", "127.0.0.1:0", "--database", database_});
        once.AwaitPort();
        once.Stop(SIGTERM);
    }
    soci::session sql(*soci::factory_postgresql(), database_);
    sql << "DELETE FROM migrations WHERE version = (SELECT MAX(version) FROM migrations)";
    sql << "DROP TABLE live_servers, live_waiting, live_codes, live_code_tries";
    sql << "CREATE TABLE live_keeper (id INTEGER PRIMARY KEY, address TEXT NOT NULL)";
    sql << "INSERT INTO live_keeper VALUES (1, 'ws://127.0.0.1:1/v1/live')";
    Start();
    int tables = -1;
    sql << "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() AND "
           "table_name = 'live_keeper'",
        soci::into(tables);
    EXPECT_EQ(tables, 0);
    Player host = At(0);
    ASSERT_EQ(Ask(host.link, host.token, {{"op", "create"}, {"code", "3100"}}).value()["op"], "room");
    Player guest = At(2);
    EXPECT_EQ(Ask(guest.link, guest.token, {{"op", "join"}, {"code", "3100"}}).value()["player"], 2);
    EXPECT_TRUE(Talk(host, guest));
}

// Twelve guests of one address sweep the codes over all three servers at once: they get the address's tries
// once, not once a server.
TEST_F(LiveServers, ACodeSweepOverThreeServersGetsTheTriesOfOne) {
    Start({"--live-failed-joins-per-address", "30/3600"});
    Player host = At(1);
    ASSERT_EQ(Ask(host.link, host.token, {{"op", "create"}, {"code", "7319"}}).value()["op"], "room");
    std::vector<Player> sweepers;
    sweepers.reserve(12);
    for (int guest = 0; guest < 12; ++guest) {
        sweepers.push_back(At(guest % 3, "127.0.0.5"));
    }
    // Eight tries of each guest, all sent before any answer is read.
    for (int round = 0; round < 8; ++round) {
        for (int guest = 0; guest < 12; ++guest) {
            const int code = 1000 + round * 12 + guest;
            sweepers[guest].link->Send({{"op", "join"}, {"code", std::to_string(code)}});
        }
    }
    std::map<std::string, int> answers;
    for (int round = 0; round < 8; ++round) {
        for (auto& sweeper : sweepers) {
            const auto answer = sweeper.link->NextOf("refused", 20s);
            ASSERT_TRUE(answer);
            ++answers[(*answer)["reason"]];
        }
    }
    EXPECT_EQ(answers["NoRoom"], 30) << "the address's thirty tries, over all the servers";
    EXPECT_EQ(answers["TooManyJoins"], 96 - 30);
    Player friendly = At(2, "127.0.0.1");
    const auto entered = Ask(friendly.link, friendly.token, {{"op", "join"}, {"code", "7319"}});
    ASSERT_TRUE(entered);
    EXPECT_EQ((*entered)["code"], "7319");
}

// Servers that race for the same code, or for the same waiting player, let exactly one in.
TEST_F(LiveServers, ServersRacingForOneCodeOrOneWaitingPlayerLetOnlyOneIn) {
    Start();
    for (int round = 0; round < 5; ++round) {
        const std::string code = std::to_string(5000 + round);
        Player a = At(1);
        Player b = At(2);
        a.link->Send({{"op", "create"}, {"code", code}});
        b.link->Send({{"op", "create"}, {"code", code}});
        const auto first = a.link->Next(10s);
        const auto second = b.link->Next(10s);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(((*first)["op"] == "room") + ((*second)["op"] == "room"), 1) << "in round " << round;

        Player waiter = At(0);
        ASSERT_EQ(Ask(waiter.link, waiter.token, {{"op", "match"}}).value()["player"], 1);
        Player c = At(1);
        Player d = At(2);
        auto askC = std::async(std::launch::async, [&] { return Ask(c.link, c.token, {{"op", "match"}}); });
        const auto answerD = Ask(d.link, d.token, {{"op", "match"}});
        const auto answerC = askC.get();
        ASSERT_TRUE(answerC && answerD);
        // One joins the waiter; the other waits in a room of its own, or joins the one who lost.
        const int seconds = ((*answerC)["player"] == 2) + ((*answerD)["player"] == 2);
        EXPECT_GE(seconds, 1) << "in round " << round;
        const auto joined = waiter.link->NextOf("joined", 10s);
        ASSERT_TRUE(joined);
        EXPECT_FALSE(waiter.link->NextOf("joined", 500ms)) << "a room takes two, in round " << round;
    }
}

// Two players who ask at once on two servers, with nobody waiting, may both open a room: the newer room gives
// way within a second or two, and its player is sent to the older.
TEST_F(LiveServers, TwoPlayersWhoAskAtOnceOnTwoServersStillMeet) {
    Start();
    for (int round = 0; round < 4; ++round) {
        std::array<Player, 2> players{At(round % 3), At((round + 1) % 3)};
        auto other = std::async(std::launch::async, [&] {
            return Ask(players[1].link, players[1].token, {{"op", "match"}});
        });
        const std::array answers{Ask(players[0].link, players[0].token, {{"op", "match"}}), other.get()};
        ASSERT_TRUE(answers[0] && answers[1]);
        if ((*answers[0])["player"] == 2 || (*answers[1])["player"] == 2) {
            continue;  // the second found the first's room at once
        }
        // Both wait: one of them is sent on.
        std::optional<int> sent;
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             !sent && std::chrono::steady_clock::now() < deadline;) {
            for (int i = 0; i < 2 && !sent; ++i) {
                const auto frame = players[i].link->Next(50ms);
                if (frame && (*frame)["op"] == "closed") {
                    EXPECT_EQ((*frame)["reason"], "Moved");
                    const std::string to = (*frame)["to"];
                    players[i].link =
                        std::make_unique<RawLink>(std::stoi(to.substr(to.rfind(':') + 1)), players[i].token);
                    sent = i;
                }
            }
        }
        ASSERT_TRUE(sent) << "both wait on, in round " << round;
        players[*sent].link->Send({{"op", "match"}});
        EXPECT_EQ(players[*sent].link->NextOf("room").value_or(json())["player"], 2) << "in round " << round;
        EXPECT_TRUE(players[1 - *sent].link->NextOf("joined")) << "in round " << round;
    }
}

// One server is killed: its own rooms end, those of the others play on, and nobody is sent to its rooms
// once its word has lapsed. One that stops cleanly frees its codes at once.
TEST_F(LiveServers, AKilledServerEndsOnlyItsOwnRoomsAndAStoppedOneFreesItsCodesAtOnce) {
    Start();
    const auto pair = [&](int server, const std::string& code) {
        std::pair<Player, Player> players{At(server), At(server)};
        EXPECT_EQ(
            Ask(players.first.link, players.first.token, {{"op", "create"}, {"code", code}}).value()["op"],
            "room");
        EXPECT_EQ(Ask(players.second.link, players.second.token, {{"op", "join"}, {"code", code}})
                      .value()["player"],
                  2);
        players.first.link->Send({{"op", "scene"}, {"name", "11.PvE"}});
        EXPECT_TRUE(players.second.link->NextOf("scene"));
        return players;
    };
    auto first = pair(0, "6100");
    auto doomed = pair(2, "6102");
    Player waiting = At(2);
    ASSERT_EQ(Ask(waiting.link, waiting.token, {{"op", "match"}}).value()["player"], 1);
    Player coded = At(2);
    ASSERT_EQ(Ask(coded.link, coded.token, {{"op", "create"}, {"code", "6202"}}).value()["op"], "room");
    Player stopping = At(1);
    ASSERT_EQ(Ask(stopping.link, stopping.token, {{"op", "create"}, {"code", "6201"}}).value()["op"], "room");

    servers_[2]->Stop(SIGKILL);
    EXPECT_TRUE(doomed.first.link->Ends() && doomed.second.link->Ends() && waiting.link->Ends());
    EXPECT_EQ(servers_[1]->Stop(SIGTERM), 0);
    EXPECT_TRUE(stopping.link->Ends());
    EXPECT_TRUE(Talk(first.first, first.second)) << "the battle on the first server plays on";

    // The stopped server's code is free at once.
    Player again = At(0);
    EXPECT_EQ(Ask(again.link, again.token, {{"op", "create"}, {"code", "6201"}}).value()["op"], "room");
    // Nobody is matched into the killed server's waiting room, nor sent to its code's, once it has missed
    // a renewal; its code is free once its lease has run out.
    std::this_thread::sleep_for(2500ms);
    Player newcomer = At(0);
    int sentTo = -1;
    const auto matched = Ask(newcomer.link, newcomer.token, {{"op", "match"}}, &sentTo);
    ASSERT_TRUE(matched);
    EXPECT_EQ((*matched)["player"], 1) << "a room of its own";
    EXPECT_EQ(sentTo, -1);
    Player joiner = At(0);
    const auto lost = Ask(joiner.link, joiner.token, {{"op", "join"}, {"code", "6202"}}, &sentTo);
    ASSERT_TRUE(lost);
    EXPECT_EQ((*lost)["reason"], "NoRoom");
    EXPECT_EQ(sentTo, -1);
    std::optional<json> reused;
    for (const auto deadline = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(200ms)) {
        // The pair plays on meanwhile, which also answers the server's pings.
        ASSERT_TRUE(Talk(first.first, first.second));
        Player taker = At(0);
        reused = Ask(taker.link, taker.token, {{"op", "create"}, {"code", "6202"}});
        if (reused && (*reused)["op"] == "room") {
            break;
        }
    }
    ASSERT_TRUE(reused);
    EXPECT_EQ((*reused)["op"], "room") << "the killed server's code comes free with its lease";
    EXPECT_TRUE(Talk(first.second, first.first));
    EXPECT_THAT(ReadFile(LogOf(0)), testing::Not(HasSubstr("meeting fails")));
}

}  // namespace
}  // namespace backend::test
