#include "bench/server.h"

#include <fmt/format.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/http/http_server.h"
#include "backend/secrets.h"
#include "backend/service.h"
#include "backend/sql/database.h"

namespace bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;
// Each round every client loads and saves this many times; the figure is the median of the rounds.
constexpr int kPairsPerRound = 4;
constexpr int kRounds = 5;
constexpr std::size_t kRecordBytes = std::size_t{50} * 1024;
constexpr unsigned kHttp11 = 11;
constexpr const char* kKey = "Data";
// The keys a player may keep, which the save's statement checks.
constexpr int kMaxKeys = 16;
const std::string kLoad = R"({"key":"Data"})";

// A record as big as a well-played one, and a fresh one for each save, as a game that is being played sends.
std::string Record(int client, int pair) {
    std::string record = fmt::format("{{\"client\":{},\"pair\":{},\"items\":\"", client, pair);
    const std::string filler = backend::RandomHex(kRecordBytes / 2);
    record += filler;
    record += "\"}";
    return record;
}

// The records that a round saves, made before its clock starts, so that neither side pays for them.
using Records = std::vector<std::vector<std::string>>;

Records NewRecords() {
    Records records(kClients);
    for (int client = 0; client < kClients; ++client) {
        for (int pair = 0; pair < kPairsPerRound; ++pair) {
            records[client].push_back(Record(client, pair));
        }
    }
    return records;
}

std::string SaveBody(const std::string& record, std::int64_t sequence) {
    return Json{{"key", kKey}, {"value", record}, {"sequence", sequence}}.dump();
}

std::string LoadAnswer(const std::string& record) {
    return Json{{"StorageValue", record}}.dump();
}

// One player's game, with its own kept-alive connection.
class Client {
public:
    explicit Client(std::uint16_t port) : socket_(context_) {
        asio::ip::tcp::resolver resolver(context_);
        asio::connect(socket_, resolver.resolve("127.0.0.1", std::to_string(port)));
        // As the game's HTTP client does, so that a request's last piece is not held back.
        socket_.set_option(asio::ip::tcp::no_delay(true));
    }

    // The answer's body, which must be a success.
    std::string Post(const std::string& call, std::string body) {
        http::request<http::string_body> request(http::verb::post, "/v1/" + call, kHttp11);
        request.set(http::field::host, "127.0.0.1");
        request.set(http::field::content_type, "application/json");
        if (!token_.empty()) {
            request.set(http::field::authorization, "Bearer " + token_);
        }
        request.set("Idempotency-Key", backend::RandomHex(16));
        request.keep_alive(true);
        request.body() = std::move(body);
        request.prepare_payload();
        http::write(socket_, request);
        http::response<http::string_body> response;
        http::read(socket_, buffer_, response);
        if (response.result_int() != backend::kStatusOk) {
            throw std::runtime_error(
                fmt::format("{} answered {}: {}", call, response.result_int(), response.body()));
        }
        return std::move(response.body());
    }

    void SignIn() {
        token_ = Json::parse(Post("account.guestSignIn", Json{{"secret", backend::NewSecret()}}.dump()))
                     .at("access_token");
    }

    void Save(std::string body) { Post("storage.write", std::move(body)); }

    // The answer is read in full only when it is not the very text expected, so that the clients, which
    // share the machine with the server, take as little of it as they can.
    void Load(const std::string& expected, const std::string& record) {
        const std::string answer = Post("storage.read", kLoad);
        if (answer != expected && Json::parse(answer).at("StorageValue") != record) {
            throw std::runtime_error("the server loaded another record than the one saved");
        }
    }

private:
    asio::io_context context_;
    asio::ip::tcp::socket socket_;
    beast::flat_buffer buffer_;
    std::string token_;
};

// A signed-in player, whom both sides serve in turn. Both number the saves from one counter, as one session
// would, so that neither side's saves are refused as late.
struct Player {
    std::unique_ptr<Client> client;
    std::string id;
    std::string session;
    std::int64_t sequence = 0;
    std::string record;  // the one saved last
};

// The time of each load and save, as a player waits for it, of a round or more.
using Latencies = std::vector<double>;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `work(client)` on as many threads as there are clients, all starting together, and returns the
// wall time that the slowest took. The first fault met is thrown.
template <class Work>
double RunTogether(const Work& work) {
    std::atomic<int> ready = 0;
    std::atomic<bool> go = false;
    std::vector<std::exception_ptr> faults(kClients);
    std::vector<std::thread> threads;
    threads.reserve(kClients);
    for (int client = 0; client < kClients; ++client) {
        threads.emplace_back([&, client] {
            ++ready;
            while (!go) {
                std::this_thread::yield();
            }
            try {
                work(client);
            } catch (...) {
                faults[client] = std::current_exception();
            }
        });
    }
    while (ready < kClients) {
        std::this_thread::yield();
    }
    const Clock::time_point start = Clock::now();
    go = true;
    for (auto& thread : threads) {
        thread.join();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    for (const auto& fault : faults) {
        if (fault) {
            std::rethrow_exception(fault);
        }
    }
    return ms;
}

// Milliseconds per load and save through the server, all clients at once, each loading and saving its
// record in turn.
double ThroughServer(std::vector<Player>& players, const Records& records, Latencies& latencies) {
    // What each client sends and expects, made before the clock starts as a game's request is made
    // elsewhere.
    std::vector<std::vector<std::pair<std::string, std::string>>> planned(kClients);
    for (int client = 0; client < kClients; ++client) {
        const Player& player = players[client];
        for (int pair = 0; pair < kPairsPerRound; ++pair) {
            const std::string& loaded = pair == 0 ? player.record : records[client][pair - 1];
            planned[client].emplace_back(LoadAnswer(loaded),
                                         SaveBody(records[client][pair], player.sequence + 1 + pair));
        }
    }
    std::vector<Latencies> each(kClients, Latencies(kPairsPerRound));
    const double ms = RunTogether([&](int client) {
        Player& player = players[client];
        for (int pair = 0; pair < kPairsPerRound; ++pair) {
            const Clock::time_point start = Clock::now();
            auto& [answer, save] = planned[client][pair];
            player.client->Load(answer, pair == 0 ? player.record : records[client][pair - 1]);
            player.client->Save(std::move(save));
            each[client][pair] = MillisecondsSince(start);
        }
    });
    for (const Latencies& client : each) {
        latencies.insert(latencies.end(), client.begin(), client.end());
    }
    for (int client = 0; client < kClients; ++client) {
        players[client].sequence += kPairsPerRound;
        players[client].record = records[client].back();
    }
    return ms / (kClients * kPairsPerRound);
}

// The same statements as the storage calls, at the same isolation, on the same players' rows and through the
// same database code, so with the same durability, with no server between. The same 64 clients run them at
// once, each loading and saving in turn, so the database groups the writes that wait together into one commit
// and lets readers in beside them just as it does under the server: all that the server adds (HTTP, sessions,
// the service's checks) is on the other side of the ratio.
double Direct(backend::Database& direct, std::vector<Player>& players, const Records& records,
              Latencies& latencies) {
    std::vector<Latencies> each(kClients, Latencies(kPairsPerRound));
    const double ms = RunTogether([&](int client) {
        Player& player = players[client];
        for (int pair = 0; pair < kPairsPerRound; ++pair) {
            const Clock::time_point start = Clock::now();
            std::optional<std::string> loaded;
            direct.Transact(backend::Database::Access::ReadOwn, [&](backend::Sql& sql) {
                loaded = sql.Cell<std::string>("SELECT value FROM storage WHERE user_id = ? AND name = ?",
                                               player.id, kKey);
            });
            if (loaded != (pair == 0 ? player.record : records[client][pair - 1])) {
                throw std::runtime_error("the database loaded another record than the one saved");
            }
            const std::int64_t sequence = player.sequence + 1 + pair;
            direct.Transact(backend::Database::Access::WriteOwn, [&](backend::Sql& sql) {
                const auto written = sql.Execute(
                    R"(INSERT INTO storage
                       SELECT ?, ?, ?, ?, CAST(? AS BIGINT)
                       WHERE (SELECT COUNT(*) FROM storage WHERE user_id = ? AND name <> ?) < ?
                       ON CONFLICT (user_id, name) DO UPDATE
                       SET value = excluded.value, session_id = excluded.session_id, sequence = excluded.sequence
                       WHERE storage.session_id <> excluded.session_id OR storage.sequence < excluded.sequence)",
                    player.id, kKey, records[client][pair], player.session, sequence, player.id, kKey,
                    std::int64_t{kMaxKeys});
                if (written != 1) {
                    throw std::runtime_error("the database refused a save");
                }
            });
            each[client][pair] = MillisecondsSince(start);
        }
    });
    for (const Latencies& client : each) {
        latencies.insert(latencies.end(), client.begin(), client.end());
    }
    for (int client = 0; client < kClients; ++client) {
        players[client].sequence += kPairsPerRound;
        players[client].record = records[client].back();
    }
    return ms / (kClients * kPairsPerRound);
}

// Signs the players in, each with a first save, and learns the ids under which the server keeps them.
std::vector<Player> SignIn(const backend::HttpServer& server, backend::Database& direct) {
    std::vector<Player> players(kClients);
    for (int client = 0; client < kClients; ++client) {
        Player& player = players[client];
        player.client = std::make_unique<Client>(server.port());
        player.client->SignIn();
        player.record = Record(client, 0);
        player.client->Save(SaveBody(player.record, ++player.sequence));
    }
    for (int client = 0; client < kClients; ++client) {
        // Each first save begins with its client's number.
        const std::string prefix = fmt::format("{{\"client\":{},", client);
        direct.Transact(backend::Database::Access::Read, [&](backend::Sql& sql) {
            const auto row = sql.Row<std::string, std::string>(
                "SELECT user_id, session_id FROM storage WHERE name = ? AND substr(value, 1, ?) = ?", kKey,
                static_cast<std::int64_t>(prefix.size()), prefix);
            if (!row) {
                throw std::runtime_error("a player's first save is missing");
            }
            std::tie(players[client].id, players[client].session) = *row;
        });
    }
    return players;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double P99(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() * 99 / 100];
}

int Shell(const std::string& command) {
    return std::system(command.c_str());  // NOLINT(cert-env33-c): the bench's own commands
}

// A throw-away PostgreSQL cluster in a folder of its own, for as long as the object lives, that listens only
// on a socket there and writes to the disk as a real one does (fsync and synchronous commits on). Empty
// where PostgreSQL is not installed.
class PostgresCluster {
public:
    PostgresCluster() {
        std::vector<std::filesystem::path> versions;
        if (std::filesystem::exists("/usr/lib/postgresql")) {
            for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql")) {
                versions.push_back(entry.path() / "bin");
            }
        }
        std::ranges::sort(versions, [](const auto& a, const auto& b) {
            return std::stoi(a.parent_path().filename().string()) <
                   std::stoi(b.parent_path().filename().string());
        });
        if (versions.empty() || !std::filesystem::exists(versions.back() / "pg_ctl")) {
            return;
        }
        bin_ = versions.back();
        std::string pattern = (std::filesystem::temp_directory_path() / "gladeward-bench-pg-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no folder for the PostgreSQL cluster");
        }
        folder_ = pattern;
        // PostgreSQL refuses to run as root.
        if (geteuid() == 0) {
            as_ = "runuser -u postgres -- ";
            Shell(fmt::format("chown postgres '{}'", folder_.string()));
        }
        if (Run("initdb", "--username=gladeward --auth=trust --encoding=UTF8 --no-locale --no-sync") != 0 ||
            Run("pg_ctl", fmt::format("start --wait -l '{}/log' -o \"-k '{}' -c listen_addresses= -c "
                                      "max_connections=300 -c fsync=on -c synchronous_commit=on\"",
                                      folder_.string(), folder_.string())) != 0) {
            Stop();
            throw std::runtime_error("the PostgreSQL cluster did not start");
        }
        started_ = true;
    }
    ~PostgresCluster() { Stop(); }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool exists() const { return started_; }
    std::string address() const {
        return fmt::format("postgresql:///postgres?host={}&user=gladeward", folder_.string());
    }

private:
    int Run(std::string_view program, const std::string& arguments) const {
        return Shell(fmt::format("cd '{}' && {}'{}' -D '{}/data' {} >/dev/null 2>&1", folder_.string(), as_,
                                 (bin_ / program).string(), folder_.string(), arguments));
    }

    void Stop() {
        if (folder_.empty()) {
            return;
        }
        if (started_) {
            Run("pg_ctl", "stop -m immediate");
        }
        std::filesystem::remove_all(folder_);
        folder_.clear();
        started_ = false;
    }

    std::filesystem::path bin_;
    std::filesystem::path folder_;
    std::string as_;
    bool started_ = false;
};

// The figures on one database, their names ending in `suffix`.
void MeasureOn(const std::string& database, std::string_view suffix) {
    std::vector<double> server;
    std::vector<double> direct;
    Latencies serverLatencies;
    Latencies directLatencies;
    std::int64_t serverCollisions = 0;
    std::int64_t directCollisions = 0;
    {
        backend::Service service({.database = database, .reportFault = [](const std::string& fault) {
                                      std::cerr << "server fault: " << fault << '\n';
                                  }});
        const backend::HttpServer listener(service, backend::HttpServer::Options{});
        backend::Database bare(database);
        std::vector<Player> players = SignIn(listener, bare);
        // A first round each way, untimed, warms the caches, the connections and the file.
        Latencies warmUp;
        ThroughServer(players, NewRecords(), warmUp);
        Direct(bare, players, NewRecords(), warmUp);
        // The two take turns, so that a busy moment of the machine's falls on both.
        for (int round = 0; round < kRounds; ++round) {
            const std::int64_t serverBefore = service.collisions();
            server.push_back(ThroughServer(players, NewRecords(), serverLatencies));
            serverCollisions += service.collisions() - serverBefore;
            const std::int64_t directBefore = bare.collisions();
            direct.push_back(Direct(bare, players, NewRecords(), directLatencies));
            directCollisions += bare.collisions() - directBefore;
        }
    }
    // Transactions run again, for each load and save, on either side.
    constexpr double kPairs = double{kRounds} * kClients * kPairsPerRound;
    const double throughServer = Median(server);
    const double bare = Median(direct);
    std::cout << fmt::format(
                     "server_load_save_ms{0} {1:.3g}\nserver_load_save_p99_ms{0} {2:.3g}\n"
                     "database_load_save_ms{0} {3:.3g}\ndatabase_load_save_p99_ms{0} {4:.3g}\n"
                     "server_vs_database{0} {5:.3g}\nserver_vs_database_p99{0} {6:.3g}\n"
                     "server_retries_per_load_save{0} {7:.3g}\ndatabase_retries_per_load_save{0} {8:.3g}\n",
                     suffix, throughServer, P99(serverLatencies), bare, P99(directLatencies),
                     throughServer / bare, P99(serverLatencies) / P99(directLatencies),
                     static_cast<double>(serverCollisions) / kPairs,
                     static_cast<double>(directCollisions) / kPairs)
              << std::flush;
}

}  // namespace

void MeasureServer() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gladeward bench " + backend::RandomHex(8));
    std::filesystem::create_directory(folder);
    try {
        MeasureOn(folder / "backend.sqlite", "");
        std::filesystem::remove_all(folder);
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
    const PostgresCluster cluster;
    if (!cluster.exists()) {
        std::cout << "server_postgres none (PostgreSQL is not installed)\n";
        return;
    }
    MeasureOn(cluster.address(), "_postgres");
}

}  // namespace bench
