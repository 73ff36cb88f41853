#include "engine/scene/world.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map_helper.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/scene_manager.h"
#include "game/heroes/hero_helper.h"
#include "game/lobby/lobby.h"
#include "game/player/game_result.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/user_option.h"
#include "game/server/server_test.h"

namespace game {
namespace {

constexpr int kFirstStage = 1001;
constexpr int kGoldDungeon = 501;  // two entries a day
constexpr int kHeretic = 401;      // as often as there are tickets

// A signed-in player, back from a battle.
class BackInTheLobby : public ServerTest {
protected:
    static void LeaveResult(int mapId, int stage = 0) {
        GameResult result;
        result.mapID = mapId;
        result.mapType = MapHelper::GetMapType(mapId);
        result.stage = stage;
        result.wave = 12;
        result.clear = true;
        result.heroType = HeroHelper::First_Hero;
        result.Save();
    }
    static int Wins(int mapId) {
        const QuestData::Map* map = QuestData::info().GetMap(MapHelper::GetMapType(mapId));
        return map ? map->GetClearCount(mapId) : 0;
    }
    static bool InBattle() {
        return World::SceneName() == SceneManager::kLoading || World::SceneName() == GameManager::SceneName;
    }
};

TEST_F(BackInTheLobby, RepeatsAWonMapByItselfOnlyWhenItHasNoDailyLimit) {
    for (const auto& [mapId, repeats] : {std::pair{kHeretic, true}, std::pair{kGoldDungeon, false}}) {
        SCOPED_TRACE(mapId);
        LocalSaving::GetOption().SetAuto(MapHelper::GetMapType(mapId), true);
        LeaveResult(mapId);
        Play(fmt::format("scene {}", SceneManager::kLobby));
        WaitUntil([&] { return Wins(mapId) == 1; });
        Wait(5);
        EXPECT_EQ(InBattle(), repeats);
        EXPECT_FALSE(AssetManager::IsGameResult());
    }
}

TEST_F(BackInTheLobby, AResultThatCouldNotBeHandedInIsHandedInBeforeTheNextBattle) {
    faults().Refuse("storage.write", backend::errors::kUnavailable);
    LeaveResult(kFirstStage);
    Play(fmt::format("scene {}", SceneManager::kLobby));
    Play("wait-for Popup_Common/btNo; tap btNo; wait 1");
    ASSERT_TRUE(AssetManager::IsGameResult());
    EXPECT_EQ(Wins(kFirstStage), 0);

    // While the backend is still away, the loading scene asks again and lets the player go back.
    Lobby::StartGame(kFirstStage, 1);
    Play("wait-for Popup_Common/btNo; key Escape; wait 0.5; expect Popup_Common/btNo");
    Play("tap btNo; wait 1");
    EXPECT_EQ(World::SceneName(), SceneManager::kLobby);
    // The lobby, too, tries once more on entry.
    Play("wait-for Popup_Common/btNo; tap btNo; wait 1");
    ASSERT_TRUE(AssetManager::IsGameResult());

    faults().Heal();
    Lobby::StartGame(kFirstStage, 1);
    WaitUntil([] { return World::SceneName() == GameManager::SceneName; }, 20);
    EXPECT_EQ(Wins(kFirstStage), 1);
    EXPECT_FALSE(AssetManager::IsGameResult());
}

}  // namespace
}  // namespace game
