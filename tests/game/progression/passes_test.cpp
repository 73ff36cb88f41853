/*
 * Runs the season pass through its popup and the backend, checking the data behind `Season()`
 * together with what the screen shows. Points come from a claimed quest, from `AddPoints` or from
 * a purchase with diamonds, and `Claimable` reads from the popup's cells which rows can then be
 * claimed. The first test carries its claims over a reopening and a new sign-in; the second
 * follows the price of the points missing to the next level.
 */
#include "driver/targets.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/progression/passes/ui_pass.h"

namespace game {
namespace {

class SeasonPasses : public BackInTheLobby {
protected:
    // Asks `QuestData::info()` anew on each call, so a test holds no reference to season data
    // across `Reopen`.
    static QuestData::SeasonPass& Season() { return QuestData::info().sp24; }
    // Season points, free of charge.
    void AddPoints(int points) {
        // A failed ASSERT in a helper leaves only the helper; the failure is recorded, but the
        // calling test runs on.
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::BuySeasonPassScore(points, 0, {&owner, done});
                    }).success);
    }
    void OpenSeasonPass() {
        // The lobby is entered and cleared of its popups first, so that the pass is the one shown
        // when the test begins to tap.
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
        PopUpManager::Show(PopUpState::Popup_SeasonPass);
        Wait(0.5);
    }
    // The cells of that track whose claim button shows.
    std::vector<int> Claimable(PassSort track) {
        // Reads the live cells, so the pass popup must be open before this is called.
        std::vector<int> rows;
        for (UiPassReward* cell :
             driver().Find("Popup_SeasonPass/list")->template AllInChildren<UiPassReward>(false)) {
            if (cell->sort == track && cell->IsAbleToGet()) {
                rows.push_back(cell->PassID);
            }
        }
        return rows;
    }
};

// Done when: season quests raise the season pass, a bought track unlocks the rows already reached, and
// claims survive a restart.
TEST_F(SeasonPasses, QuestsRaiseThePassABoughtTrackOpensTheRowsReachedAndClaimsAreKept) {
    ASSERT_TRUE(
        Await<ApiCallBack>([&](auto done) {
            API::AchieveMission({{MissionType{0}, 1}}, ServerManager::GetServerTime(), {&owner, done});
        }).success);
    OpenSeasonPass();
    // Taken before the tap, so that the check is on the gain alone, whatever the score was.
    const int before = Season().p.score;
    Play(fmt::format("tap \"text:{}\"; wait 0.5", Lan::Get("Str_SeasonMission")));
    ASSERT_TRUE(IsVisible("Popup_SeasonPassQuest/oBtnGet"));
    Play("tap Popup_SeasonPassQuest/oBtnGet; wait 1");
    EXPECT_EQ(Season().p.score, before + 10) << "the quest's points";
    Play("tap Popup_SeasonPassQuest/close; wait 0.5");

    // Points up to the third level; only the free track pays until another is bought.
    AddPoints(100 - Season().p.score);
    // `AddPoints` adds to the score, so the amount is what is missing to 100: with 10 points from
    // the quest it would be 90.
    Wait(0.5);
    EXPECT_EQ(Claimable(PassSort::Normal).size(), 3u);
    EXPECT_TRUE(Claimable(PassSort::Battle).empty());
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                    API::InApp(ShopID::SeasonPass_1, {&owner, done});
                }).success);
    Wait(0.5);
    // Kept to the end of the test: the first row is claimed by its cell, the other two by
    // claim-all, and all three are checked again after the restart.
    const std::vector<int> bought = Claimable(PassSort::Battle);
    ASSERT_EQ(bought.size(), 3u);
    EXPECT_TRUE(Claimable(PassSort::Dark).empty());

    // One claimed by its cell, the rest by claim-all.
    Play("tap Popup_SeasonPass/list/battle; wait 1");
    EXPECT_TRUE(Season().p.IsClaimed(PassSort::Battle, bought.front()));
    // The reward popup has to go before claim-all on the pass beneath it is tapped.
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Play("tap Popup_SeasonPass/oBtnGetAll; wait 1");
    PopUpManager::HideAll();

    const std::string player = ServerManager::UserUniqueID();
    Reopen();
    driver().SignIn();
    // For another player the empty lists below would prove nothing, so the test stops here if the
    // sign-in yields one.
    ASSERT_EQ(ServerManager::UserUniqueID(), player);
    OpenSeasonPass();
    EXPECT_TRUE(Claimable(PassSort::Normal).empty());
    EXPECT_TRUE(Claimable(PassSort::Battle).empty());
    // Both tracks reached the same three levels, so the rows of the bought track serve to check
    // the free one too.
    for (const int row : bought) {
        EXPECT_TRUE(Season().p.IsClaimed(PassSort::Battle, row)) << row;
        EXPECT_TRUE(Season().p.IsClaimed(PassSort::Normal, row)) << row;
    }
    EXPECT_FALSE(IsVisible("Popup_SeasonPass/oBtnGetAll"));
}

TEST_F(SeasonPasses, ThePointsMissingToTheNextLevelCostFourDiamondsEach) {
    AddPoints(37);
    OpenSeasonPass();
    Play("tap Popup_SeasonPass/oBtnUnLock; wait 0.5");
    // 37 points are 13 short of the 50 needed, and 13 times 4 diamonds is 52.
    EXPECT_EQ(TextOf("Popup_SPassBuyScore/amount"), "52");
    Play("tap Popup_SPassBuyScore/buy; wait 0.5");
    // Without enough diamonds the purchase ends in a toast, and the score stays as it was.
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("NoGold"));
    EXPECT_EQ(Season().p.score, 37);

    Grant(RewardType::Dia, 60);
    Play("tap Popup_SPassBuyScore/buy; wait 1");
    EXPECT_EQ(Season().p.score, 50);
    // 60 diamonds less the price of 52 leave 8.
    EXPECT_EQ(Held(RewardType::Dia), 8);
    EXPECT_FALSE(IsVisible("Popup_SPassBuyScore"));
    EXPECT_EQ(TextOf("Popup_SeasonPass/tPassLv"), "2");
}

}  // namespace
}  // namespace game
