/*
 * Checks two quest events by reporting mission counts to the backend and then claiming in the
 * event's popup. `Report` has to come before `Open`, so that the popup is drawn from the counts
 * just reported. One event pays a row of milestones on a growing count; the other turns finished
 * quests into a score that has rewards of its own. Both tests compare the popup's texts and
 * buttons with the quest data.
 */
#include "driver/targets.h"
#include "engine/ui/image.h"
#include "game/catalogue/quest_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/progression/events/ui_score_reward_element.h"

namespace game {
namespace {

class QuestEvents : public BackInTheLobby {
protected:
    void Report(MissionType mission, int count) {
        ASSERT_TRUE(
            Await<ApiCallBack>([&](auto done) {
                API::AchieveMission({{mission, count}}, ServerManager::GetServerTime(), {&owner, done});
            }).success);
    }
    void Open(PopUpState state) {
        // Entering the lobby may leave other popups open, so they are hidden before the event's
        // own is shown.
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
        PopUpManager::Show(state);
        Wait(0.5);
    }
};

TEST_F(QuestEvents, MilestonesReachedByTheCountAreClaimedOneByOne) {
    const std::vector<QuestType> rows = QuestHelper::GetChartQuests(QuestSort::Event2M);
    ASSERT_EQ(rows.size(), 5u);
    // The mission is read from the first row alone: one report has to move all five milestones, so
    // the test relies on their counting the same mission.
    const MissionType mission{ChartManager::GetDataInt(Chart::Chart_Quest, ToInt(rows[0]), "Mission")};
    Report(mission, 60);  // past the targets 10, 25 and 50, short of 100 and 200
    Open(PopUpState::Popup_200Event);
    EXPECT_EQ(TextOf("Popup_200Event/tCount"), "60");
    // The gauge runs to the last target, not to the next one: 60 of 200 fills it to 0.3.
    EXPECT_FLOAT_EQ(driver().Find("Popup_200Event/fillGauge")->Get<Image>()->fill(), 60.f / 200);
    EXPECT_EQ(driver::FindVisible("Popup_200Event/buttons/Button").size(), 3u);
    // One tap claims one milestone, so of the three buttons two must be left afterwards.
    Play("tap Popup_200Event/buttons/Button; wait 1");
    ASSERT_TRUE(IsVisible("Popup_AcquiredItem"));
    EXPECT_TRUE(QuestData::info().GetQuest(QuestSort::Event2M)->IsComplete(rows[0]));
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    EXPECT_EQ(driver::FindVisible("Popup_200Event/buttons/Button").size(), 2u);
}

TEST_F(QuestEvents, GrowthMissionsAddUpToAScoreWhoseRewardsComeEveryTwentyPoints) {
    const std::vector<QuestType> rows = QuestHelper::GetChartQuests(QuestSort::HNewGrowth);
    QuestData::Quest& growth = *QuestData::info().GetQuest(QuestSort::HNewGrowth);
    for (size_t i = 0; i < 3; ++i) {
        const MissionType mission{ChartManager::GetDataInt(Chart::Chart_Quest, ToInt(rows[i]), "Mission")};
        // Each mission gets exactly the target of its own row, which finishes three quests and no
        // more than that is counted on.
        Report(mission, growth.GetTargetValue(rows[i]));
    }
    Open(PopUpState::Popup_NewHeroGrowth);
    // One claimed from its row shows no rewards; the rest by claim-all shows them.
    Play("tap Popup_NewHeroGrowth/oBtnGet; wait 1");
    EXPECT_FALSE(IsVisible("Popup_AcquiredItem"));
    EXPECT_EQ(TextOf("Popup_NewHeroGrowth/tScore"), "10");
    Play("tap Popup_NewHeroGrowth/oBtnGetAll; wait 1");
    EXPECT_TRUE(IsVisible("Popup_AcquiredItem"));
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    // The total is taken from the quest data, so the checks below hold whatever the claimed quests
    // are worth.
    const int score = growth.GetScore();
    EXPECT_EQ(TextOf("Popup_NewHeroGrowth/tScoreOf"), fmt::format("{}/100", score));
    const auto cells = driver().Find("Popup_NewHeroGrowth")->AllInChildren<UiScoreRewardElement>();
    ASSERT_EQ(cells.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // The cells stand at 20, 40, 60, 80 and 100 points. With a score of 30, say, cell 0 could
        // be claimed, while cell 1 would still wait for 40.
        EXPECT_EQ(cells[k]->IsGetAble(), score >= 20 * (k + 1)) << k;
    }

    // A claimed score reward stays dimmed, however far the score goes past it.
    Play("tap Popup_NewHeroGrowth/cell/oBtnGet; wait 1");
    EXPECT_TRUE(growth.IsRewardGet(0));
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    // The score is still past 20, so only the claim can have turned this cell off. The popup has
    // stayed open since `cells` was gathered, which is why the same pointers can be read again.
    EXPECT_FALSE(cells[0]->IsGetAble());
}

}  // namespace
}  // namespace game
