/*
 * Checks the quest popup from the player's side: the order of its rows, claiming, the daily reset
 * and the cap on a shown count. `Finish` reports progress to the backend, `OpenQuests` reaches the
 * popup by the lobby's button, and `ShownRows` turns the visible rows back into quest types for
 * comparison. The button needs four games played, so the tests play these before opening the
 * popup. The longer test goes on through a restart and past midnight.
 */
#include "driver/targets.h"
#include "engine/scene/time.h"
#include "engine/ui/label.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/lobby/game_page/ui_mission_element.h"

namespace game {
namespace {

class Quests : public BackInTheLobby {
protected:
    // Reports enough of the quest's mission to finish it, or that many times as much.
    void Finish(QuestType quest, int times = 1) {
        const MissionType mission{ChartManager::GetDataInt(Chart::Chart_Quest, ToInt(quest), "Mission")};
        // The target is looked up among the daily quests, so this helper serves those alone.
        const int target = QuestData::info().GetQuest(QuestSort::Daily)->GetTargetValue(quest);
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::AchieveMission({{mission, target * times}}, ServerManager::GetServerTime(),
                                            {&owner, done});
                    }).success);
    }
    void OpenQuests() {
        // Unlike a direct call to show the popup, this way works only once the lobby's quest
        // button is visible.
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
        Play("tap oBtnQuest; wait 0.5");
    }
};

// The rows as they stand, top to bottom.
std::vector<QuestType> ShownRows() {
    std::vector<QuestType> rows;
    for (const Node* text : driver::FindVisible("Popup_Quest/list/tExplain")) {
        // The label only leads to its row; the quest type is held by the mission element among its
        // parents.
        rows.push_back(text->FindInParents<UiMissionElement>()->questType);
    }
    return rows;
}

TEST_F(Quests, FinishedQuestsRiseClaimedOnesSinkAndClaimsOutliveARestartUntilMidnight) {
    const std::vector<QuestType> daily = QuestHelper::GetChartQuests(QuestSort::Daily);
    // Guards the indices 1 to 3 used below.
    ASSERT_GE(daily.size(), 4u);
    const QuestType a = daily[1], b = daily[2], c = daily[3];
    for (int battle = 0; battle < 4; ++battle) {  // the button shows from the fourth game
        Played(kFirstStage, 0, /*won=*/true);
    }
    Finish(a);
    Finish(b);
    Finish(c);
    OpenQuests();
    ASSERT_TRUE(IsVisible("Popup_Quest/oBtnGetAll"));

    // Claiming B from its row pays it and sends it to the bottom, below the quests still open.
    const std::vector<QuestType> before = ShownRows();
    // Rows are counted from zero, the number after # from one: index 1 is tapped as #2. The row's
    // number can stand for the button's because each row above it is expected to have a button
    // too.
    const auto position = std::ranges::find(before, b) - before.begin();
    Play(fmt::format("tap Popup_Quest/list/oBtnGet#{}; wait 1", position + 1));
    ASSERT_TRUE(IsVisible("Popup_AcquiredItem"));
    EXPECT_TRUE(QuestData::info().GetQuest(QuestSort::Daily)->IsComplete(b));
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    std::vector<QuestType> rows = ShownRows();
    ASSERT_EQ(rows.size(), daily.size());
    // C stands above A, although A comes earlier in the chart and was finished first.
    EXPECT_EQ(rows[0], c);
    EXPECT_EQ(rows[1], a);
    EXPECT_EQ(rows.back(), b);
    const Node* getAll = driver().Find("Popup_Quest/oBtnGetAll");
    // Being the first child puts the button ahead of its siblings in the layout, not merely
    // somewhere in the popup.
    EXPECT_EQ(getAll->parent()->children().front(), getAll) << "claim-all heads the list";

    // The claim is kept by the backend.
    const std::string player = ServerManager::UserUniqueID();
    Reopen();
    driver().SignIn();
    // A different player would have no claim to find, so the checks below need the same account.
    ASSERT_EQ(ServerManager::UserUniqueID(), player);
    OpenQuests();
    EXPECT_TRUE(QuestData::info().GetQuest(QuestSort::Daily)->IsComplete(b));
    EXPECT_EQ(ShownRows().back(), b);

    // After midnight the day's quests start afresh, before they are drawn.
    const DateTime now = ServerManager::GetServerTime();
    // Skips what is left of the day and a minute more: at 23:00 that would be 3600 + 60 seconds.
    // The extra minute keeps the clock clear of midnight itself.
    Time::SkipWallClock((MainUiHelper::GetNextDay(now) - now).TotalSeconds() + 60);
    // Signing in again after the jump lets the session go on under the new time.
    driver().SignIn();
    PopUpManager::HideAll();
    Play("tap oBtnQuest; wait 0.5");
    EXPECT_FALSE(QuestData::info().GetQuest(QuestSort::Daily)->IsComplete(b));
    // The fresh day leaves nothing to claim, so claim-all is gone, although A and C may have been
    // claimable the day before.
    EXPECT_FALSE(IsVisible("Popup_Quest/oBtnGetAll"));
    EXPECT_TRUE(IsVisible("Popup_Quest/tLeftTime"));

    // Achievements last for ever, and count down to nothing.
    Play("tap tabAchievement; wait 0.5");
    EXPECT_FALSE(IsVisible("Popup_Quest/tLeftTime"));
    EXPECT_EQ(ShownRows().size(), QuestHelper::GetChartQuests(QuestSort::Achievement).size());
}

TEST_F(Quests, ACountStopsAtItsGoal) {
    const std::vector<QuestType> daily = QuestHelper::GetChartQuests(QuestSort::Daily);
    ASSERT_GE(daily.size(), 2u);
    const QuestType quest = daily[1];
    // `OpenQuests` taps a button that shows only from the fourth game on, hence four battles here
    // as well.
    for (int battle = 0; battle < 4; ++battle) {
        Played(kFirstStage, 0, /*won=*/true);
    }
    Finish(quest, 3);
    OpenQuests();
    const int target = QuestData::info().GetQuest(QuestSort::Daily)->GetTargetValue(quest);
    // The label holds the shortened form of the number, so the expected text has to go through the
    // same function. For a target of 5, 15 would be reported and the label would still read 5/5.
    const std::string goal = UiTexts::SimplifyNumber(target);
    for (const Node* text : driver::FindVisible("Popup_Quest/list/tExp")) {
        const UiMissionElement* row = text->FindInParents<UiMissionElement>();
        if (row->questType == quest) {
            EXPECT_EQ(text->Get<Label>()->text(), fmt::format("{}/{}", goal, goal));
            EXPECT_TRUE(row->IsGetAble());
            // Leaves as soon as the row is found and checked; getting past the loop therefore
            // means that the quest was not shown at all.
            return;
        }
    }
    ADD_FAILURE() << "no row for the quest";
}

}  // namespace
}  // namespace game
