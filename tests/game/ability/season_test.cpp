/*
 * Checks the season growth popup, where points are spent on abilities for gold, nuggets raise the
 * level and a new month allows a reset. The fixture unlocks the feature, each test then writes its
 * starting level, abilities and currency before opening the popup, and the results are read from
 * both the screen and the live growth record. The stored level starts at zero while the screen
 * counts from one, and a level gives as many points as the screen shows. Learning for the first
 * time on a device also depends on a saved preference, which some tests set beforehand.
 */
#include "ability_page.h"
#include "driver/targets.h"
#include "engine/platform/preferences.h"
#include "game/catalogue/ability_helper.h"
#include "game/collection/growth/season_popups.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"

namespace game {
namespace {

// Adds to the ability page what every season test needs: the stage that unlocks the popup, a way
// to open it, and a view of the record behind it.
class SeasonGrowth : public AbilityPage {
protected:
    void SetUp() override {
        AbilityPage::SetUp();
        // Season growth opens at the fortieth stage.
        Change([] {
            QuestData::Map stages(MapType::Stage_1);
            stages.l_s.emplace_back(1040, 40);
            QuestData::info().l_map.push_back(stages);
        });
    }
    void Open() {
        OpenGrid();
        Play("tap oBtnSeasonGrowth; wait 0.5");
    }
    // A reference to the live record, so each call sees the state after the latest tap. It is
    // const because tests write through Change instead.
    static const HeroData::SeasonGrowth& Growth() { return HeroData::info().sg; }
};

// The stored level is 0, shown as level 1 with one point to spend.
TEST_F(SeasonGrowth, AFreshGrowthShowsItsFirstLevelPointAndPrices) {
    Open();
    EXPECT_EQ(TextOf("Popup_SeasonAbility/tLv"), "1");
    EXPECT_EQ(TextOf("tSeasonPoint"), Lan::Format("Str_SeasonGrowthPoint", 1));
    EXPECT_EQ(TextOf("tExp"), "0/1");
    EXPECT_EQ(TextOf("tNeedGold"), "-1000");
    EXPECT_FALSE(IsVisible("oLvUp"));
    // One cell for each season ability, none learned.
    EXPECT_EQ(driver::FindVisible("uiElement").size(),
              static_cast<size_t>(ChartManager::GetChart(Chart::Chart_SeasonGrowth).size()));
    EXPECT_EQ(TextOf("uiElement/tLv"), Lan::Get("Str_Lock"));
    // Without the gold, nothing is asked.
    Play("tap learnOne; wait 0.3");
    EXPECT_EQ(Toast(), Lan::Get("NoGold"));
    EXPECT_FALSE(IsVisible("Popup_Common"));
}

// Stored level 2 gives three points. Two are spent here, which leaves the one shown at the end.
TEST_F(SeasonGrowth, TheFirstLearnOnADeviceWaitsForItsTipAndLaterOnesDoNot) {
    Change([] { HeroData::info().sg.l = 2; });
    SetHeld(RewardType::Gold, 5000);
    Open();
    Play("tap learnOne; wait 0.3");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_EventTip"));
    EXPECT_FALSE(IsVisible("Popup_Common/btNo"));
    // Nothing is learned or paid while the tip is open.
    EXPECT_EQ(Growth().GetLvSum(), 0);
    // Closed any way, the tip lets the learn go on.
    Play("key Escape; wait 0.5");
    EXPECT_EQ(Growth().GetLvSum(), 1);
    EXPECT_EQ(Held(RewardType::Gold), 4000);
    Play("tap learnOne; wait 0.5");
    EXPECT_FALSE(IsVisible("Popup_Common"));
    EXPECT_EQ(Growth().GetLvSum(), 2);
    EXPECT_EQ(Held(RewardType::Gold), 4000 - AbilityHelper::GetSeasonNeedGold(1));
    EXPECT_EQ(TextOf("tSeasonPoint"), Lan::Format("Str_SeasonGrowthPoint", 1));
    EXPECT_EQ(TextOf("tNeedGold"), fmt::format("-{}", AbilityHelper::GetSeasonNeedGold(2)));
}

TEST_F(SeasonGrowth, LearningAllSpendsEveryPointAndLightsEachCellLearned) {
    // Marks the tip as already seen, so the tap on learnAll goes straight to learning.
    Preferences::SetInt(Popup_SeasonAbility::kTipSeen, 1);
    Change([] { HeroData::info().sg.l = 2; });
    SetHeld(RewardType::Gold, 100'000);
    Open();
    Play("tap learnAll; wait 0.5");
    EXPECT_EQ(Growth().GetLvSum(), 3);
    // Each point costs 20 more than the one before it: 1000, 1020 and 1040, or 3060 for all three.
    EXPECT_EQ(Held(RewardType::Gold), 100'000 - 1000 - 1020 - 1040);
    EXPECT_FALSE(driver::FindVisible("uiElement/oEf").empty());
}

TEST_F(SeasonGrowth, NuggetsRaiseTheLevelAndOnlySeveralLevelsAtOnceAreToasted) {
    // From level 0, one nugget gives one level and three give three. All are used in a single tap,
    // so the button is gone afterwards.
    for (const auto& [nuggets, levels] : {std::pair{1, 1}, std::pair{3, 3}}) {
        SCOPED_TRACE(levels);
        Change([] { HeroData::info().sg.l = 0; });
        SetHeld(RewardType::GoldNugget, nuggets);
        Open();
        ASSERT_TRUE(IsVisible("oLvUp"));
        Play("tap oLvUp; wait 0.5");
        EXPECT_EQ(Growth().l, levels);
        EXPECT_EQ(TextOf("Popup_SeasonAbility/tLv"), std::to_string(levels + 1));
        // A single level passes without a toast, so an empty text is expected in the first round.
        EXPECT_EQ(Toast(), levels >= 2 ? Lan::Format("Str_LvUp", levels) : "");
        EXPECT_FALSE(IsVisible("oLvUp"));
        // Closes the popup, so that the next round opens it anew with the level set back.
        Play("key Escape; wait 0.5");
    }
}

TEST_F(SeasonGrowth, AnAbilityAtItsMaximumSaysMaxInItsCellAndItsLevelInItsDetails) {
    // Used both as the chart row and as the cell's number on screen, where cells are counted from
    // one.
    constexpr int kRow = 2;
    const int max = ChartManager::GetDataInt(Chart::Chart_SeasonGrowth, kRow, "Max");
    Change([max] { HeroData::info().sg.l_i = {{.i = kRow, .l = max}}; });
    Open();
    EXPECT_EQ(TextOf("uiElement#2/tLv"), "Max");
    Play("tap uiElement#2; wait 0.3");
    EXPECT_EQ(TextOf("Popup_SeasonAbilityInfo/tLv"), Lan::Format("Str_Lv", max));
}

// The month of the last growth is kept as text in the record. As long as it is the current one, no
// reset is offered.
TEST_F(SeasonGrowth, AResetOnceTheMonthIsOverRefundsWhatThePointsCost) {
    Change([] {
        HeroData::SeasonGrowth& growth = HeroData::info().sg;
        growth.l = 3;
        growth.l_i = {{.i = 1, .l = 2}};
        growth.m = MainUiHelper::DateTimeToString(ServerManager::GetServerTime());
    });
    SetHeld(RewardType::Gold, 0);
    Open();
    EXPECT_FALSE(IsVisible("Popup_SeasonAbility/oBtnReset"));
    // 2764800 seconds are 32 days, longer than any month, so the clock lands in another month
    // whatever day the test starts on.
    Play("key Escape; wait 0.3; clock +2764800; wait 0.5; tap oBtnSeasonGrowth; wait 0.5");
    ASSERT_TRUE(IsVisible("Popup_SeasonAbility/oBtnReset"));
    Play("tap Popup_SeasonAbility/oBtnReset; wait 0.3");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Warning_Reset"));
    Play("tap btYes; wait 0.5");
    // The two points learned had cost 1000 and 1020, so 2020 comes back. The level itself stays at
    // 3, and only the points are freed.
    EXPECT_EQ(Held(RewardType::Gold), 1000 + 1020);
    EXPECT_EQ(Growth().GetLvSum(), 0);
    EXPECT_EQ(Growth().l, 3);
    EXPECT_TRUE(IsVisible("Popup_AcquiredItem"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Unlike the relic popup, this one shows no error toast when the save fails. The unchanged level
// and price are the only signs.
TEST_F(SeasonGrowth, ARequestWhoseSaveFailsLeavesTheScreenAsItWasWithoutAWord) {
    Preferences::SetInt(Popup_SeasonAbility::kTipSeen, 1);
    SetHeld(RewardType::Gold, 5000);
    SetHeld(RewardType::GoldNugget, 1);
    Open();
    faults().Drop("storage.write");
    for (const char* button : {"learnOne", "oLvUp"}) {
        SCOPED_TRACE(button);
        Play(fmt::format("tap {}", button));
        // The network popup closing marks the end of the request, so the screen is read only after
        // that.
        WaitUntil([] { return !PopUpManager::IsPopupShowing(PopUpState::Popup_Network); }, 60);
        Play("wait 0.3");
        EXPECT_EQ(Toast(), "");
        EXPECT_EQ(TextOf("Popup_SeasonAbility/tLv"), "1");
        EXPECT_EQ(TextOf("tNeedGold"), "-1000");
    }
    EXPECT_EQ(Growth().GetLvSum(), 0);
    EXPECT_EQ(Held(RewardType::Gold), 5000);
}

}  // namespace
}  // namespace game
