// The database face on its own: writers of one process that are committed together.

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "backend/arguments.h"
#include "backend/protocol.h"
#include "backend/secrets.h"
#include "backend/sql/database.h"

namespace backend::test {
namespace {

using Access = Database::Access;

class SqliteFile : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("gladeward database " + RandomHex(8));
};

// Writers that arrive while another commits go in together. One that fails, by a refusal or by breaking a
// rule of the table, must take back only its own rows, and hear of its own failure alone.
TEST_F(SqliteFile, WritersCommittedTogetherKeepTheirOwnOutcomes) {
    Database database((folder_ / "backend.sqlite").string());
    database.Transact(Access::Write, [](Sql& sql) {
        sql.Execute("CREATE TABLE notes (name TEXT PRIMARY KEY, writer INTEGER NOT NULL)");
        sql.Execute("INSERT INTO notes VALUES ('taken', -1)");
    });

    constexpr int kWriters = 48;
    enum class Outcome { Stored, Refused, Broke };
    const auto planned = [](int writer) {
        return writer % 4 == 1 ? Outcome::Refused : writer % 4 == 2 ? Outcome::Broke : Outcome::Stored;
    };
    std::vector<Outcome> heard(kWriters);
    std::atomic<bool> go = false;
    std::vector<std::jthread> writers;
    writers.reserve(kWriters);
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            while (!go) {
                std::this_thread::yield();
            }
            try {
                database.Transact(Access::Write, [&](Sql& sql) {
                    sql.Execute("INSERT INTO notes VALUES (?, ?)", "note " + std::to_string(writer), writer);
                    // Slow enough that the others gather behind it.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    if (planned(writer) == Outcome::Refused) {
                        throw CallError(errors::kForbidden, "refused");
                    }
                    if (planned(writer) == Outcome::Broke) {
                        sql.Execute("INSERT INTO notes VALUES ('taken', ?)", writer);
                    }
                });
                heard[writer] = Outcome::Stored;
            } catch (const CallError&) {
                heard[writer] = Outcome::Refused;
            } catch (const std::runtime_error&) {
                heard[writer] = Outcome::Broke;
            }
        });
    }
    go = true;
    writers.clear();

    std::vector<int> stored;
    database.Transact(Access::Read, [&](Sql& sql) {
        for (const auto& [writer] :
             sql.Rows<int>("SELECT writer FROM notes WHERE writer >= 0 ORDER BY writer")) {
            stored.push_back(writer);
        }
    });
    std::vector<int> expected;
    for (int writer = 0; writer < kWriters; ++writer) {
        EXPECT_EQ(heard[writer], planned(writer)) << "writer " << writer;
        if (planned(writer) == Outcome::Stored) {
            expected.push_back(writer);
        }
    }
    EXPECT_EQ(stored, expected);
}

// Readers wait for a place in the order they came. A crowd of readers that each hold their place for a
// moment must each be let in within about the crowd's turn, not left waiting while later ones go by until
// their patience runs out, as a searcher was under a busy machine.
TEST_F(SqliteFile, CrowdedReadersAreLetInInTurn) {
    using Clock = std::chrono::steady_clock;
    Database database((folder_ / "backend.sqlite").string());
    constexpr int kCrowd = 40;
    for (const Access access : {Access::Browse, Access::Read}) {
        SCOPED_TRACE(access == Access::Browse ? "browses" : "reads");
        std::atomic<bool> done = false;
        std::atomic<int> refused = 0;
        std::atomic<double> longestMs = 0;
        std::vector<std::jthread> crowd;
        crowd.reserve(kCrowd);
        for (int reader = 0; reader < kCrowd; ++reader) {
            crowd.emplace_back([&] {
                while (!done) {
                    const Clock::time_point asked = Clock::now();
                    try {
                        database.Transact(access, [&](Sql& sql) {
                            const double waited =
                                std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
                            for (double longest = longestMs;
                                 waited > longest && !longestMs.compare_exchange_weak(longest, waited);) {
                            }
                            // A search's worth of work.
                            for (const Clock::time_point until =
                                     Clock::now() + std::chrono::microseconds(1500);
                                 Clock::now() < until;) {
                            }
                            sql.Cell<int>("SELECT 1");
                        });
                    } catch (const std::runtime_error&) {
                        ++refused;
                    }
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        done = true;
        crowd.clear();
        EXPECT_EQ(refused, 0);
        // Forty turns of 1.5 ms, with room for a busy machine.
        EXPECT_LT(longestMs, 1000);
    }
}

}  // namespace
}  // namespace backend::test
