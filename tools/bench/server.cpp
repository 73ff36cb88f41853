#include "bench/server.h"

#include <fmt/format.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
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
double ThroughServer(std::vector<Player>& players, const Records& records) {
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
    const double ms = RunTogether([&](int client) {
        Player& player = players[client];
        for (int pair = 0; pair < kPairsPerRound; ++pair) {
            auto& [answer, save] = planned[client][pair];
            player.client->Load(answer, pair == 0 ? player.record : records[client][pair - 1]);
            player.client->Save(std::move(save));
        }
    });
    for (int client = 0; client < kClients; ++client) {
        players[client].sequence += kPairsPerRound;
        players[client].record = records[client].back();
    }
    return ms / (kClients * kPairsPerRound);
}

// The same statements as the storage calls, on the same players' rows and through the same database code,
// so with the same durability, with no server between. The same 64 clients run them at once, each loading and
// saving in turn, so the database groups the writes that wait together into one commit and lets readers in
// beside them just as it does under the server: all that the server adds (HTTP, sessions, the service's
// checks) is on the other side of the ratio.
double Direct(backend::Database& direct, std::vector<Player>& players, const Records& records) {
    const double ms = RunTogether([&](int client) {
        Player& player = players[client];
        for (int pair = 0; pair < kPairsPerRound; ++pair) {
            std::optional<std::string> loaded;
            direct.Transact(backend::Database::Access::Read, [&](backend::Sql& sql) {
                loaded = sql.Cell<std::string>("SELECT value FROM storage WHERE user_id = ? AND name = ?",
                                               player.id, kKey);
            });
            if (loaded != (pair == 0 ? player.record : records[client][pair - 1])) {
                throw std::runtime_error("the database loaded another record than the one saved");
            }
            const std::int64_t sequence = player.sequence + 1 + pair;
            direct.Transact(backend::Database::Access::Write, [&](backend::Sql& sql) {
                sql.Cell<int>("SELECT COUNT(*) FROM storage WHERE user_id = ? AND name <> ?", player.id,
                              kKey);
                const auto written = sql.Execute(
                    R"(INSERT INTO storage VALUES (?, ?, ?, ?, ?)
                       ON CONFLICT (user_id, name) DO UPDATE
                       SET value = excluded.value, session_id = excluded.session_id, sequence = excluded.sequence
                       WHERE storage.session_id <> excluded.session_id OR storage.sequence < excluded.sequence)",
                    player.id, kKey, records[client][pair], player.session, sequence);
                if (written != 1) {
                    throw std::runtime_error("the database refused a save");
                }
            });
        }
    });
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

}  // namespace

void MeasureServer() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gladeward bench " + backend::RandomHex(8));
    std::filesystem::create_directory(folder);
    const std::string database = folder / "backend.sqlite";
    try {
        std::vector<double> server;
        std::vector<double> direct;
        {
            backend::Service service({.database = database, .reportFault = [](const std::string& fault) {
                                          std::cerr << "server fault: " << fault << '\n';
                                      }});
            const backend::HttpServer listener(service, backend::HttpServer::Options{});
            backend::Database bare(database);
            std::vector<Player> players = SignIn(listener, bare);
            // A first round each way, untimed, warms the caches, the connections and the file.
            ThroughServer(players, NewRecords());
            Direct(bare, players, NewRecords());
            // The two take turns, so that a busy moment of the machine's falls on both.
            for (int round = 0; round < kRounds; ++round) {
                server.push_back(ThroughServer(players, NewRecords()));
                direct.push_back(Direct(bare, players, NewRecords()));
            }
        }
        std::filesystem::remove_all(folder);
        const double throughServer = Median(server);
        const double bare = Median(direct);
        std::cout
            << fmt::format(
                   "server_load_save_ms {:.3g}\ndatabase_load_save_ms {:.3g}\nserver_vs_database {:.3g}\n",
                   throughServer, bare, throughServer / bare)
            << std::flush;
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
}

}  // namespace bench
