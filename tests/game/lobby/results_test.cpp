/*
 * Enters the lobby with a battle's result still to be handed in and checks that it is counted
 * once, whatever becomes of the backend's answer. Each test leaves a saved GameResult, directly or
 * through LeaveResult, starts the lobby scene and then looks at the wins and at
 * GameResult::IsPending. Entering the lobby is what sends the result, so faults on storage.write
 * are set before the scene starts. Other tests follow what the lobby does next: the automatic
 * repeat, the first clear offer and the refresh.
 */
#include "driver/targets.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/widget.h"
#include "game/battle/control/game_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/lobby/lobby.h"
#include "game/lobby/small_popups.h"
#include "game/lobby/tuto_hand.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/game_result.h"
#include "game/player/house_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST_F(BackInTheLobby, AResultWhoseAnswerIsLostPaysOnce) {
    GameResult result = Result(kFirstStage, 0, /*won=*/true);
    result.listRewards = {Reward::GetReward(RewardType::Gold, 77)};
    result.Save();
    // Read before the lobby is entered, so the difference is the reward alone: 77 when paid once,
    // 154 if the repeated request paid again.
    const std::int64_t gold = Held(RewardType::Gold);
    // Only one answer is lost, so the retry gets through and meets a result the backend may
    // already have counted.
    faults().LoseAnswer("storage.write", 1);
    Play(fmt::format("scene {}; wait 5", SceneManager::kLobby));
    // A yes button means a question to repeat the request and is tapped; other popups are closed
    // with the back key. The limit of ten ends the test even if a popup keeps coming back.
    for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
        Play(IsVisible("Popup_Common/btYes") ? "tap btYes; wait 3" : "key Escape; wait 1");
    }
    EXPECT_FALSE(GameResult::IsPending());
    EXPECT_EQ(Wins(kFirstStage), 1);
    EXPECT_EQ(Held(RewardType::Gold), gold + 77);
    // And so it stays on the backend.
    Reopen();
    EXPECT_FALSE(driver().SignIn());
    EXPECT_EQ(Wins(kFirstStage), 1);
    EXPECT_EQ(Held(RewardType::Gold), gold + 77);
}

TEST_F(BackInTheLobby, RepeatsAWonMapByItselfOnlyWhenItHasNoDailyLimit) {
    struct Case {
        int mapId;
        bool repeats;
    };
    for (const Case& map : {Case{kHeretic, true}, Case{kGoldDungeon, false}}) {
        SCOPED_TRACE(map.mapId);
        // Automatic play is switched on for both maps, so that setting cannot explain why only one
        // of them repeats.
        LocalSaving::GetOption().SetAuto(MapHelper::GetMapType(map.mapId), true);
        LeaveResult(map.mapId);
        Play(fmt::format("scene {}", SceneManager::kLobby));
        WaitUntil([&] { return Wins(map.mapId) == 1; });
        // Once the win is counted, a repeat gets five more seconds to begin; without them the map
        // that must not repeat would pass too early.
        Wait(5);
        EXPECT_EQ(InBattle(), map.repeats);
        EXPECT_FALSE(GameResult::IsPending());
    }
}

TEST_F(BackInTheLobby, AnAutomaticRepeatGoesOnOverTheFirstClearOffer) {
    constexpr int kOfferStage = 1005;  // its first win offers a package
    for (int training = 0; training < 3; ++training) {
        Played(MapHelper::GetMapID(MapType::Tuto, training), training, /*won=*/true);
    }
    LocalSaving::GetOption().SetAuto(MapType::Stage_1, true);
    LeaveResult(kOfferStage, MapHelper::GetStage(kOfferStage));
    Play(fmt::format("scene {}", SceneManager::kLobby));
    // Nothing is tapped or closed here, so only the automatic repeat can have led past the offer
    // into the battle.
    WaitUntil([] { return World::SceneName() == GameManager::SceneName; }, 30);
    EXPECT_EQ(Wins(kOfferStage), 1);
    // Kept as a time-limited offer for the next visit.
    EXPECT_TRUE(LocalSaving::GetEtc().IsAlreadyShown(ShopID{10001}));
}

TEST_F(BackInTheLobby, AfterTheFirstClearOfferTheLobbyGoesOnWithItsRefresh) {
    constexpr int kOfferStage = 1005;
    LeaveResult(kOfferStage, MapHelper::GetStage(kOfferStage));
    Play(fmt::format("scene {}; wait 2", SceneManager::kLobby));
    // Automatic play is not switched on in this test, so the lobby stays and its popups are closed
    // one by one, ten at the most.
    for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
        Play("key Escape; wait 1");
    }
    EXPECT_EQ(Wins(kOfferStage), 1);
    EXPECT_TRUE(LocalSaving::GetEtc().IsAlreadyShown(ShopID{10001}));
    // The refresh that follows the offer: the day's login has been counted.
    EXPECT_FALSE(QuestData::info().IsLoginDue(ServerManager::GetServerTime()));
    // Asks for a point that can be touched, as a popup left above the button would block it even
    // though the button is still there.
    EXPECT_TRUE(driver::ReachablePoint(*driver().Find("battle")));
}

TEST_F(BackInTheLobby, AResultOnItsWayWhenTheGameEndedIsHandedInAtTheNextStart) {
    faults().Delay("storage.write", 5);
    LeaveResult(kFirstStage);
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // The answer takes five seconds and only one has passed. Without the network popup the rest
    // would prove nothing, hence ASSERT.
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Network));
    // The game ends before the answer comes, and is started again.
    Reopen();
    faults().Heal();
    EXPECT_FALSE(driver().SignIn());
    // The result has survived the restart through the saved files, which is all that Reopen keeps.
    ASSERT_TRUE(GameResult::IsPending());
    Play(fmt::format("scene {}; wait 5", SceneManager::kLobby));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Network));
    EXPECT_FALSE(GameResult::IsPending());
    EXPECT_EQ(Wins(kFirstStage), 1);
}

TEST_F(BackInTheLobby, AResultThatCouldNotBeHandedInIsHandedInBeforeTheNextBattle) {
    // No count is given, so the refusal lasts until Heal.
    faults().Refuse("storage.write", backend::errors::kUnavailable);
    LeaveResult(kFirstStage);
    Play(fmt::format("scene {}", SceneManager::kLobby));
    Play("wait-for Popup_Common/btNo; tap btNo; wait 1");
    ASSERT_TRUE(GameResult::IsPending());
    EXPECT_EQ(Wins(kFirstStage), 0);

    // While the backend is still away, the loading scene asks again and lets the player go back.
    Lobby::StartGame(kFirstStage, 1);
    // The back key must not dismiss this question: btNo is still expected after Escape, and only
    // tapping it leads back.
    Play("wait-for Popup_Common/btNo; key Escape; wait 0.5; expect Popup_Common/btNo");
    Play("tap btNo; wait 1");
    EXPECT_EQ(World::SceneName(), SceneManager::kLobby);
    // The lobby, too, tries once more on entry.
    Play("wait-for Popup_Common/btNo; tap btNo; wait 1");
    ASSERT_TRUE(GameResult::IsPending());

    faults().Heal();
    Lobby::StartGame(kFirstStage, 1);
    WaitUntil([] { return World::SceneName() == GameManager::SceneName; }, 20);
    // The win is already counted when the battle scene appears, so the result was handed in on the
    // way there and not after the new battle.
    EXPECT_EQ(Wins(kFirstStage), 1);
    EXPECT_FALSE(GameResult::IsPending());
}

}  // namespace
}  // namespace game
