#include "bench/server.h"

#include <fmt/format.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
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
constexpr int kRounds = 8;
constexpr std::size_t kRecordBytes = std::size_t{50} * 1024;
constexpr unsigned kHttp11 = 11;
constexpr const char* kKey = "Data";

// A record as big as a well-played one, and a fresh one for each save, as a game that is being played sends.
std::string Record(int client, int round) {
    std::string record = fmt::format("{{\"client\":{},\"round\":{},\"items\":\"", client, round);
    const std::string filler = backend::RandomHex(kRecordBytes / 2);
    record += filler;
    record += "\"}";
    return record;
}

// One player's game, with its own kept-alive connection.
class Client {
public:
    explicit Client(std::uint16_t port) : socket_(context_) {
        asio::ip::tcp::resolver resolver(context_);
        asio::connect(socket_, resolver.resolve("127.0.0.1", std::to_string(port)));
    }

    Json Call(const std::string& call, const Json& arguments) {
        http::request<http::string_body> request(http::verb::post, "/v1/" + call, kHttp11);
        request.set(http::field::host, "127.0.0.1");
        request.set(http::field::content_type, "application/json");
        if (!token_.empty()) {
            request.set(http::field::authorization, "Bearer " + token_);
        }
        request.set("Idempotency-Key", backend::RandomHex(16));
        request.keep_alive(true);
        request.body() = arguments.dump();
        request.prepare_payload();
        http::write(socket_, request);
        http::response<http::string_body> response;
        http::read(socket_, buffer_, response);
        if (response.result_int() != backend::kStatusOk) {
            throw std::runtime_error(
                fmt::format("{} answered {}: {}", call, response.result_int(), response.body()));
        }
        return Json::parse(response.body());
    }

    void SignIn() {
        token_ = Call("account.guestSignIn", {{"secret", backend::NewSecret()}}).at("access_token");
    }

    void Save(const std::string& record) {
        Call("storage.write", {{"key", kKey}, {"value", record}, {"sequence", ++sequence_}});
    }

    void Load() {
        if (Call("storage.read", {{"key", kKey}}).at("StorageValue").get_ref<const std::string&>().size() <
            kRecordBytes) {
            throw std::runtime_error("the server loaded a record cut short");
        }
    }

private:
    asio::io_context context_;
    asio::ip::tcp::socket socket_;
    beast::flat_buffer buffer_;
    std::string token_;
    std::int64_t sequence_ = 0;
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

// Milliseconds per load and save through the server, each client loading and saving its record in turn.
double ThroughServer(const std::string& database) {
    backend::Service service({.database = database, .reportFault = [](const std::string& fault) {
                                  std::cerr << "server fault: " << fault << '\n';
                              }});
    const backend::HttpServer server(service, backend::HttpServer::Options{});
    std::vector<std::unique_ptr<Client>> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.push_back(std::make_unique<Client>(server.port()));
        clients.back()->SignIn();
        clients.back()->Save(Record(client, 0));
    }
    const double ms = RunTogether([&](int client) {
        for (int round = 1; round <= kRounds; ++round) {
            clients[client]->Load();
            clients[client]->Save(Record(client, round));
        }
    });
    return ms / (kClients * kRounds);
}

// The same statements as the storage calls, on the same players' rows, with no server between. They run
// one after another: SQLite writes one transaction at a time anyway, so this is the least that the
// database itself needs, and all that the server adds (sessions, requests, waiting for its turn) is on
// the other side of the ratio.
double Direct(const std::string& database) {
    backend::Database direct(database);
    struct Player {
        std::string id;
        std::string session;
        std::int64_t sequence = 0;
    };
    std::vector<Player> players;
    direct.Transact(backend::Database::Access::Read, [&](backend::Sql& sql) {
        players.clear();
        for (auto& [id, session, sequence] : sql.Rows<std::string, std::string, std::int64_t>(
                 "SELECT user_id, session_id, sequence FROM storage WHERE name = ? ORDER BY user_id", kKey)) {
            players.push_back({std::move(id), std::move(session), sequence});
        }
    });
    if (players.size() != kClients) {
        throw std::runtime_error("the server did not save every player's record");
    }
    const Clock::time_point start = Clock::now();
    for (int round = 1; round <= kRounds; ++round) {
        for (int client = 0; client < kClients; ++client) {
            Player& player = players[client];
            std::size_t loaded = 0;
            direct.Transact(backend::Database::Access::Read, [&](backend::Sql& sql) {
                loaded = sql.Cell<std::string>("SELECT value FROM storage WHERE user_id = ? AND name = ?",
                                               player.id, kKey)
                             .value_or("")
                             .size();
            });
            if (loaded < kRecordBytes) {
                throw std::runtime_error("the database loaded a record cut short");
            }
            const std::string record = Record(client, round);
            ++player.sequence;
            direct.Transact(backend::Database::Access::Write, [&](backend::Sql& sql) {
                sql.Cell<int>("SELECT COUNT(*) FROM storage WHERE user_id = ? AND name <> ?", player.id,
                              kKey);
                const auto written = sql.Execute(
                    R"(INSERT INTO storage VALUES (?, ?, ?, ?, ?)
                       ON CONFLICT (user_id, name) DO UPDATE
                       SET value = excluded.value, session_id = excluded.session_id, sequence = excluded.sequence
                       WHERE storage.session_id <> excluded.session_id OR storage.sequence < excluded.sequence)",
                    player.id, kKey, record, player.session, player.sequence);
                if (written != 1) {
                    throw std::runtime_error("the database refused a save");
                }
            });
        }
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / (kClients * kRounds);
}

}  // namespace

void MeasureServer() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gladeward bench " + backend::RandomHex(8));
    std::filesystem::create_directory(folder);
    const std::string database = folder / "backend.sqlite";
    try {
        const double server = ThroughServer(database);
        const double direct = Direct(database);
        std::filesystem::remove_all(folder);
        std::cout
            << fmt::format(
                   "server_load_save_ms {:.3g}\ndatabase_load_save_ms {:.3g}\nserver_vs_database {:.3g}\n",
                   server, direct, server / direct)
            << std::flush;
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
}

}  // namespace bench
