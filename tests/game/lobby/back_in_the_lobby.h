#pragma once

#include "game/battle/control/game_manager.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/signed_in.h"
#include "game/player/cost_data.h"
#include "game/player/game_result.h"
#include "game/player/quest_data.h"
#include "game/transactions/api.h"

namespace game {

inline constexpr int kFirstStage = 1001;
inline constexpr int kGoldDungeon = 501;  // two entries a day
inline constexpr int kHeretic = 401;      // as often as there are tickets

// A signed-in player, back from a battle.
class BackInTheLobby : public SignedIn {
protected:
    static GameResult Result(int mapId, int stage, bool won, std::int64_t record = 0) {
        GameResult result;
        result.mapID = mapId;
        result.mapType = MapHelper::GetMapType(mapId);
        result.stage = stage;
        result.wave = 12;
        result.clear = won;
        result.record = record;
        result.heroType = HeroHelper::First_Hero;
        return result;
    }
    // A won battle whose result waits for the lobby.
    static void LeaveResult(int mapId, int stage = 0) { Result(mapId, stage, /*won=*/true).Save(); }
    static int Wins(int mapId) {
        const QuestData::Map* map = QuestData::info().GetMap(MapHelper::GetMapType(mapId));
        return map ? map->GetClearCount(mapId) : 0;
    }
    // As the battle would have handed it in.
    void Played(int mapId, int stage, bool won, std::int64_t record = 0) {
        const GameResult result = Result(mapId, stage, won, record);
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::GameResult(result, ServerManager::GetServerTime(), {&owner, done});
                    }).success);
    }
    void Grant(RewardType type, int count) {
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::GetOnlyRewards({Reward::GetReward(type, count)}, {&owner, done});
                    }).success);
    }
    static std::int64_t Held(RewardType type) { return CostData::info().GetReward(type); }
    // Signs in as a new player on another device.
    void SignInOnAnotherDevice(const std::filesystem::path& profile) {
        Reopen(profile);
        ASSERT_TRUE(driver().SignIn());
    }
    static bool InBattle() {
        return World::SceneName() == SceneManager::kLoading || World::SceneName() == GameManager::SceneName;
    }
};

}  // namespace game
