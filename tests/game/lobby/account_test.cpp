/*
 * Plays a signed-in player's lobby through scripted taps and clock jumps, and checks what the
 * account holds afterwards. Amounts and names are read before an action and compared after it, so
 * the tests do not depend on what the player starts with. Time moves by the clock command, which
 * lets the daily login and the attendance gifts come due again within one test. The last test
 * hands units to a choice popup directly and collects its answers through a callback.
 */
#include "driver/targets.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/widget.h"
#include "game/battle/control/game_manager.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/asset_manager.h"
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
#include "services/services.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST_F(BackInTheLobby, TheFirstLobbyOfEachDayCountsTheLoginAndLeavesThePlayerFree) {
    std::vector<std::string> logins;
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE(day);
        // The second visit falls on the same day and must find the login already counted.
        for (int visit = 0; visit < 2; ++visit) {
            Play(fmt::format("scene {}; wait 2", SceneManager::kLobby));
            // Whatever the day brings, it can be answered, and then the way to a battle is free.
            for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
                // Ten presses at most, so a popup that Escape cannot close does not keep the loop
                // running for ever.
                Play("key Escape; wait 0.5");
            }
            EXPECT_TRUE(driver::ReachablePoint(*driver().Find("battle")));
            EXPECT_FALSE(QuestData::info().IsLoginDue(ServerManager::GetServerTime()));
        }
        logins.push_back(QuestData::info().login);
        // 86400 seconds are one day, so the next round starts at about the same hour of the
        // following day and must leave a different login value.
        Play("clock +86400");
    }
    EXPECT_NE(logins[0], logins[1]);
    EXPECT_NE(logins[1], logins[2]);
}

TEST_F(BackInTheLobby, ANicknameChangesOnlyWhenThePlayerSaysYes) {
    Grant(RewardType::Dia, 1000);
    const std::string first = ServerManager::GetNickName();
    Play(fmt::format("scene {}; popup Popup_Account", SceneManager::kLobby));
    for (const char* name : {"Bramble", "Thistle"}) {
        SCOPED_TRACE(name);
        const std::int64_t dia = Held(RewardType::Dia);
        // Read before the change because it decides the price: at zero or less the change is free,
        // otherwise NICK_CHANGE_DIA is taken.
        const bool isFree = CostData::info().GetEtc(EtcType::NickChange) <= 0;
        const std::string before = ServerManager::GetNickName();
        Play("tap nick");
        // One Backspace for each byte of the current name empties the field, so the new name is
        // not added to the old one. The name does not change while the loop runs, as nothing is
        // confirmed yet.
        for (size_t letter = 0; letter < ServerManager::GetNickName().size(); ++letter) {
            Play("key Backspace");
        }
        Play(fmt::format("type {}; tap changeNick; wait-for Popup_Common/btNo; tap btNo; wait 1", name));
        EXPECT_EQ(ServerManager::GetNickName(), before);
        EXPECT_EQ(Held(RewardType::Dia), dia);

        // The typed name is still in the field after the No, so the change is asked for again
        // without typing.
        Play("tap changeNick; wait-for Popup_Common/btYes; tap btYes; wait 1");
        EXPECT_EQ(ServerManager::GetNickName(), name);
        EXPECT_EQ(Held(RewardType::Dia), isFree ? dia : dia - API::NICK_CHANGE_DIA);
    }
    EXPECT_NE(first, ServerManager::GetNickName());
}

TEST_F(BackInTheLobby, TheFeedbackBonusIsPaidOnceHoweverFastThePlayerTaps) {
    for (int battle = 0; battle < 6; ++battle) {
        Played(kFirstStage, 0, /*won=*/true);
    }
    const std::int64_t dia = Held(RewardType::Dia);
    services::Services::Get().settings.communityUrl = "https://example.org/community";
    Play(fmt::format("scene {}; popup Popup_OptionCategory; wait-for oFeedbackBonus", SceneManager::kLobby));
    // Holds the answer back so that both checks below, made after short waits of 0.1, fall into
    // the time when the claim is still pending.
    faults().Delay("storage.write", 2);
    Play("tap community; wait 0.1");
    // The wait blocks a second tap until the answer, and the back key does not lift it.
    EXPECT_FALSE(driver::ReachablePoint(*driver().Find("community")));
    Play("key Escape; wait 0.1");
    EXPECT_FALSE(driver::ReachablePoint(*driver().Find("community")));
    Play("wait-for Popup_AcquiredItem/ok 5; tap ok; wait 0.5");
    // Exactly 100 more: a bonus paid twice would show as 200.
    EXPECT_EQ(Held(RewardType::Dia), dia + 100);
    EXPECT_FALSE(IsVisible("oFeedbackBonus"));
    // The address was set through Services::Get() and not in the fixture, so it is taken back by
    // hand.
    services::Services::Get().settings.communityUrl.clear();
}

TEST_F(BackInTheLobby, BothAttendanceCalendarsPayOnceADayAndOpenAgainAtTheServersMidnight) {
    // The note of the next gift covers the claim button once the day's gift is taken.
    const auto taken = [this](std::string_view calendar) {
        return IsVisible(fmt::format("{}/oAlreadyGet", calendar));
    };
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    for (const auto& [calendar, tab] : {std::pair{"normal", "tabNormal"}, std::pair{"streak", "tabStreak"}}) {
        SCOPED_TRACE(calendar);
        Play(fmt::format("popup Popup_DailyCheck; tap {}; wait 0.5", tab));
        ASSERT_FALSE(taken(calendar));
        const std::int64_t gold = Held(RewardType::Gold);
        const std::int64_t dia = Held(RewardType::Dia);
        Play(fmt::format("tap {}/attend; wait-for Popup_AcquiredItem/ok; tap ok; wait 0.5", calendar));
        // The day's gift may be gold or dia, so a rise in either will do.
        EXPECT_TRUE(Held(RewardType::Gold) > gold || Held(RewardType::Dia) > dia);
        EXPECT_TRUE(taken(calendar));

        // Shown again the same day, it has nothing more to give.
        Play(fmt::format("key Escape; wait 0.5; popup Popup_DailyCheck; tap {}; wait 0.5", tab));
        EXPECT_TRUE(taken(calendar));
        Play("key Escape; wait 0.5");
    }
    // Shortly before the server's midnight (it is a little after noon), opened once more and left open, it
    // turns over by itself.
    Play("clock +43150; popup Popup_DailyCheck; tap tabNormal; wait 1");
    EXPECT_TRUE(taken("normal"));
    Play("wait 45");
    EXPECT_FALSE(taken("normal"));
    Play("tap tabStreak; wait 0.5");
    EXPECT_FALSE(taken("streak"));
}

TEST_F(BackInTheLobby, TheUnitChoiceShowsWhatItIsGivenAndHidesBeforeItReportsThePick) {
    auto* choice = PopUpManager::Show<Popup_UnitSelect>();
    std::vector<UnitType> picked;
    const auto pick = [&](UnitType unit) {
        // Checked inside the callback, because only there does it show that the popup was hidden
        // before the pick was reported, not after.
        EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_UnitSelect));
        picked.push_back(unit);
    };
    const std::vector<UnitType> towers = TowerHelper::GetAllTowers();
    // Only the first seven towers are handed over, so the count of visible cells shows that the
    // popup adds none of its own.
    choice->SetTower({towers.begin(), towers.begin() + 7}, &owner, pick);
    Play("wait 0.5");
    EXPECT_EQ(driver::FindVisible("Popup_UnitSelect/tower").size(), 7u);
    Play("tap Popup_UnitSelect/tower#3; wait 0.5");
    // Refilled with fewer heroes, the cells beyond them are hidden.
    choice = PopUpManager::Show<Popup_UnitSelect>();
    choice->SetHero({HeroHelper::First_Hero}, &owner, pick);
    Play("wait 0.5");
    EXPECT_EQ(driver::FindVisible("Popup_UnitSelect/tower").size(), 0u);
    EXPECT_EQ(driver::FindVisible("Popup_UnitSelect/hero").size(), 1u);
    Play("tap Popup_UnitSelect/hero; wait 0.5");
    // Taps count from 1, so tower#3 is towers.at(2). Two entries in all show that each tap
    // reported one pick and that the second filling did not call the first again.
    EXPECT_EQ(picked, (std::vector{towers.at(2), HeroHelper::First_Hero}));
}

}  // namespace
}  // namespace game
