#pragma once

#include "game/foundation/chart.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "support/game_test.h"

namespace game {

// Begins with a new player's record in memory, without signing in, at ten on a Wednesday morning.
class RecordTest : public GameTest {
protected:
    const DateTime wednesday{2025, 3, 12, 10};

    void SetUp() override {
        GameTest::SetUp();
        Load(ServerData("3.0.0"), wednesday);
    }

    // Installs and repairs the record, as a load at that time would.
    static void Load(ServerData data, DateTime now) {
        ServerManager::SetServerTime(now);
        ServerManager::SetRecord(std::move(data));
        record().Check(now);
    }
    // Saves the record and loads it again at that time.
    static void Reload(DateTime now) { Load(ServerData::FromJson(ServerData::ToJson(record())), now); }

    static ServerData& record() { return ServerManager::Get(); }
    static Inventory& inventory() { return LocalSaving::GetInventory(); }
    static BrandNew& badges() { return LocalSaving::GetBrandNew(); }
};

}  // namespace game
