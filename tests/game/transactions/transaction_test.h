/*
 * Gives transaction tests short access to the player's record and turns calls that answer through
 * a listener into ones that return their result. Do waits for a call's answer, Arrange stores a
 * direct change of the record, and Give is an Arrange that grants rewards.
 */
#pragma once

#include "engine/platform/save_file.h"
#include "game/catalogue/battle_types.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/server/server_test.h"
#include "game/transactions/api.h"

namespace game {

inline constexpr UnitType kPet{901};
inline constexpr HouseType kHouse{1};

// A reference to the live record: changes made through it outside Arrange are not stored by that
// alone.
inline ServerData& Record() {
    return ServerManager::Get();
}
inline DateTime Now() {
    return ServerManager::GetServerTime();
}
inline std::int64_t Held(RewardType type) {
    return Record().cost.GetReward(type);
}
inline Reward Amount(RewardType type, std::int64_t count) {
    return Reward::GetReward(type, count);
}

class TransactionTest : public ServerTest {
protected:
    using Call = std::function<void(API::Listener)>;

    ApiCallBack Do(const Call& call) {
        return Await<ApiCallBack>([&](auto done) { call({&owner, done}); });
    }
    // Changes the record directly, and stores it.
    void Arrange(const std::function<void()>& change) {
        // A failed ASSERT leaves just this function; the calling test goes on.
        ASSERT_TRUE(
            Await<CallBack_Change>([&](auto done) { server().StorageChange(change, &owner, done); }).success);
    }
    void Give(const API::Rewards& rewards) {
        Arrange([&] { API::GetRewards(rewards); });
    }

    static void SaveLocally() { AssetManager::GetConfig().local_save = std::to_string(ToInt(Record().lan)); }
};

}  // namespace game
