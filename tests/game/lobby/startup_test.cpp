/*
 * Runs the game from its logo or title and follows it into the tutorial, into the lobby or to the
 * dialog that holds it at the title. Tests shape what the start meets in two ways: faults on the
 * transport for calls that fail or stay unanswered, and SetConfig for values the backend hands
 * out. Either is put in place before the scene that reads it is entered. The last test replaces
 * the analytics sink instead and collects what is reported in a static list.
 */
#include "backend/service.h"
#include "engine/platform/device.h"
#include "engine/scene/world.h"
#include "game/battle/control/game_manager.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "services/services.h"
#include "support/game_test.h"

namespace game {
namespace {

using services::Services;

// The game from the logo, on a fresh device, with its embedded backend.
class StartUp : public GameTest {
protected:
    static services::FaultyTransport& faults() { return Services::Get().transport; }
    // What the game's operator changes on the backend.
    static void SetConfig(std::string_view key, std::string_view value) {
        // Opens a second, short-lived service on the database in the profile folder. The running
        // game learns of the change through that file, at its next config call.
        backend::Service({.database = Profile::folder() / "backend.sqlite"}).SetConfig(key, value);
    }
    static const std::vector<std::string>& openedLinks() { return Services::Get().openedLinks; }

    // The title's dialog stays, whatever the back key does.
    void ExpectTheDialogRefusesTheBackKey() {
        // The half second after Escape gives the dialog time to close if it were going to.
        Play("wait-for Popup_Common/btYes; key Escape; wait 0.5");
        EXPECT_TRUE(IsVisible("Popup_Common/btYes"));
    }
};

TEST_F(StartUp, ANewPlayerGoesFromTheLogoIntoTheTutorialAndAReturningOneToTheLobby) {
    Start();
    EXPECT_EQ(World::SceneName(), SceneManager::kTeamLogo);
    Play("wait-for Popup_Comic/next 15");
    EXPECT_EQ(World::SceneName(), GameManager::SceneName);

    // Back at the title a known player waits for a tap, or three seconds.
    Play(fmt::format("scene {}; wait-for oTouch 10", SceneManager::kTitle));
    EXPECT_EQ(TextOf("tGauge"), Lan::Get("Title_Lobby"));
    // The two waits enclose the three seconds: still at the title after 2.5, in the lobby after
    // 3.5.
    Play("wait 2.5");
    EXPECT_EQ(World::SceneName(), SceneManager::kTitle);
    Play("wait 1");
    EXPECT_EQ(World::SceneName(), SceneManager::kLobby);

    // The check comes 0.2 seconds after the tap, far short of the three seconds, so the tap and
    // not the timer has moved the game on.
    Play(fmt::format("scene {}; wait-for oTouch 10; tap oTouch; wait 0.2", SceneManager::kTitle));
    EXPECT_EQ(World::SceneName(), SceneManager::kLobby);
}

TEST_F(StartUp, AStoppedBackendGivesADialogThatRepeatsOnlyTheFailedStep) {
    for (const char* call : {"config", "account.guestSignIn", "storage.read"}) {
        SCOPED_TRACE(call);
        // Refused without a count, so the first retry fails as well and the game gets on only
        // after Heal.
        faults().Refuse(call, backend::errors::kUnavailable);
        Play(fmt::format("scene {}", SceneManager::kTitle));
        ExpectTheDialogRefusesTheBackKey();
        // Still stopped: the same dialog comes back.
        Play("tap btYes; wait-for Popup_Common/btYes");
        faults().Heal();
        Play("tap btYes; wait-gone Popup_Common");
        // Only leaving the title is asked for, as a new player goes on to the tutorial and a known
        // one to the lobby.
        WaitUntil([] { return World::SceneName() != SceneManager::kTitle; }, 15);
    }
}

TEST_F(StartUp, TooManyAccountsFromOneNetworkIsToldAndRetried) {
    // The count of 1 refuses a single sign-in, so the retry below succeeds without Heal.
    faults().Refuse("account.guestSignIn", backend::errors::kTooManySignUps, 1);
    Play(fmt::format("scene {}", SceneManager::kTitle));
    Play("wait-for Popup_Common/btYes 10");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_TooManySignUps"));
    Play("tap btYes; wait-gone Popup_Common");
    WaitUntil([] { return World::SceneName() != SceneManager::kTitle; }, 15);
}

TEST_F(StartUp, ABackendThatNeverAnswersEndsInTheSameDialog) {
    for (const char* call : {"config", "account.guestSignIn", "storage.read"}) {
        SCOPED_TRACE(call);
        // A dropped call gets no answer at all, so the dialog depends on the game giving up by
        // itself; hence the long limits of 120.
        faults().Drop(call);
        Play(fmt::format("scene {}", SceneManager::kTitle));
        Play("wait-for Popup_Common/btYes 120");
        faults().Heal();
        Play("tap btYes; wait-gone Popup_Common");
        WaitUntil([] { return World::SceneName() != SceneManager::kTitle; }, 120);
    }
}

TEST_F(StartUp, MaintenanceKeepsItsDialogAfterTheNewsIsOpened) {
    SetConfig("data", R"({"v":"","hero_ban":[],"tower_ban":[],"M":true})");
    Start();
    ExpectTheDialogRefusesTheBackKey();
    EXPECT_EQ(TextOf("tMessage"), Lan::Get("Str_ServerMaintenance"));
    // The yes button opens the news and must not count as an answer that lets the player in.
    Play("tap btYes; wait 1");
    EXPECT_TRUE(IsVisible("Popup_Common/btYes"));
    EXPECT_EQ(World::SceneName(), SceneManager::kTitle);
}

TEST_F(StartUp, AfterTheStoreTheTitleAsksAgainAndOnlyDecliningAnOptionalUpdateGoesOn) {
    // The number after the slash chooses the dialog: 9.0.0/0 brings the optional update and
    // 9.0.0/1 the forced one.
    for (const auto& [version, text] :
         {std::pair{"9.0.0/0", "NewUpdate"}, std::pair{"9.0.0/1", "ForceUpdate"}}) {
        SCOPED_TRACE(version);
        SetConfig("version_aos", version);
        Services::Get().settings.googlePlayUrl = "https://store.example/gladeward";
        // The list keeps growing over the rounds, so the tap is measured as one link more than
        // before and not as a total.
        const size_t linksBefore = openedLinks().size();
        Play(fmt::format("scene {}", SceneManager::kTitle));
        ExpectTheDialogRefusesTheBackKey();
        EXPECT_EQ(TextOf("tMessage"), Lan::Get(text));
        Play("tap btYes; wait 2");
        EXPECT_EQ(openedLinks().size(), linksBefore + 1);
        EXPECT_TRUE(IsVisible("Popup_Common/btYes"));
        EXPECT_EQ(TextOf("tMessage"), Lan::Get(text));
        EXPECT_EQ(World::SceneName(), SceneManager::kTitle);
    }
    // The round before left the forced update in place, while declining needs the optional one.
    SetConfig("version_aos", "9.0.0/0");
    Play(fmt::format("scene {}", SceneManager::kTitle));
    // Yes comes first and no only afterwards, to show that the update can still be declined after
    // the visit to the store.
    Play("tap btYes; wait 1; tap btNo; wait 2");
    EXPECT_NE(World::SceneName(), SceneManager::kTitle);
}

// Keeps the messages of the error events.
class ErrorEvents : public services::EventSink {
public:
    void SetUserId(std::string) override {}
    void Record(std::string_view kind, const services::EventValues& values) override {
        if (kind != "error") {
            return;
        }
        for (const auto& [name, value] : values) {
            // Values can be of several types; get_if gives null for one that is no string, which
            // is then passed over instead of throwing.
            if (const auto* text = std::get_if<std::string>(&value); text && name == "message") {
                messages.push_back(*text);
            }
        }
    }

    // Static, because the sink itself is handed over to the services and the test reads the
    // messages without holding on to it.
    static inline std::vector<std::string> messages;
};

// The report is once a process, and each test runs in a process of its own.
TEST_F(StartUp, OnlyTheFirstErrorOfTheProcessIsReported) {
    // The sink is in place before MyAnalytics is created, so no report can go to another one.
    Services::Get().analytics = std::make_unique<ErrorEvents>();
    Node::Create("Analytics")->Add<MyAnalytics>();
    Start();
    Play(fmt::format("wait-for {} 10", SceneManager::kTitle));
    for (const char* problem : {"the first problem", "the second problem"}) {
        // Announced first, since the error is logged on purpose.
        ExpectError(problem);
        Log::Error("{}", problem);
        Step();
    }
    // ASSERT, because the next lines read element 0.
    ASSERT_EQ(ErrorEvents::messages.size(), 1u);
    EXPECT_THAT(ErrorEvents::messages[0], testing::HasSubstr("the first problem"));
    EXPECT_THAT(ErrorEvents::messages[0], testing::HasSubstr("\"Scene\""));
}

}  // namespace
}  // namespace game
