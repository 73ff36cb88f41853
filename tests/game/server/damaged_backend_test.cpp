#include <sqlite3.h>

#include <fstream>

#include "game/player/cost_data.h"
#include "game/player/reward.h"
#include "game/server/server_test.h"

namespace game {
namespace {

using DamagedBackend = ServerTest;

// Garbles the middle of the open backend's file, as a kill or a fault of the disk may, once its journal is
// folded in; another write then makes the backend read its pages afresh.
void Garble(const std::filesystem::path& database) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    sqlite3_exec(connection, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(connection);
    const auto size = std::filesystem::file_size(database);
    {
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(size / 4));
        file << std::string(size / 2, 'x');
    }
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    sqlite3_exec(connection, "INSERT INTO used_ids VALUES ('a later write')", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
}

// Damage that shows only after the backend opened its file: the game comes back from the title as the same
// guest with the device's copy of its record, and saves it to a new file.
TEST_F(DamagedBackend, TheGameGoesOnFromTheDevicesCopy) {
    const std::string id = ServerManager::UserUniqueID();
    ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                    server().StorageChange(
                        [] { CostData::info().AddReward(Reward::GetReward(RewardType::Gold, 12345)); },
                        &owner, done);
                }).success);
    const ServerData saved = ServerManager::Get();
    ExpectError("damaged");
    Garble(Profile::folder() / "backend.sqlite");
    EXPECT_FALSE(Await<CallBack_Load>([&](auto done) { server().StorageLoad(&owner, done, true); }).success);
    // As the title's retry does, in the same process: no newcomer signs in, but the same guest.
    EXPECT_FALSE(driver().SignIn());
    EXPECT_EQ(ServerManager::UserUniqueID(), id);
    EXPECT_EQ(ServerData::ToJson(ServerManager::Get()), ServerData::ToJson(saved));
    EXPECT_TRUE(std::filesystem::exists(Profile::folder() / "backend.sqlite.damaged-1"));
}

}  // namespace
}  // namespace game
