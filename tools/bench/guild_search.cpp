// Guild searches on a server with many guilds, and what they do to the players loading their records.

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend/secrets.h"
#include "backend/service.h"
#include "backend/sql/database.h"

namespace bench {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kGuilds = 20'000;
constexpr int kSearchers = 40;
constexpr int kSearchesAlone = 200;
constexpr int kLoads = 200;
constexpr std::size_t kRecordBytes = std::size_t{50} * 1024;

// Milliseconds from `start` until now, on the steady clock, so a change of the system's time
// cannot bend a figure.
double Ms(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts its own copy, so the caller's order stays, and rounds the rank down: of 200 values, a
// share of 0.99 gives 0.99 * 199 = 197.01, so index 197, the third largest. The list must hold at
// least one value, as `size() - 1` wraps round on an empty one.
double At(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Writes straight to the tables, without the service, with a single Transact call round all 60,000
// inserts. Each guild gets one account and one member row that ties the two by their random ids.
void Seed(const std::string& database) {
    backend::Database(database).Transact(backend::Database::Access::Write, [](backend::Sql& sql) {
        for (int i = 0; i < kGuilds; ++i) {
            const std::string user = backend::RandomHex(16);
            const std::string guild = backend::RandomHex(5);
            sql.Execute("INSERT INTO accounts (user_id, nickname, last_sign_in) VALUES (?, ?, 0)", user,
                        fmt::format("master {}", i));
            // This insert and the one into `members` name no columns, so their values must follow
            // the tables' own count and order of columns.
            sql.Execute("INSERT INTO guilds VALUES (?, ?, ?, 30, 0, '{}')", guild, fmt::format("guild {}", i),
                        fmt::format("guild {}", i));
            sql.Execute("INSERT INTO members VALUES (?, ?, 9, 0, '{}', 0)", user, guild);
        }
    });
}

// A fresh secret on each call keeps the callers from sharing a guest. An answer without
// `access_token` makes `at` throw.
std::string SignIn(backend::Service& service) {
    const backend::Response answer = service.Handle(
        {"account.guestSignIn", "", backend::RandomHex(8), Json{{"secret", backend::NewSecret()}}.dump()});
    return Json::parse(answer.body).at("access_token");
}

// Throws on any other status, and callers record a time only after this returns, so a refused
// request never counts as a fast one.
void Expect(const backend::Response& answer, const char* what) {
    if (answer.status != backend::kStatusOk) {
        throw std::runtime_error(fmt::format("{} answered {}: {}", what, answer.status, answer.body));
    }
}

}  // namespace

void MeasureGuildSearch() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gladeward bench " + backend::RandomHex(8));
    std::filesystem::create_directory(folder);
    const std::string database = folder / "backend.sqlite";
    try {
        Seed(database);
        backend::Service service({.database = database, .reportFault = [](const std::string& fault) {
                                      std::cerr << "server fault: " << fault << '\n';
                                  }});
        const std::string player = SignIn(service);
        // The record that the timed loads below read back: 51,200 bytes under the key "Data".
        Expect(
            service.Handle(
                {"storage.write", player, backend::RandomHex(8),
                 Json{{"key", "Data"}, {"value", std::string(kRecordBytes, 'r')}, {"sequence", 1}}.dump()}),
            "storage.write");
        // Timed with no other requests running, before the searchers start, for a figure free of
        // their load.
        const backend::Request search{"guild.search", player, "", R"({"limit":20})"};
        std::vector<double> alone;
        for (int i = 0; i < kSearchesAlone; ++i) {
            const Clock::time_point start = Clock::now();
            Expect(service.Handle(search), "guild.search");
            alone.push_back(Ms(start));
        }

        std::atomic<bool> done = false;
        std::atomic<int> refused = 0;
        std::vector<std::thread> searchers;
        searchers.reserve(kSearchers);
        for (int i = 0; i < kSearchers; ++i) {
            // The token's sign-in runs on this thread while the lambda is made, so a searcher's
            // thread does nothing but search. The rest is captured by reference, and must outlive
            // the join below.
            searchers.emplace_back([&, token = SignIn(service)] {
                while (!done) {
                    if (service.Handle({"guild.search", token, "", R"({"limit":20})"}).status !=
                        backend::kStatusOk) {
                        // Counted rather than thrown, since an exception that leaves a thread's
                        // function ends the whole program.
                        ++refused;
                    }
                }
            });
        }
        std::vector<double> loads;
        for (int i = 0; i < kLoads; ++i) {
            const Clock::time_point start = Clock::now();
            Expect(service.Handle({"storage.read", player, "", R"({"key":"Data"})"}), "storage.read");
            loads.push_back(Ms(start));
            // The pause comes after the time is taken, so it is not part of a load; it spreads the
            // 200 loads over at least a second of searching.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Must come before the joins: the searchers loop until they see it, each finishing the
        // search it is in.
        done = true;
        for (std::thread& searcher : searchers) {
            searcher.join();
        }
        std::filesystem::remove_all(folder);
        // Printed after the joins, when `refused` can no longer change.
        std::cout << fmt::format(
                         "guild_search_ms {:.3g}\nrecord_load_p99_ms_while_searching {:.3g}\n"
                         "searches_refused {}\n",
                         At(alone, 0.5), At(loads, 0.99), refused.load())
                  << std::flush;
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
}

}  // namespace bench
