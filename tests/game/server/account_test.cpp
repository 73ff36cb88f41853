/*
 * Acts out accounts as a player meets them: signing in, linking, withdrawing, being blocked,
 * pausing, and sharing guilds, leaderboards and mail. Each test starts as a new guest, hands its
 * callbacks to Await, and lets Play answer the dialogs by script. Quit drops what is in memory and
 * keeps the files, so the sign-in after it shows what was really stored. The result of
 * driver().SignIn() is true when a new guest was made and false when a known account came back.
 * The tests with several devices run one server for all of them, and a further device is simply
 * another profile folder.
 */
#include <fstream>

#include "backend/http/http_server.h"
#include "backend/secrets.h"
#include "engine/platform/preferences.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/apple_login.h"
#include "game/foundation/services/login_manager.h"
#include "game/player/reward.h"
#include "game/server/server_test.h"

namespace game {
namespace {

using services::Services;

// Ends in a separator, so that a test can append its last step: tap register for a new account,
// tap signIn for one that should exist already.
constexpr const char* kTypeCredentials =
    "wait-for passphrase; tap Popup_SignIn/name; type Ann; "
    "tap passphrase; type correct horse; ";

class Account : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Only the way there matters, not what the title scene then does.
        Templates::Replace(SceneManager::kTitle, "<Node/>");
    }

    // Static, so that it can be handed to WaitUntil as a plain condition.
    static bool AtTitle() { return World::SceneName() == SceneManager::kTitle; }

    // Links while the script answers the dialogs.
    bool Link(LoginType kind, const std::string& script) {
        return Await<bool>([&](auto done) {
            // The request comes first because it opens the dialogs that the script then answers.
            // Await keeps a result that arrives while the script is still playing, so an early
            // answer is not lost.
            LoginManager::AccountSocialChange(kind, &owner, done);
            Play(script);
        });
    }

    // Starts a sign-in that is expected to end in a dialog rather than an answer.
    void SignInUnanswered() {
        // Both callers have just quit, and this way in goes round driver().SignIn(), so the
        // manager is created here.
        ServerManager::Create();
        // The callback outlives this method: an answer during the later steps of a test fails it
        // too.
        LoginManager::AccountSocialSignIn(LoginType::Guest, &owner,
                                          [](auto&&...) { ADD_FAILURE() << "answered"; });
        Play("wait-for tMessage");
    }
};

TEST_F(Account, EveryKindOfLinkSignsInAgainAfterARestartWithoutAskingAgain) {
    for (const LoginType kind : {LoginType::Google, LoginType::Apple, LoginType::Peerloom}) {
        // Taken before linking, so the checks below also show that linking keeps the guest's id.
        const std::string id = ServerManager::UserUniqueID();
        ASSERT_TRUE(Link(kind, std::string(kTypeCredentials) + "tap register"));
        EXPECT_EQ(LoginManager::StoredLoginType(), kind);
        // Two restarts without any time away, then one after five hours, which is 5 * 3600 = 18000
        // seconds on the wall clock. The clock moves after Quit, so the time passes while the game
        // is shut.
        for (const int hoursAway : {0, 0, 5}) {
            Quit();
            Time::SkipWallClock(hoursAway * 3600);
            EXPECT_FALSE(driver().SignIn());
            EXPECT_EQ(ServerManager::UserUniqueID(), id);
        }
        // One link and three restarts leave the count at 1: coming back to a linked account does
        // not count as linking again.
        EXPECT_EQ(QuestData::info().GetMissionCount(MissionType::_91), 1);

        // The same process comes back to the title with a token that has expired meanwhile.
        Time::SkipWallClock(3600);
        EXPECT_FALSE(driver().SignIn());

        // Called after all three kinds of link, not just Google's. The next pass depends on the
        // new guest that this leaves, as it links that guest and follows its id.
        LoginManager::GoogleLogout();
        EXPECT_TRUE(driver().SignIn()) << "signing out leaves a new guest";
    }
}

TEST_F(Account, TheSignInDialogExplainsMistakesAndCancels) {
    // The script makes two mistakes in a row. Signing in with nothing typed brings up the rule
    // about length; then the credentials are long enough, but this test never registers them, so
    // they do not match. The short wait gives the second answer time to replace the first message.
    // Closing the dialog answers the link with false.
    EXPECT_FALSE(
        Link(LoginType::Google, "wait-for signIn; tap signIn; expect tProblem at least 8; " +
                                    std::string(kTypeCredentials) +
                                    "tap signIn; wait 0.2; expect tProblem do not match; tap close"));
    // A link that was given up leaves the guest's login as the stored one.
    EXPECT_EQ(LoginManager::StoredLoginType(), LoginType::Guest);
}

TEST_F(Account, TheAppleTokenIsKeptOnlyAmongTheSecretsAndUsedAgain) {
    // Returns the token, or an empty string when the dialog was closed.
    const auto signIn = [&](const std::string& script) {
        return Await<std::string>([&](auto done) {
            AppleLogin::instance().SignIn(&owner, done);
            Play(script);
        });
    };
    EXPECT_EQ(signIn("wait-for signIn; tap close"), "");
    const std::string token = signIn(std::string(kTypeCredentials) + "tap register");
    // An empty script answers no dialog, so the token can come only from what the sign-in before
    // it kept.
    EXPECT_EQ(signIn(""), token);
    EXPECT_EQ(Services::Get().secrets.Read("AppleToken"), token);
    EXPECT_FALSE(Preferences::HasKey("AppleToken"));
    LoginManager::AppleLogout();
    // After logging out the read gives an empty optional, not an empty token.
    EXPECT_FALSE(Services::Get().secrets.Read("AppleToken"));
    EXPECT_EQ(AppleLogin::GenerateNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(Account, AGuestSurvivesADamagedSecretFile) {
    const std::string id = ServerManager::UserUniqueID();
    // Opening the stream empties the file, and the temporary closes at the end of the statement,
    // so the cut-off JSON is on the disk before the restart. The sign-in has to find the same
    // guest in spite of it.
    std::ofstream(Profile::folder() / "saves" / "secret_Guest.json") << "{\"Gue";
    Quit();
    EXPECT_FALSE(driver().SignIn());
    EXPECT_EQ(ServerManager::UserUniqueID(), id);
}

TEST_F(Account, AWithdrawnAccountIsOfferedARestoreThatWorks) {
    EXPECT_TRUE(Await<bool>([&](auto done) { server().WithDrawal(&owner, done); }));
    Quit();
    SignInUnanswered();
    EXPECT_EQ(TextOf("tMessage"), Lan::Get("Str_WillYouWithdraw"));
    // Refuses one call. It is set before the tap, so the first restore fails and shows the retry
    // message, while the next one gets through.
    faults().Refuse("account.restore", backend::errors::kBadRequest, 1);
    Play("tap btYes; wait 0.5");
    EXPECT_EQ(TextOf("tMessage"), Lan::Get("Str_RetryExplain"));
    Play("tap btYes; tap btYes");
    WaitUntil(AtTitle);
    // False means that the restored account came back and no new guest was made in its place.
    EXPECT_FALSE(driver().SignIn());
}

TEST_F(Account, ABlockedAccountSeesTheReason) {
    // The operator is a second service over the same database file, so the block reaches the
    // account from outside the running game.
    Operator().Block(ServerManager::UserUniqueID(), "Rude names");
    // The session opened before the block still gets its score recorded; the reason appears at the
    // next sign-in.
    EXPECT_TRUE(Await<bool>([&](auto done) {
        server().LeaderboardPlayerRecord(RankType::Ice, RankTier::Iridium, 5, "{}", &owner, done);
    }));
    Quit();
    SignInUnanswered();
    EXPECT_EQ(TextOf("tMessage"), "Rude names\nGladeward");
}

TEST_F(Account, ARefusalWithoutItsKeyIsAnswered) {
    // The injected refusals carry an error code and no details to show. The sign-in then has to
    // hand the code to its callback, where a real withdrawal or block ends in a dialog, as in the
    // tests above.
    for (const backend::Error error : {backend::errors::kWithdrawn, backend::errors::kBlocked}) {
        faults().Refuse("account.guestSignIn", error, 1);
        EXPECT_EQ(Await<std::string>([&](auto done) {
                      LoginManager::AccountSocialSignIn(
                          LoginType::Guest, &owner,
                          [done](bool, const auto&, const auto& code) { done(code); });
                  }),
                  error.code);
    }
}

TEST_F(Account, OnlyAPauseOfOverHalfAnHourOutsideABattleReturnsToTheTitle) {
    bool waited = false;  // behind the waiting overlay, while the session is renewed
    // Plays one trip to the background and tells whether it ended at the title. The overlay is
    // looked at straight after the return, before the half second in which it may close again.
    const auto pause = [&](SceneType scene, double seconds) {
        SceneManager::SetSceneType(scene);
        World::NotifyPause(true);
        Time::SkipWallClock(seconds);
        World::NotifyPause(false);
        waited = PopUpManager::IsPopupShowing(PopUpState::Popup_Network);
        Wait(0.5f);
        return AtTitle();
    };
    const DateTime before = ServerManager::GetServerTime();
    // Starting at 12, the three pauses add up to 10801 seconds, about three hours, so no midnight
    // falls within the test.
    EXPECT_EQ(before.Hour(), 12);
    // Exactly half an hour is still within the limit; the 1801 seconds further down are one too
    // many.
    EXPECT_FALSE(pause(SceneType::Lobby, 1800));
    // The left side runs first and sets waited, so the right side reads the value of this pause.
    EXPECT_FALSE(pause(SceneType::InGame, 7200) || waited);
    // Server time follows both pauses: 1800 + 7200 = 9000 seconds. The tolerance of 2 covers the
    // two waits of half a second.
    EXPECT_NEAR((ServerManager::GetServerTime() - before).TotalSeconds(), 9000, 2);
    EXPECT_TRUE(pause(SceneType::Lobby, 1801));
    EXPECT_TRUE(waited);
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Network));
}

TEST_F(Account, PushEnrolmentKeepsTryingWithPausesAndNeverLogsTheToken) {
    static constexpr const char* kDeviceToken = "device-token-5e1d";
    // Reports no problem with its dependencies, then gives no token for the first two requests and
    // the token on the third.
    struct Reluctant : services::PushMessaging {
        void CheckDependencies(const Tracked*, OnChecked done) override { done(std::nullopt); }
        void RequestToken(const Tracked*, OnToken done) override {
            done(++asked < 3 ? std::nullopt : std::optional<std::string>(kDeviceToken));
        }
        int asked = 0;
    };
    std::string logged;
    // Listens before the enrolment starts, so its first message is caught as well.
    Log::Listen(&owner, [&](LogLevel, const std::string& message) { logged += message + '\n'; });
    Services::Get().push = std::make_unique<Reluctant>();
    // Refers into the object that the services now own, so it is valid as long as push is not
    // replaced.
    const int& asked = static_cast<Reluctant&>(*Services::Get().push).asked;
    server().PushEnroll();
    Wait(5);
    // One request after five seconds shows that a failed try is not repeated at once. Within the
    // next 120 seconds the second and third follow, and a token ends the asking.
    EXPECT_EQ(asked, 1);
    Wait(120);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(Await<services::Status>([&](auto done) {
                    Services::Get().backend.SwitchPush(&owner, true, false, done);
                }).ok());
    // Proves that the listener heard the enrolment; without this, the missing token below would
    // prove nothing.
    EXPECT_THAT(logged, testing::HasSubstr("Registering for push messages"));
    EXPECT_THAT(logged, testing::Not(testing::HasSubstr(kDeviceToken)));
}

TEST_F(Account, OnlyBeingInNoGuildEmptiesTheGuildCache) {
    const auto read = [&] { return Await<bool>([&](auto done) { server().GuildInfo(&owner, done); }); };
    int changes = 0;
    EventManager::Add_Event<UEventType::GuildCacheChanged>(&owner, [&] { ++changes; });
    EXPECT_TRUE(Await<bool>([&](auto done) { server().CreateGuild("Oaks", "{}", 5, &owner, done); }));
    EXPECT_TRUE(read());

    faults().Drop("guild.membership");
    // This read and the one after the guild is deleted both report false. The cache tells them
    // apart: a call without an answer says nothing about membership and leaves it alone, while a
    // clear answer of no guild empties it.
    EXPECT_FALSE(read());
    EXPECT_TRUE(GuildCache::IsGuildJoined());
    faults().Heal();

    // Takes the guild's id from the cache, which therefore must have come through the dropped
    // read.
    EXPECT_TRUE(
        Await<bool>([&](auto done) { server().GuildDelete(ServerManager::guild->GuildUid, &owner, done); }));
    EXPECT_FALSE(read());
    EXPECT_FALSE(GuildCache::IsGuildJoined());
    EXPECT_EQ(changes, 3);
}

// The game as a client of a server, on as many devices as a test likes.
class Online : public Account {
protected:
    // Runs once the members are built, so the port is known, and before SetUp signs in through
    // this address.
    Online() { options.game.server = "http://127.0.0.1:" + std::to_string(http_.port()); }
    ~Online() override { std::filesystem::remove_all(folder_); }

    // The server belongs to the fixture and keeps running, so its accounts outlast the move.
    void MoveToDevice(const char* name) { Quit(folder_ / name); }

    static std::filesystem::path NewFolder() {
        auto folder = std::filesystem::temp_directory_path() / ("gladeward-" + backend::RandomHex(8));
        std::filesystem::create_directory(folder);
        return folder;
    }

    // The order of these three members matters: the database lies in the folder, and the HTTP
    // server is built on the service.
    std::filesystem::path folder_ = NewFolder();
    backend::Service service_{{.database = folder_ / "server.sqlite"}};
    backend::HttpServer http_{service_, {}};
};

TEST_F(Online, TheServersClockRulesOverTheDevices) {
    // The backend's own clock, put through the text format and conversion that the game uses for
    // server times.
    const DateTime expected = *ServerManager::ConvertToKr(backend::FormatTime(backend::SystemTime()));
    EXPECT_NEAR((ServerManager::GetServerTime() - expected).TotalMinutes(), 0, 2);
}

TEST_F(Online, ALinkedAccountMovesToASecondDevice) {
    const std::string id = ServerManager::UserUniqueID();
    ASSERT_TRUE(Link(LoginType::Google, std::string(kTypeCredentials) + "tap register"));
    const std::string progress = ServerData::ToJson(ServerManager::Get());

    MoveToDevice("tablet");
    // The tablet has no files yet, so it starts as a guest of its own, with another id.
    ASSERT_TRUE(driver().SignIn());
    // The account exists by now, so this signs in instead of registering, and confirms with btYes.
    // The sign-in that follows then comes back as the first device's account.
    ASSERT_TRUE(
        Link(LoginType::Google, std::string(kTypeCredentials) + "tap signIn; wait-for btYes; tap btYes"));
    EXPECT_FALSE(driver().SignIn());
    EXPECT_EQ(ServerManager::UserUniqueID(), id);
    EXPECT_EQ(ServerData::ToJson(ServerManager::Get()), progress);
}

TEST_F(Online, TheFirstDeviceIsToldOfTheSecond) {
    const std::string secret = *Services::Get().secrets.Read("Guest");
    // Goes straight to the service with the guest's own secret, as another device would, without
    // disturbing the session of this game.
    service_.Handle({"account.guestSignIn", "", "elsewhere", R"({"secret":")" + secret + "\"}"});
    Play("wait-for tMessage 11; expect tMessage Duplicate connection has been detected.");
    // With no second button, the title is the one way on.
    EXPECT_FALSE(IsVisible("btNo"));
    Play("tap btYes");
    WaitUntil(AtTitle);
}

TEST_F(Online, TwoPlayersShareALeaderboardAGuildAndMail) {
    using Entries = std::optional<std::vector<services::LeaderboardEntry>>;
    using Members = std::optional<std::vector<services::GuildMember>>;
    using Mails = std::optional<std::vector<services::Mail>>;
    using Items = std::optional<std::vector<services::MailItem>>;
    const auto score = [&](RankTier tier, int points) {
        return Await<bool>([&](auto done) {
            server().LeaderboardPlayerRecord(RankType::Stage_Normal_All, tier, points, "{}", &owner, done);
        });
    };
    // Kept for the way back, since Quit switches the profile to the other device's folder.
    const std::filesystem::path annsDevice = Profile::folder();
    const std::string ann = ServerManager::UserUniqueID();
    EXPECT_TRUE(score(RankTier::Challenger, 10));
    EXPECT_TRUE(score(RankTier::Challenger, 5));
    Await<bool>([&](auto done) { server().CreateGuild("Oaks", "{}", 5, &owner, done); });
    // Copied while the creator is signed in, because the other player has to name the guild to
    // join it.
    const std::string guild = ServerManager::guild->GuildUid;

    MoveToDevice("bob");
    driver().SignIn();
    const std::string bob = ServerManager::UserUniqueID();
    score(RankTier::Iridium, 20);
    EXPECT_TRUE(Await<bool>([&](auto done) { server().JoinGuild(guild, "{}", &owner, done); }));
    // The one mail that goes from player to player.
    Await<services::Status>([&](auto done) { server().InboxSendInvitation(ann, &owner, done); });

    Quit(annsDevice);
    driver().SignIn();
    const Entries board = Await<Entries>([&](auto done) {
        server().LeaderboardPlayerRange(RankType::Stage_Normal_All, RankTier::Gold, &owner, done);
    });
    const auto entryOf = [](const std::string& id) {
        return testing::Field(&services::LeaderboardEntry::RecordId, id);
    };
    // Asking with Gold still returns the scores from Iridium and Challenger. The 20 points stand
    // first, and the second report of 5 has added no entry beside the 10.
    EXPECT_THAT(board.value(), testing::ElementsAre(entryOf(bob), entryOf(ann)));
    EXPECT_EQ(
        Await<Members>([&](auto done) { server().GuildMemberSearch(guild, &owner, done); }).value().size(),
        2);

    const std::string key =
        Await<Mails>([&](auto done) { server().InboxItems(&owner, done); }).value().at(0).ItemKey;
    const auto claim = [&] {
        return Await<Items>([&](auto done) { server().InboxConsumeMultiItem({key}, &owner, done); });
    };
    const Items claimed = claim();
    ASSERT_TRUE(claimed.has_value());
    ASSERT_EQ(claimed->size(), 1U);
    EXPECT_EQ(claimed->at(0).item_code, "150");
    // A mail pays out once; claiming the same key again gives no items at all, not an empty list.
    EXPECT_EQ(claim(), std::nullopt);
    // The error is thrown by the call itself, before any callback, so there is nothing to await.
    EXPECT_THROW(server().LeaderboardTableShow(RankType::Daily, RankTier::Master, &owner, [](int) {}), Error);
}

}  // namespace
}  // namespace game
