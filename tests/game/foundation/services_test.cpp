/*
 * Drives rewarded videos and event reporting through a running game and checks what comes back.
 * The ad tests share a fixture that collects answers in order, so a missing, repeated or wrong one
 * shows in a single comparison. Step, Wait and Play move the game on, and answers that take time
 * arrive during those calls. The analytics tests read back the event file in the profile folder
 * and the JSON text of error reports.
 */
#include <fstream>

#include "engine/platform/device.h"
#include "engine/scene/timers.h"
#include "game/catalogue/reward_type.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/services/brevanto.h"
#include "game/foundation/services/house_ad.h"
#include "game/player/reports.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Ads : public GameTest {
protected:
    // Nothing clears the answers between calls, so later expectations in a test list the earlier
    // answers too.
    void Show() {
        Step(3);
        Brevanto::instance().ShowRewarded(AdType::Dia, &owner,
                                          [this](bool watched) { answers.push_back(watched); });
    }

    Tracked owner;
    std::vector<bool> answers;
};

TEST_F(Ads, OnlyAWatchedCardPaysAndTheGameStandsStillMeanwhile) {
    Brevanto::instance().Init();
    Show();
    bool timerFired = false;
    // One second on the unscaled clock, checked after 2.5 + 1 seconds: stopping scaled time alone
    // would let it fire.
    Timer::After(
        &owner, 1, [&] { timerFired = true; }, Clock::Unscaled);
    Wait(2.5f);
    EXPECT_FALSE(IsVisible("claim"));
    Wait(1);
    EXPECT_FALSE(timerFired);
    EXPECT_THAT(answers, IsEmpty());
    Play("tap claim; wait 2");
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_TRUE(timerFired);

    Show();
    Play("wait 2; tap close; wait 5");
    EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(Ads, AVideoThatIsMissingOrFailsAnswersFalseOnce) {
    Show();
    // Without Init the refusal comes inside the call itself, as no step runs between Show and this
    // check.
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("NoAds"));

    Brevanto::instance().Init();
    HouseAd::fault = HouseAd::Fault::FailsToDisplay;
    Show();
    Wait(1);
    EXPECT_THAT(answers, ElementsAre(false, false));

    // The fault is a static member and stays set until it is cleared here.
    HouseAd::fault = HouseAd::Fault::None;
    Show();
    Play("wait-for claim");
}

TEST_F(Ads, FailedLoadsAreRetriedAfterGrowingWaits) {
    struct Network : services::RewardedVideo {
        void Initialize(const std::string&, const std::string&) override { initialized(); }
        void Load(const std::string&) override { ++loads; }
        bool IsReady(const std::string&) const override { return false; }
        void Show(const std::string&) override {}
        int loads = 0;
    };
    auto owned = std::make_unique<Network>();
    // Taken before the pointer is moved into Init, so that the test can still raise signals and
    // count loads.
    Network& network = *owned;
    Brevanto::instance().Init(std::move(owned));
    // Gives the whole seconds from a failure to the next load. The count is captured after
    // loadFailed returns, so a retry made inside that signal would not end the wait.
    const auto waitAfterFailure = [&] {
        const double start = Time::Now(Clock::Real);
        network.loadFailed();
        WaitUntil([&network, before = network.loads] { return network.loads > before; }, 100);
        return std::lround(Time::Now(Clock::Real) - start);
    };
    // The wait doubles up to 64 and stays there; a successful load brings the next one down to 2.
    for (const int seconds : {16, 32, 64, 64}) {
        EXPECT_EQ(waitAfterFailure(), seconds);
    }
    network.loaded();
    EXPECT_EQ(waitAfterFailure(), 2);
}

using Analytics = GameTest;

TEST_F(Analytics, OnlyAttributionIsRecordedBeforeTheServiceHasStarted) {
    AnalyticsManager::SendDesignEvent("TooEarly", 1.0f);
    AnalyticsManager::SendDesignEvent("LvUp", {{"AccountLv", 2}});
    // The two events above were sent before this component existed; of them, LvUp alone reaches
    // the file.
    Node::Create("analytics")->Add<MyAnalytics>();
    Step();
    AnalyticsReports::ResourceEvent(ResourceFlow::Source, RewardType::Gold, 1500, "gameResult", 7);

    std::vector<std::string> lines;
    std::ifstream file(Profile::folder() / "events.jsonl");
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    EXPECT_THAT(
        lines,
        ElementsAre(HasSubstr(R"("kind":"LvUp","values":{"AccountLv":2})"),
                    HasSubstr(R"("currency":"Gold","amount":1500.0,"itemType":"gameResult","itemId":"7")")));
}

TEST_F(Analytics, AnErrorReportTellsItsCircumstances) {
    EXPECT_EQ((ErrorLog{.log = "here", .con = "oops"}.ToJson()),
              fmt::format(R"({{"log":"here","con":"oops","v":"{}","platform":"Linux","lan":"English",)"
                          R"("UID":"editor","Nick":"","Scene":"None","popup":"no"}})",
                          Device::appVersion()));
    // A failed transaction's report names the popup in front, as it stood when the change failed.
    Popup_Common::Show("?");
    // The inner parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    EXPECT_THAT((ErrorAPI{"API", "LogException", "lost"}.ToJson()), HasSubstr(R"("errorPath":"lost","v")"));
    EXPECT_THAT((ErrorAPI{"API", "LogException", "lost"}.ToJson()), HasSubstr(R"("popup":"Popup_Common"})"));
}

}  // namespace
}  // namespace game
