/*
 * Runs the start-up as a chain in which each step calls the next, at once or from the answer to
 * its request. OnCreate enters it at CheckNetwork, and it ends in ToTuto or ToLobby. A step that
 * cannot go on passes itself to Fail, which shows a popup and runs that same step again, so
 * earlier steps are not repeated. Maintenance and a compulsory update hold the chain until the
 * player reloads the title or quits. The requests carry the title as their owner, and ShowStep
 * moves the gauge from 0 to 1 along the way.
 */
#include "game/lobby/startup/title.h"

#include "backend/protocol.h"
#include "engine/platform/device.h"
#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/brevanto.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/version.h"
#include "game/lobby/lobby.h"
#include "game/lobby/options/popup_option_category.h"
#include "game/player/game_result.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/reports.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace game {
namespace {

constexpr float kSignInRetrySeconds = 0.5f;
// Only a figure in the message: no timer uses it, and the popup's button asks again at once.
constexpr int kTryLaterMinutes = 5;
// Apple's sign-in answers this while it is not ready yet.
constexpr std::string_view kSignInNotReady = "30000";
constexpr QuestType kLinkAccountQuest{719};

// Sends the first error of the process, and only that, to analytics.
void ApplicationOnlogMessageReceived(LogLevel level, const std::string& message) {
    static bool readyForLogging = true;
    // Messages filtered out here return before the flag is touched, so they do not use up the
    // single report.
    if (level != LogLevel::Error || Constant::IsEditor ||
        message.find("RenderTexture") != std::string::npos) {
        return;
    }
    if (std::exchange(readyForLogging, false)) {
        ErrorLog report;
        report.con = message;
        AnalyticsManager::ErrorEvents(report.ToJson());
    }
}

void InstallLogHook() {
    // The owner is a static object rather than the title, because the title scene can be loaded
    // again within one process. The flag below keeps a second title from adding a second listener.
    static const Tracked process;
    static bool isEventReceived = false;
    if (!std::exchange(isEventReceived, true)) {
        Log::Listen(&process, ApplicationOnlogMessageReceived);
    }
}

void ReportLobbyEntry() {
    MissionCounts missions{{MissionType::_84, 1}};
    // The second mission is added only when the quest is there, cannot be claimed yet and the
    // stored account is not a guest's. The first is reported at each entry.
    QuestData::Quest* achievements = QuestData::info().GetQuest(QuestSort::Achievement);
    if (achievements && !achievements->IsAbleToGet(kLinkAccountQuest) &&
        LoginManager::StoredLoginType() != LoginType::Guest) {
        missions.emplace_back(MissionType::_91, 1);
    }
    API::AchieveMission(missions, ServerManager::GetServerTime(), {});
}

}  // namespace

REGISTER_COMPONENT(Title);

void Title::Load(const Element& element) {
    gauge = node()->Find<Image>("gauge");
    tGauge = node()->Find<Label>("tGauge");
    oTouch = node()->Find("oTouch");
    Expose("OnClick_Touch", &Title::OnClick_Touch);
}

void Title::OnCreate() {
    SceneManager::SetSceneType(SceneType::Title);
    Sound_Manager::Play_BGM("BGM_Title");
    Global::Initialize();
    EventManager::Initialize();
    PopUpManager::Release_Resource();
    // The gauge and the touch area are reset before CheckNetwork, which may run straight on into
    // ShowStep. Resetting them afterwards would wipe out the step just shown.
    tGauge->SetText("");
    gauge->SetFill(0);
    oTouch->SetActive(false);
    CheckNetwork();
    InstallLogHook();
}

void Title::ShowStep(std::string_view textKey, float fill) {
    tGauge->SetKey(textKey);
    gauge->SetFill(fill);
}

void Title::Fail(void (Title::*retry)(), const std::string& text) {
    // The chain has no other way on while this popup is up, so the title stays at the failed step
    // until it is answered.
    Popup_Common::Show(text)->SetBtn(true, false)->RefuseBackKey()->SetCallBack(this, [this, retry] {
        (this->*retry)();
    });
}

void Title::CheckNetwork() {
    // A game that uses no server skips the check and starts without a network.
    if (services::Services::Get().UsesServer() && !Device::HasNetwork()) {
        Fail(&Title::CheckNetwork, "Check Network");
        return;
    }
    InitializeServer();
}

void Title::InitializeServer() {
    ShowStep("Title_Version", 0);
    // Must come before the later steps, which all go through ServerManager::instance. No retry
    // leads back here, so one title creates the server manager only once.
    ServerManager::Create();
    Brevanto::instance().Init();
    RemoteConfig();
}

void Title::RemoteConfig() {
    ShowStep("Title_Remote", 0.2f);
    ServerManager::instance().RemoteConfig(this, [this](const std::optional<game::RemoteConfig>& config) {
        if (!config) {
            Fail(&Title::RemoteConfig,
                 Lan::Format("Str_TryLater", Lan::Format("Str_LeftTime_MS", kTryLaterMinutes, 0)));
            return;
        }
        // Stored before the branch, because VersionCheck reads the version from AssetManager and
        // not from this answer.
        AssetManager::GetConfig() = *config;
        if (config->data.M) {
            ShowMaintenance();
        } else {
            VersionCheck();
        }
    });
}

void Title::ShowMaintenance() {
    // After the news is opened the notice is shown again, so the title is not left without a
    // popup. The other button reloads the title scene, which runs the whole chain afresh and
    // fetches a new configuration.
    const auto readNews = [this] {
        Popup_OptionCategory::Discord();
        ShowMaintenance();
    };
    Popup_Common::Show(Lan::Get("Str_ServerMaintenance"))->RefuseBackKey()->SetCallBack(this, readNews, [] {
        SceneManager::Change_Scene_Sync(SceneName);
    });
}

void Title::VersionCheck() {
    ShowStep("Title_Version", 0.4f);
    const std::vector<std::string> remote = AssetManager::GetConfig().GetVersion();
    // A value that is not "version/flag" asks for nothing.
    if (remote.size() >= 2 && ParseVersion(remote[0]) > ParseVersion(Device::appVersion())) {
        // With a remote version of 2.0 and the app at 1.9, the flag 1 makes the update compulsory,
        // and any other flag lets the player decline. An equal or older remote version goes
        // straight to Login.
        AskForUpdate(remote[1] == "1");
    } else {
        Login();
    }
}

void Title::AskForUpdate(bool compulsory) {
    // The start-up waits for the update: a player who comes back from the store without it is asked again,
    // rather than left on a title with nothing to tap.
    const auto visitStore = [this, compulsory] {
        services::Services::Get().links.Open(Constant::PATH_GOOGLE());
        AskForUpdate(compulsory);
    };
    // Refusing a compulsory update quits the game. Refusing any other goes on to sign in with the
    // installed version.
    const auto decline = [this, compulsory] { compulsory ? MainUiHelper::Quit() : Login(); };
    Popup_Common::Show(Lan::Get(compulsory ? "ForceUpdate" : "NewUpdate"))
        ->RefuseBackKey()
        ->SetCallBack(this, visitStore, decline);
}

void Title::Login() {
    // The last account of this process.
    static std::string signedIn;

    ShowStep("Title_Login", 0.6f);
    // Read once and handed to the answer, so that the error text and the user check speak of the
    // account type that this attempt used.
    const LoginType kind = LoginManager::StoredLoginType();
    LoginManager::AccountSocialSignIn(
        kind, this, [this, kind](bool success, const std::string& userId, const std::string& errorCode) {
            if (!success) {
                LoginFailed(kind, errorCode);
                return;
            }
            // A battle that was never handed in must not pay another account.
            if (std::exchange(signedIn, userId) != userId) {
                // Signing in as A and then again as A keeps the pending result, while A followed
                // by B clears it. The first sign-in of the process clears it too, as signedIn
                // starts out empty.
                GameResult::ClearPending();
            }
            // The two calls below belong to the sign-in and not to the load: when loading fails,
            // its retry runs LoadData alone and does not send them again.
            LoadData();
            AnalyticsManager::SetUserId(userId);
            HVUserCheck(kind);
        });
}

void Title::LoginFailed(LoginType kind, const std::string& errorCode) {
    if (Constant::IsApple && errorCode == kSignInNotReady) {
        // Not being ready is not shown as an error: Login simply runs again after half a second,
        // as often as this answer comes.
        Timer::After(this, kSignInRetrySeconds, [this] { Login(); });
        return;
    }
    // Done before the popup appears, so that the retry starts from a logged-out state.
    if (kind == LoginType::Google) {
        LoginManager::GoogleLogout();
        LoginManager::ResetGoogle();
    }
    // The server makes no more accounts from this network for now: the player is told so, and may retry.
    if (errorCode == backend::errors::kTooManySignUps.code) {
        ToastManager::SetText(Lan::Get("Str_TooManySignUps"));
    }
    // Follows the toast as well, since this popup is what offers the retry.
    Fail(&Title::Login, fmt::format("Error\nLogin : {} {}", EnumName(kind), errorCode));
}

std::vector<std::pair<std::string, std::string>> Title::UserCheckForm(LoginType kind) {
    const bool isApple = kind == LoginType::Apple;
    const bool isGoogle = kind == LoginType::Google;
    // A guest has no network account, so the three pairs that describe one are left out: a guest's
    // form has 10 pairs, a linked one 13.
    const bool isLinked = kind != LoginType::Guest;

    services::UserCheck::Form form{{"device_uid", Device::uniqueId()}, {"provider", "googleplay"}};
    // Any type other than Apple and Google is sent as guest here.
    form.emplace_back("network_type", isApple ? "apple" : isGoogle ? "google" : "guest");
    if (isLinked) {
        form.emplace_back("network_uid", ServerManager::UserUniqueID());
    }
    form.emplace_back("version", Device::appVersion());
    form.emplace_back("locale", EnumName(UserOption::GetSystemLanguage()));
    form.emplace_back("extra1", Device::model());
    form.emplace_back("extra2", Device::operatingSystem());
    form.emplace_back("extra3", std::to_string(Device::memoryMegabytes()));
    // The graphics interface, and its memory, which that does not tell.
    form.emplace_back("extra4", "SDL2");
    form.emplace_back("extra5", "0");
    if (isLinked) {
        form.emplace_back("platform_uid", ServerManager::UserUniqueID());
        form.emplace_back("platform_type", isApple || isGoogle ? EnumName(kind) : "");
    }
    return form;
}

void Title::HVUserCheck(LoginType kind) {
    services::Services::Get().userCheck.Send(UserCheckForm(kind));
}

void Title::LoadData() {
    ShowStep("Title_Data", 0.8f);
    // The same handler serves the first try and each retry, and newbie is looked at only after a
    // load that succeeded.
    const auto loaded = [this](const CallBack_Load& load) {
        if (!load.success) {
            Fail(&Title::LoadData,
                 fmt::format("Error Load :\n{}\n{}", load.errorCode, ServerManager::UserUniqueID()));
        } else if (load.newbie) {
            ToTuto();
        } else {
            ToLobby();
        }
    };
    ServerManager::instance().StorageLoad(this, loaded, /*server=*/true);
    // The answer is ignored and nothing waits for it: only the storage load decides where the
    // title leads.
    ServerManager::instance().GuildInfo(this, [](bool) {});
}

void Title::ToTuto() {
    // This path does not pass through ToLobby, so the touch area stays hidden and no lobby entry
    // is reported.
    LocalSaving::GetOption().OpenChat(false);
    Lobby::StartGame(MapHelper::GetMapID(MapType::Tuto, 0), 0);
    ServerManager::instance().PushEnroll();
    AnalyticsManager::ProgressionEvent(ProgressionStatus::Complete, "Map_91", "Stage_0", "Patch", 0);
}

void Title::ToLobby() {
    ShowStep("Title_Lobby", 1);
    oTouch->SetActive(true);
    // The timer calls the same method as a tap, so both ways into the lobby behave alike. It is
    // kept in a member so that the tap can cancel it.
    enterLobby_ = Timer::After(this, kSecondsToLobby, [this] { OnClick_Touch(); });
    // The change is begun here while the title stays up. It is completed by loadScene, once the
    // player taps or the 3 seconds are over.
    SceneManager::Change_Scene_Async(Lobby::SceneName);
    ReportLobbyEntry();
}

void Title::OnClick_Touch() {
    // Without this, a tap after one second would leave the timer running, and it would call
    // loadScene a second time.
    enterLobby_.Cancel();
    SceneManager::loadScene();
}

}  // namespace game
