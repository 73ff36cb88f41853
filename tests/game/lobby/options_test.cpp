/*
 * Drives the option, account and language popups by scripted input and compares what the screen
 * shows with what the game has stored. SetUp signs the player in and enters the lobby, and each
 * test then opens its popup from there with a Play script. Checks read the stored state directly,
 * through LocalSaving, Global and ServerManager, beside the texts and visibility of widgets. Where
 * a choice has to outlive the session, the test calls Reopen and signs in again. The language and
 * the service links are shared by the whole process, so a test that sets them directly puts them
 * back.
 */
#include <set>

#include "driver/targets.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/login_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/lobby/signed_in.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/user_option.h"
#include "services/services.h"

namespace game {
namespace {

class Options : public SignedIn {
protected:
    void SetUp() override {
        // The sign-in comes first, because the lobby entered next is that of the signed-in player.
        SignedIn::SetUp();
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    }

    // A point of the screenshot, as the driver takes it.
    static std::string At(Vec2 point) {
        // There is no space after the comma, since a space separates the point from the duration
        // behind it: (120.4, 300.6) gives "move 120,301 0.3".
        return fmt::format("{},{}", RoundToInt(point.x), RoundToInt(point.y));
    }
};

TEST_F(Options, TheMusicFollowsItsSliderWhileItIsDragged) {
    Play("popup Popup_LobbyOption; wait 0.5");
    // Measured after the half-second wait, once the popup stands. The left end of the track means
    // volume 0 and its centre one half, which is where the bounds below come from.
    const Rect track = driver::ScreenRectOf(*driver().Find("bgm/track"));
    const Vec2 middle = track.Centre();
    const Vec2 left{track.min.x, middle.y};
    Play(fmt::format("press bgm/knob; move {} 0.3; wait 0.1", At(left)));
    // Heard before the finger is lifted.
    EXPECT_LT(LocalSaving::GetOption().bgm, 0.1f);
    EXPECT_NEAR(Sound_Manager::instance().music().volume(), 0, 0.1f);
    // No new press: the finger is still down from the script before, so both scripts make one
    // drag.
    Play(fmt::format("move {} 0.3; release", At(middle)));
    EXPECT_NEAR(LocalSaving::GetOption().bgm, 0.5f, 0.1f);
    EXPECT_GT(Sound_Manager::instance().music().volume(), 0.2f);
}

TEST_F(Options, AnotherLanguageIsAskedInItselfAndRestartsTheGameInIt) {
    Play("popup Popup_LobbyOption; wait 0.5; tap language; wait-for Popup_Country/German; tap German");

    Play("wait-for Popup_Common/btNo");
    // The question is compared with the German text while the game itself still runs in English.
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_LanguageConfirm", SystemLanguage::German));
    // Declined, nothing changes.
    Play("tap btNo; wait 0.5");
    EXPECT_EQ(Global::GetLanguage(), SystemLanguage::English);

    // The picker is still open beneath the declined question, so the flag is tapped again without
    // opening anything.
    Play("tap Popup_Country/German; wait-for Popup_Common/btYes; tap btYes; wait 0.2");
    EXPECT_EQ(World::SceneName(), SceneManager::kTitle);
    // No tap is scripted for the title: the restarted game has to reach the lobby by itself within
    // the limit. The battle button is waited for because its text is read below.
    Play("wait-for 00.Lobby 15; wait-for battle");
    // The language is checked in three places: the running game, the saved option and a text on
    // the screen.
    EXPECT_EQ(Global::GetLanguage(), SystemLanguage::German);
    EXPECT_EQ(LocalSaving::GetOption().lan, SystemLanguage::German);
    EXPECT_EQ(TextOf("battle"), Lan::Get("Str_LobbyBattle", SystemLanguage::German));
}

TEST_F(Options, EachLanguageFlagIsNamedInItsOwnLanguageAndThePresentOneIsChecked) {
    Play("popup Popup_LobbyOption; wait 0.5; tap language; wait-for Popup_Country/German");
    for (const SystemLanguage language : UserOption::Translated_Language()) {
        SCOPED_TRACE(EnumName(language));
        const std::string cell = fmt::format("Popup_Country/{}", EnumName(language));
        EXPECT_EQ(TextOf(cell + "/text"), Lan::Get("Str_LanguageName", language));
        // An equality rather than a plain expectation, so the mark must also be off on every flag
        // but the English one.
        EXPECT_EQ(driver().Find(cell)->Find("oEtc")->IsActive(), language == SystemLanguage::English);
    }
}

TEST_F(Options, TheCountryPickerChecksThePresentCountry) {
    // Taken before the picker opens, so the expected cell does not depend on what the popup shows.
    const SystemLanguage present = ServerManager::Get().lan;
    Play("popup Popup_Account; wait 0.5; tap country; wait-for Popup_Country/Basque");
    EXPECT_TRUE(driver().Find(fmt::format("Popup_Country/{}", EnumName(present)))->Find("oEtc")->IsActive());
    // Holds only while the test player's own country is not Basque.
    EXPECT_FALSE(driver().Find("Popup_Country/Basque")->Find("oEtc")->IsActive());
}

TEST_F(Options, TheFlagShowsTheCountryThatIsChosen) {
    Play("popup Popup_Account; wait 0.5; tap country; wait-for Popup_Country/Basque; tap Basque");
    Play("wait-gone Popup_Country");
    EXPECT_EQ(ServerManager::Get().lan, SystemLanguage::Basque);
    EXPECT_EQ(driver().Find("Popup_Account/flag")->Get<Image>()->sprite().name(),
              UserOption::GetCountryResource(SystemLanguage::Basque));
    // Saved, not only shown.
    Reopen();
    // Reopen has cleared the scene and the local saving and restarted the services, so the player
    // signs in again before the country is read.
    EXPECT_FALSE(driver().SignIn());
    EXPECT_EQ(ServerManager::Get().lan, SystemLanguage::Basque);
}

// Some countries share a flag, so each flag of the country picker is named, in the player's language.
TEST_F(Options, EveryFlagOfTheCountryPickerHasANameOfItsOwn) {
    for (const SystemLanguage language : {SystemLanguage::English, SystemLanguage::German}) {
        SCOPED_TRACE(EnumName(language));
        // Set directly and not through the option popup, so there is no question and no restart;
        // the popups opened next are to show this language.
        Global::SetLanguage(language);
        Play("popup Popup_Account; wait 0.5; tap country; wait-for Popup_Country/Basque");
        std::set<std::string> names;
        int flags = 0;
        for (const SystemLanguage country : EnumValues<SystemLanguage>()) {
            // Unknown is a value of the enum but no country: no cell is looked up for it, and it
            // does not count among the 55.
            if (country == SystemLanguage::Unknown) {
                continue;
            }
            const std::string name = TextOf(fmt::format("Popup_Country/{}/text", EnumName(country)));
            // Neither an empty label nor a bare text key counts as a name. The country is added to
            // the message because the trace carries only the language.
            EXPECT_FALSE(name.empty() || name.starts_with("Str_")) << EnumName(country);
            names.insert(name);
            ++flags;
        }
        // Flags counts cells and names counts distinct texts: if two countries shared a name,
        // flags would still be 55 but names 54.
        EXPECT_EQ(flags, 55);
        EXPECT_EQ(names.size(), 55u);
        // A literal text pins the language itself, as names that stayed English in both rounds
        // would still all differ.
        EXPECT_EQ(TextOf("Popup_Country/Spanish/text"),
                  language == SystemLanguage::German ? "Spanien" : "Spain");
        PopUpManager::HideAll();
    }
    Global::SetLanguage(SystemLanguage::English);
}

// A button that would open a link this build does not set would do nothing at all, so it is not shown.
TEST_F(Options, ButtonsOfLinksThatAreNotSetAreNotShown) {
    services::Settings& settings = services::Services::Get().settings;
    // A copy, while settings refers to the live object the popups read.
    const services::Settings kept = settings;
    struct Case {
        std::string popup;
        std::string button;
        // A pointer to member lets one loop body clear and set a different link in each case.
        std::string services::Settings::*link;
    };
    for (const Case& each : {Case{"Popup_LobbyOption", "privacy", &services::Settings::privacyUrl},
                             Case{"Popup_LobbyOption", "terms", &services::Settings::termsUrl},
                             Case{"Popup_OptionCategory", "community", &services::Settings::communityUrl},
                             Case{"Popup_Account", "support", &services::Settings::supportAddress}}) {
        SCOPED_TRACE(each.button);
        const std::string button = each.popup + "/" + each.button;
        // Each value is set before its popup opens, and the popup is closed in between, so each
        // check sees a popup opened with the link as it then is.
        settings.*each.link = "";
        Play(fmt::format("popup {}; wait 0.5", each.popup));
        EXPECT_FALSE(IsVisible(button));
        Play("key Escape; wait 0.3");
        settings.*each.link = "https://example.org/x";
        Play(fmt::format("popup {}; wait 0.5", each.popup));
        EXPECT_TRUE(IsVisible(button));
        Play("key Escape; wait 0.3");
    }
    // The expectations in the loop do not end the test when they fail, so this line is reached and
    // later code finds the links as they were.
    settings = kept;
}

TEST_F(Options, LinkingTheAccountKeepsThePlayerAndSignsInAgainWithTheLink) {
    const std::string id = ServerManager::UserUniqueID();
    Play("popup Popup_Account; wait 0.5; tap oGoogleLogin");
    // A semicolon ends a command, so the passphrase typed is "correct horse" with its space.
    Play(
        "wait-for passphrase; tap Popup_SignIn/name; type Ann; tap passphrase; type correct horse; tap "
        "register");
    // The title has to be seen first. The test starts in the lobby, so waiting for the lobby alone
    // would succeed at once, before the new sign-in.
    WaitUntil([] { return World::SceneName() == SceneManager::kTitle; }, 20);
    WaitUntil([] { return World::SceneName() == SceneManager::kLobby; }, 20);
    EXPECT_EQ(LoginManager::StoredLoginType(), LoginType::Google);
    EXPECT_EQ(ServerManager::UserUniqueID(), id);
    // The account screen now offers to sign out instead.
    Play("popup Popup_Account; wait 0.5");
    EXPECT_FALSE(IsVisible("oGoogleLogin"));
    EXPECT_TRUE(IsVisible("oLogout"));
}

TEST_F(Options, AnAccountIsWithdrawnOnlyAfterTwoWarningsAndThenLeavesForTheTitle) {
    const std::string id = ServerManager::UserUniqueID();
    // The two ways to back out: no to the first warning, or yes to the first and no to the second.
    // Either must leave the player in the lobby.
    for (const char* script : {"tap btNo", "tap btYes; wait-for Popup_Common/btNo; tap btNo"}) {
        SCOPED_TRACE(script);
        Play(fmt::format(
            "popup Popup_Account; wait 0.5; tap withdraw; wait-for Popup_Common/btNo; {}; wait 1", script));
        EXPECT_EQ(World::SceneName(), SceneManager::kLobby);
    }
    // The account popup is still open from the last round, so the script starts at the withdraw
    // button. Each yes is waited for, since the second belongs to the second warning.
    Play("tap withdraw; wait-for Popup_Common/btYes; tap btYes; wait-for Popup_Common/btYes; tap btYes");
    WaitUntil([] { return World::SceneName() == SceneManager::kTitle; });
    // Signing in again offers to take the withdrawal back.
    Play("wait-for Popup_Common/tMessage 10");
    EXPECT_EQ(TextOf("tMessage"), Lan::Get("Str_WillYouWithdraw"));
    EXPECT_EQ(ServerManager::UserUniqueID(), id);
}

}  // namespace
}  // namespace game
