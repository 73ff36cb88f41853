/*
 * Starts the real server as separate processes, connects to them as players over HTTP and
 * WebSocket, and prints the times, room counts and memory that it sees from outside. A guest signs
 * in with GuestToken, and a Link then carries JSON frames for that guest, one blocking call after
 * another. MeasureCoop uses one server on a database file for the relay's delay and a room's
 * memory. MeasureCoopAcrossServers runs sets of one to three servers on a shared PostgreSQL schema
 * for matching and for the spread of rooms. Each set of servers lives in a block of its own, so it
 * has stopped before the next one starts and before the folder is removed.
 */
#include "bench/coop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/secrets.h"
#include "driver/spawn.h"

namespace bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using Tcp = asio::ip::tcp;

// A tenth as many again are sent first and not timed.
constexpr int kMessages = 400;
constexpr int kRooms = 200;
// Players that ask for a random partner on each of three servers at once, and pairs that meet one after the
// other for the match's latency.
constexpr int kPlayersPerServer = 200;
constexpr int kPairs = 200;
// Beast writes an HTTP version as ten times the major number plus the minor, so 11 is HTTP/1.1.
constexpr unsigned kHttp11 = 11;

std::string ReadFile(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

// The real server, on a throw-away database. Its players all come from this machine's one address, as many
// players behind one network would, so it lets that address make as many accounts as they need.
class ServerProcess {
public:
    explicit ServerProcess(const fs::path& folder)
        : ServerProcess(folder, (folder / "server.sqlite").string()) {}
    // On a database of its own choosing, with a log of its own in the folder.
    ServerProcess(const fs::path& folder, const std::string& database, const std::string& name = "server")
        : log_(folder / (name + ".log")) {
        // The server's program must lie in the same folder as this one. Port 0 lets the system
        // choose a free port, so several servers can run at once; the number is then read from the
        // log.
        std::vector<std::string> arguments{
            (fs::canonical("/proc/self/exe").parent_path() / "gladeward-server").string(),
            "--listen",
            "127.0.0.1:0",
            "--database",
            database,
            "--sign-ups-per-hour",
            "100000",
            "--live-links-per-address",
            "100000"};
        const int failure = driver::SpawnLogged(arguments, log_, false, pid_);
        if (failure != 0) {
            throw std::runtime_error("cannot start " + arguments[0]);
        }
        // The server is ready once its log says that it listens. The port is what stands between
        // the log's last colon and the end of that line: a line that ends in ":41234" gives
        // "41234".
        for (const auto deadline = Clock::now() + std::chrono::seconds(60);;) {
            const std::string log = ReadFile(log_);
            if (log.find("listening") != std::string::npos) {
                port_ = log.substr(log.rfind(':') + 1, log.find('\n', log.rfind(':')) - log.rfind(':') - 1);
                break;
            }
            if (Clock::now() > deadline) {
                throw std::runtime_error("the server did not start: " + log);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Waits for the process to end, so that it no longer uses its files when the caller removes
    // the folder, and so that its memory and port are free before another set of servers is
    // measured.
    ~ServerProcess() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    const std::string& port() const { return port_; }

    // What it holds in memory now.
    double ResidentKb() const {
        std::istringstream status(ReadFile(fmt::format("/proc/{}/status", pid_)));
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:")) {
                // The line reads like "VmRSS:     5120 kB". Past the six characters of the name,
                // stod skips the blanks and stops at the unit, which gives 5120.
                return std::stod(line.substr(6));
            }
        }
        throw std::runtime_error("the server's memory cannot be read");
    }

private:
    fs::path log_;
    pid_t pid_ = 0;
    std::string port_;
};

// Makes a new account on each call, since the secret is new each time, and returns the token that
// a Link shows in its handshake. It uses a connection of its own, closed on return.
std::string GuestToken(asio::io_context& io, const std::string& port) {
    Tcp::socket socket(io);
    asio::connect(socket, Tcp::resolver(io).resolve("127.0.0.1", port));
    http::request<http::string_body> request(http::verb::post, "/v1/account.guestSignIn", kHttp11);
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::content_type, "application/json");
    request.set("Idempotency-Key", backend::RandomHex(8));
    request.body() = Json{{"secret", backend::NewSecret()}}.dump();
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    if (response.result() != http::status::ok) {
        throw std::runtime_error("a guest could not sign in: " + response.body());
    }
    return Json::parse(response.body()).at("access_token").get<std::string>();
}

// One device's live link, used in lockstep.
class Link {
public:
    Link(asio::io_context& io, const std::string& port) : Link(io, port, GuestToken(io, port)) {}
    // Takes a token made earlier, so that signing up can be kept out of a timed stretch.
    Link(asio::io_context& io, const std::string& port, const std::string& token)
        : io_(io), token_(token), port_(port) {
        Open(port);
    }

    void Send(const Json& frame) { ws_->write(asio::buffer(frame.dump())); }
    // The next frame of that operation; others are passed over.
    Json Await(std::string_view op) {
        // Blocks until the frame comes. There is no time limit here; if the connection ends
        // instead, the read throws.
        for (;;) {
            Json frame = Next();
            if (frame.value("op", "") == op) {
                return frame;
            }
        }
    }
    // Asks for a room, and goes where the server sends it, once, as the game does.
    Json Ask(const Json& intent) {
        Send(intent);
        // The answer is either "room" or "refused", and the caller tells them apart by the fields
        // it looks for. A "closed" frame with the reason "Moved" is followed once; a second move,
        // or a close for another reason, throws. Other frames are passed over.
        for (bool moved = false;;) {
            Json frame = Next();
            const std::string op = frame.value("op", "");
            if (op == "room" || op == "refused") {
                return frame;
            }
            if (op == "closed" && frame.value("reason", "") == "Moved" && !moved) {
                moved = true;
                const std::string to = frame.at("to");
                // Only the port is taken from the target, as all the servers run on this machine:
                // one that ends in ":5001/v1/live" gives 5001. It is kept in `port_`, so that
                // RoomsMadeAtOnce can count the room at the server where the player ended up.
                port_ = to.substr(to.rfind(':') + 1, to.find('/', to.rfind(':')) - to.rfind(':') - 1);
                Open(port_);
                // The request went to the server that was left, so it is made again on the new
                // link.
                Send(intent);
            } else if (op == "closed") {
                throw std::runtime_error("a co-op link was closed: " + frame.dump());
            }
        }
    }
    // The server's port that the link is on now.
    const std::string& port() const { return port_; }

private:
    void Open(const std::string& port) {
        // A WebSocket stream serves one connection, so each opening gets a new one; replacing the
        // pointer drops the old link.
        ws_ = std::make_unique<websocket::stream<Tcp::socket>>(io_);
        asio::connect(ws_->next_layer(), Tcp::resolver(io_).resolve("127.0.0.1", port));
        // Without this the system may hold back a small frame to join it with the next, and that
        // wait would show up in the measured times.
        ws_->next_layer().set_option(Tcp::no_delay(true));
        // The decorator runs during the handshake below, so it must be set before it. It keeps its
        // own copy of the token.
        ws_->set_option(websocket::stream_base::decorator([token = token_](websocket::request_type& request) {
            request.set(http::field::authorization, "Bearer " + token);
        }));
        ws_->handshake("127.0.0.1:" + port, "/v1/live");
        // Frames go out marked as text, as they are JSON.
        ws_->text(true);
    }
    Json Next() {
        // One read takes exactly one whole message; bytes of the next stay inside the stream, so a
        // new buffer for each call loses nothing.
        beast::flat_buffer buffer;
        ws_->read(buffer);
        return Json::parse(beast::buffers_to_string(buffer.data()));
    }

    asio::io_context& io_;
    std::string token_;
    std::string port_;
    std::unique_ptr<websocket::stream<Tcp::socket>> ws_;
};

// Sorts its own copy, so the caller's order stays. The position is rounded down: for 400 values, a
// share of 0.99 gives 0.99 * 399 = 395.01, so index 395. There must be at least one value.
double Percentile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The servers of one PostgreSQL database, in a schema of their own.
std::vector<std::unique_ptr<ServerProcess>> ServersOnOneDatabase(const fs::path& folder, const char* cluster,
                                                                 int count) {
    // A new schema for each set of servers, so that no rooms or waiting players of an earlier set
    // are found in it.
    const std::string schema = "coop_bench_" + backend::RandomHex(8);
    soci::session(*soci::factory_postgresql(), cluster) << "CREATE SCHEMA " << schema;
    // The option is joined on with an ampersand, so the cluster's address must already have a
    // query part.
    const std::string database = std::string(cluster) + "&options=-csearch_path%3D" + schema;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    servers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each server gets a log of its own, since its port is read from there.
        servers.push_back(std::make_unique<ServerProcess>(folder, database, fmt::format("server{}", i)));
    }
    return servers;
}

// Players ask for random partners on every server at once, one after another on each; the rooms are where
// their first players waited. The fewest and most rooms that one server holds, and rooms made a second.
struct Spread {
    int fewest = 0;
    int most = 0;
    double perSecond = 0;
};

// The list may name the same server more than once; each entry stands for another group of
// kPlayersPerServer players. This is how three groups can be put on one server for comparison with
// three servers.
Spread RoomsMadeAtOnce(const std::vector<const ServerProcess*>& servers) {
    // The guests first, so that signing up is not measured.
    std::vector<std::vector<std::string>> tokens(servers.size());
    {
        asio::io_context io;
        for (std::size_t i = 0; i < servers.size(); ++i) {
            for (int player = 0; player < kPlayersPerServer; ++player) {
                tokens[i].push_back(GuestToken(io, servers[i]->port()));
            }
        }
    }
    const auto started = Clock::now();
    std::vector<std::future<std::vector<std::string>>> firsts;
    std::vector<std::unique_ptr<asio::io_context>> ios;
    // Sized before the threads start, so that each thread fills only its own entry. The links are
    // kept here until the counting is over; were they dropped after asking, players would leave
    // while others are still looking for partners.
    std::vector<std::vector<std::unique_ptr<Link>>> held(servers.size());
    for (std::size_t i = 0; i < servers.size(); ++i) {
        // Each thread has its own context, used by its links alone.
        ios.push_back(std::make_unique<asio::io_context>());
        firsts.push_back(std::async(std::launch::async, [&, i] {
            std::vector<std::string> ports;
            for (const std::string& token : tokens[i]) {
                auto& link = held[i].emplace_back(std::make_unique<Link>(*ios[i], servers[i]->port(), token));
                // The first player of a room gets the number 1 and the second 2, so counting only
                // the ones counts each room once.
                if (link->Ask({{"op", "match"}}).value("player", 0) == 1) {
                    ports.push_back(link->port());
                }
            }
            return ports;
        }));
    }
    std::map<std::string, int> rooms;
    for (auto& first : firsts) {
        // Waits for that thread to finish and rethrows here what it threw, so the time taken below
        // covers the slowest group.
        for (const std::string& port : first.get()) {
            ++rooms[port];
        }
    }
    const double seconds = Seconds(started);
    int made = 0;
    // Starts the minimum at the number of players in three groups, more than there can be rooms,
    // so that the first server's count replaces it.
    Spread spread{kPlayersPerServer * 3, 0, 0};
    for (const auto* server : servers) {
        // A server without rooms gets a zero entry here, so it counts as the fewest.
        const int here = rooms[server->port()];
        spread.fewest = std::min(spread.fewest, here);
        spread.most = std::max(spread.most, here);
    }
    // Summed over the ports and not over the list of servers, which may repeat one: 300 rooms on a
    // server that is listed three times count as 300, not 900.
    for (const auto& [_, here] : rooms) {
        made += here;
    }
    spread.perSecond = made / seconds;
    return spread;
}

// Pairs meet one after another: the first waits on one server, the second asks on the next one and is sent to
// the first's. The median of the second's wait for its room, the move included.
double MatchMs(const std::vector<const ServerProcess*>& servers) {
    asio::io_context io;
    std::vector<std::pair<std::string, std::string>> tokens;
    for (int pair = 0; pair < kPairs; ++pair) {
        // With three servers, pair 2 waits on server 2 and its newcomer asks on server 0. With one
        // server both indexes are 0, so no move is needed. The links below must use the same
        // indexes, as each token was made for that place.
        const std::size_t first = pair % servers.size();
        const std::size_t second = (pair + 1) % servers.size();
        tokens.emplace_back(GuestToken(io, servers[first]->port()), GuestToken(io, servers[second]->port()));
    }
    std::vector<double> waits;
    for (int pair = 0; pair < kPairs; ++pair) {
        Link waiter(io, servers[pair % servers.size()]->port(), tokens[pair].first);
        // Ask returns only when the room is there, so the newcomer cannot ask too early. Another
        // number than 1 means that somebody from an earlier pair was still waiting, which would
        // spoil the measurement.
        if (waiter.Ask({{"op", "match"}}).value("player", 0) != 1) {
            throw std::runtime_error("a player found a partner who should have left");
        }
        Link newcomer(io, servers[(pair + 1) % servers.size()]->port(), tokens[pair].second);
        // The newcomer's first link is already open, so the time covers the request, the move with
        // its new handshake if there is one, and the answer.
        const auto started = Clock::now();
        if (newcomer.Ask({{"op", "match"}}).value("player", 0) != 2) {
            throw std::runtime_error("a newcomer missed the player who waited");
        }
        // Pairs 0 to 19 are left out, which leaves 180 waits for the median.
        if (pair >= kPairs / 10) {  // the first few warm the caches
            waits.push_back(Seconds(started) * 1000);
        }
        // On to the pick scene, so that the room takes nobody new while the pair goes.
        waiter.Send({{"op", "scene"}, {"name", "05.Loading_PvP"}});
        // Once the scene has come through to the newcomer, the server has handled it, and both
        // links may close at the end of this turn.
        newcomer.Await("scene");
    }
    return Percentile(waits, 0.5);
}

}  // namespace

void MeasureCoopAcrossServers() {
    const char* cluster = std::getenv("GLADEWARD_TEST_POSTGRES");
    if (cluster == nullptr) {
        std::cout << "coop_rooms_per_server needs PostgreSQL (GLADEWARD_TEST_POSTGRES)\n" << std::flush;
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("gladeward bench coop " + backend::RandomHex(8));
    fs::create_directory(folder);
    try {
        Spread three;
        Spread one;
        std::vector<double> match(3);
        // The pointers are borrowed and hold only as long as the vector of servers they come from.
        const auto raw = [](const std::vector<std::unique_ptr<ServerProcess>>& servers) {
            std::vector<const ServerProcess*> pointers;
            pointers.reserve(servers.size());
            for (const auto& server : servers) {
                pointers.push_back(server.get());
            }
            return pointers;
        };
        {
            const auto servers = ServersOnOneDatabase(folder, cluster, 3);
            three = RoomsMadeAtOnce(raw(servers));
        }
        {
            // The same players, all on one server.
            const auto servers = ServersOnOneDatabase(folder, cluster, 1);
            // Three groups of 200 players as before, so that the rates with one server and with
            // three come from the same 600 players.
            one = RoomsMadeAtOnce({servers[0].get(), servers[0].get(), servers[0].get()});
        }
        for (int count = 1; count <= 3; ++count) {
            const auto servers = ServersOnOneDatabase(folder, cluster, count);
            // The results for one, two and three servers go to indexes 0, 1 and 2, in the order in
            // which they are printed.
            match[count - 1] = MatchMs(raw(servers));
        }
        fs::remove_all(folder);
        std::cout
            << fmt::format(
                   "coop_rooms_per_server {}\ncoop_rooms_per_server_most {}\ncoop_rooms_per_s_3_servers "
                   "{:.3g}\ncoop_rooms_per_s_1_server {:.3g}\ncoop_match_ms_1_server {:.3g}\n"
                   "coop_match_ms_2_servers {:.3g}\ncoop_match_ms_3_servers {:.3g}\n",
                   three.fewest, three.most, three.perSecond, one.perSecond, match[0], match[1], match[2])
            << std::flush;
    } catch (...) {
        fs::remove_all(folder);
        throw;
    }
}

void MeasureCoop() {
    const fs::path folder = fs::temp_directory_path() / ("gladeward bench coop " + backend::RandomHex(8));
    fs::create_directory(folder);
    try {
        asio::io_context io;
        std::vector<double> relay;
        double roomKb = 0;
        {
            // Ends with this block, after the links declared below it, so the process has stopped
            // using the database file when the folder is removed.
            const ServerProcess server(folder);
            Link first(io, server.port());
            Link second(io, server.port());
            first.Send({{"op", "match"}});
            // The first player must be in a room before the second asks, so that the second joins
            // that room.
            first.Await("room");
            second.Send({{"op", "match"}});
            second.Await("room");
            // The size of a tower's level-up, the commonest message of a battle.
            const std::string message = R"({"t":602,"x":-2.5,"y":3.25,"lv":4})";
            // 440 messages, of which the first 40 are not kept. Each is sent only after the one
            // before has arrived, so the time is that of a single message with nothing queued
            // ahead of it.
            for (int i = 0; i < kMessages + kMessages / 10; ++i) {
                const auto start = Clock::now();
                first.Send({{"op", "rpc"}, {"kind", 2}, {"json", message}});
                second.Await("rpc");
                if (i >= kMessages / 10) {  // the first few warm the caches
                    relay.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            }

            // Read after the relaying, so that what the server took up while warming is already in
            // the starting figure.
            const double before = server.ResidentKb();
            std::vector<std::unique_ptr<Link>> waiting;
            for (int room = 0; room < kRooms; ++room) {
                auto& link = waiting.emplace_back(std::make_unique<Link>(io, server.port()));
                // The codes run from 1000 to 1199, so each create asks for a different room.
                link->Send({{"op", "create"}, {"code", std::to_string(1000 + room)}});
                link->Await("room");
            }
            // The links are still open in `waiting`, so the rooms exist when the memory is read.
            // The growth also holds each room's guest and connection: 4000 kB more for the 200
            // rooms would be 20 kB a room.
            roomKb = (server.ResidentKb() - before) / kRooms;
        }
        fs::remove_all(folder);
        std::cout << fmt::format("coop_relay_ms {:.3g}\ncoop_relay_p99_ms {:.3g}\ncoop_room_kb {:.3g}\n",
                                 Percentile(relay, 0.5), Percentile(relay, 0.99), roomKb)
                  << std::flush;
    } catch (...) {
        // By now the block above has been unwound and its server stopped, so the folder can be
        // removed here as well before the error goes on.
        fs::remove_all(folder);
        throw;
    }
}

}  // namespace bench
