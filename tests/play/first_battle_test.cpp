/*
 * Plays a new player's first battle from the logo to the lobby by touch alone, checking the
 * tutorial's texts, the towers, the analytics events and the loot on the way. The steps build on
 * each other, since each script starts from the screen that the last one left.
 */
#include "engine/scene/time.h"
#include "game/battle_ui/tutorial/tuto_manager.h"
#include "game/foundation/lan.h"
#include "game/player/game_result.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/towers/tower_manager.h"
#include "services/services.h"
#include "support/game_test.h"

namespace game {
namespace {

using FirstBattle = GameTest;
using testing::HasSubstr;

// Keeps the texts of each analytics event, as one line.
class Journal : public services::EventSink {
public:
    void SetUserId(std::string) override {}
    // Values that are not strings are skipped; the rest are joined by spaces in the order they
    // come.
    void Record(std::string_view, const services::EventValues& values) override {
        for (const auto& [name, value] : values) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                lines += *text + " ";
            }
        }
        lines += "\n";
    }

    // Static, so the test can read it after the journal itself has been handed over to the
    // services.
    static inline std::string lines;
};

// A new player starts the game and goes straight into the first battle. Nothing here touches the game but a
// finger.
TEST_F(FirstBattle, IsPlayedByTouchFromTheComicToTheResult) {
    // Installed before the first scene so that the earliest events are caught too.
    services::Services::Get().analytics = std::make_unique<Journal>();
    Play("scene 02.TeamLogo; wait-for Popup_Comic/next 60");
    EXPECT_TRUE(TutoManager::IsTuto());
    Play("tap next; tap next; tap next; tap next; wait-for trTutoMove");
    EXPECT_EQ(TextOf("Popup_Tuto"), Lan::Get("Str_Tuto_Move"));
    // The game stands still while the tutorial waits for the player to move.
    EXPECT_EQ(Time::scale(), 0);

    Play("press world:0,-4; move world:0,-2; wait 0.5; release");
    EXPECT_FALSE(IsVisible("Popup_Tuto"));

    Play("wait-for buffCard 60");
    EXPECT_FALSE(IsVisible("oReroll"));
    Play("tap buffCard; wait-for Popup_Tuto; expect efTouchHandInGame");
    EXPECT_EQ(TextOf("Popup_Tuto"), Lan::Get("Str_Tuto_BuyShop"));
    Play("drag card world:2,-2; wait-gone Popup_Tuto");
    EXPECT_EQ(TowerManager::GetTowerCnt(), 2);

    FightByTouch();

    Play("wait-for oBtn_x1; expect winOrLose/oOn");
    EXPECT_FALSE(IsVisible("oBtn_Ads"));
    // Stops the test here if no result is pending, because the next lines dereference it.
    ASSERT_TRUE(GameResult::IsPending());
    EXPECT_TRUE(GameResult::Pending()->clear);
    EXPECT_GT(TowerManager::GetTowerCnt(), 2);
    // Each search spans several values of one event, so they must arrive together and in this
    // order.
    for (const char* step :
         {"Cartoon", "Learn_Move", "Select_Buff", "Learn_Build", "wave_2", "FightWithBoss_"}) {
        EXPECT_THAT(Journal::lines, HasSubstr(fmt::format("Complete Map_1 Stage_0 {}", step)));
    }

    // Back in the lobby, the loot of the battle is shown and kept.
    std::int64_t gold = 0;
    // Summed before the tap on ok, after which the result is no longer pending. Gold may be spread
    // over several lines.
    for (const Reward& reward : GameResult::Pending()->listRewards) {
        gold += reward.rewardType == RewardType::Gold ? reward.count : 0;
    }
    // Without loot the comparison below would hold even if nothing were granted.
    ASSERT_GT(gold, 0);
    const std::int64_t before = ServerManager::Get().cost.GetReward(RewardType::Gold);
    Play("tap oBtn_x1; wait-for Popup_AcquiredItem/ok; tap ok");
    EXPECT_EQ(ServerManager::Get().cost.GetReward(RewardType::Gold), before + gold);
    EXPECT_FALSE(GameResult::IsPending());
}

}  // namespace
}  // namespace game
