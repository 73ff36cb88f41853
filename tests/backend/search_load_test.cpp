// A crowd searching for guilds beside players loading their records, on SQLite.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "backend/harness.h"
#include "backend/secrets.h"
#include "backend/sql/database.h"

namespace backend::test {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kGuilds = 20'000;
constexpr int kSearchers = 40;
constexpr int kLoads = 60;

class CrowdedSearch : public BackendTest {
protected:
    // Guilds, each with a master of its own, as a busy server holds them.
    void SeedGuilds() {
        Database(database_).Transact(Database::Access::Write, [](Sql& sql) {
            for (int i = 0; i < kGuilds; ++i) {
                const std::string user = RandomHex(16);
                const std::string guild = RandomHex(5);
                sql.Execute("INSERT INTO accounts (user_id, nickname, last_sign_in) VALUES (?, ?, 0)", user,
                            "master " + std::to_string(i));
                sql.Execute("INSERT INTO guilds VALUES (?, ?, ?, 30, 0, '{}')", guild,
                            "guild " + std::to_string(i), "guild " + std::to_string(i));
                sql.Execute("INSERT INTO members VALUES (?, ?, 9, 0, '{}', 0)", user, guild);
            }
        });
    }

    // The access token of a new guest.
    std::string SignIn() {
        const Response answer =
            service().Handle({"account.guestSignIn", "", RandomHex(8), Json{{"secret", NewSecret()}}.dump()});
        return Json::parse(answer.body).at("access_token");
    }
};
INSTANTIATE_TEST_SUITE_P(, CrowdedSearch, testing::Values(Setup::Embedded), SetupName);

// Searches sort nothing and read on readers of their own, so a player's record loads at once however many
// search, and no search is turned away.
TEST_P(CrowdedSearch, RecordLoadsDoNotWaitBehindSearches) {
    SeedGuilds();
    const std::string player = SignIn();
    ASSERT_EQ(
        service()
            .Handle({"storage.write", player, RandomHex(8),
                     Json{{"key", "Data"}, {"value", std::string(50'000, 'r')}, {"sequence", 1}}.dump()})
            .status,
        kStatusOk);

    std::atomic<bool> done = false;
    std::atomic<int> searches = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> searchers;
    searchers.reserve(kSearchers);
    for (int i = 0; i < kSearchers; ++i) {
        searchers.emplace_back([&, token = SignIn()] {
            while (!done) {
                const Response answer =
                    service(searches).Handle({"guild.search", token, "", R"({"limit":20})"});
                if (answer.status != kStatusOk || Json::parse(answer.body).at("Items").size() != 20) {
                    ++refused;
                }
                ++searches;
            }
        });
    }
    std::vector<double> loads;
    for (int i = 0; i < kLoads; ++i) {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(service().Handle({"storage.read", player, "", R"({"key":"Data"})"}).status, kStatusOk);
        loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done = true;
    for (std::thread& searcher : searchers) {
        searcher.join();
    }
    std::ranges::sort(loads);
    EXPECT_EQ(refused, 0) << "of " << searches << " searches";
    EXPECT_LT(loads[kLoads * 9 / 10], 100) << "milliseconds for nine loads in ten";
}

}  // namespace
}  // namespace backend::test
