/*
 * Runs the wrapper's own life and the parts of it that need little logic: the record's front door,
 * the server clock, remote configuration, push messages and the nickname. One live instance
 * registers itself in OnCreate, and the static methods reach it through `live`, while record
 * requests pass on to the RecordStore it owns. The clock is a pair of readings that OnBegin sets
 * first and backend answers replace; GetServerTime extrapolates from it. OnRemove of the live
 * instance clears the record, guild cache and clock, since these are static and would otherwise
 * outlive it.
 */
#include "game/player/server/server_manager.h"

#include <cstdio>

#include "engine/scene/node.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/overlay.h"
#include "game/foundation/scene_manager.h"
#include "game/player/fields.h"
#include "game/player/server/record_store.h"
#include "game/player/server/session_dialogs.h"
#include "game/player/server_data.h"
#include "services/services.h"

namespace game {
namespace {

constexpr TimeSpan kServerZone = TimeSpan::FromHours(9);
constexpr TimeSpan kLongestPause = TimeSpan::FromMinutes(30);
constexpr float kPushRetrySeconds = 30;

// What the server's clock read at one moment of the steady clock.
struct ClockReading {
    DateTime serverTime;
    std::int64_t pivotTime;
};

Handle<ServerManager> live;
std::optional<ClockReading> reading;

// Measured on the steady clock, so changing the device's date neither stretches nor shortens a
// pause or the server time.
TimeSpan Since(std::int64_t steadyMilliseconds) {
    return TimeSpan::FromMilliseconds(Time::SteadyMilliseconds() - steadyMilliseconds);
}

void GoToTitle() {
    SceneManager::Change_Scene_Sync(SceneManager::kTitle);
}

// A missing text key reads as empty. A flag counts as true only for exactly "true", so "1" reads
// as false; a missing one takes its fallback, which leaves the guild and daily dungeon on.
// Unreadable "data" may throw, so callers must be ready for that.
RemoteConfig ToRemoteConfig(const services::ConfigValues& values) {
    const auto text = [&](const char* key) { return values.contains(key) ? values.at(key) : ""; };
    const auto flag = [&](const char* key, bool fallback) {
        return values.contains(key) ? values.at(key) == "true" : fallback;
    };
    RemoteConfig config;
    config.version_aos = text("version_aos");
    config.version_ios = text("version_ios");
    config.stage_start = text("stage_start");
    config.stage_start_2 = text("stage_start_2");
    config.ev_board_end = text("ev_board_end");
    config.ev_bingo_end = text("ev_bingo_end");
    config.medusa_ban = text("medusa_ban");
    config.local_save = text("local_save");
    config.iOS_Inspection = flag("iOS_Inspection", false);
    config.b_guild = flag("b_guild", true);
    config.b_dailydungeon = flag("b_dailydungeon", true);
    if (values.contains("data")) {
        config.data = FromJson<RemoteConfig::Data>(values.at("data"));
    }
    return config;
}

// Keeps the bare pointer until the reply arrives, so `what` must outlive the request; a string
// literal does.
services::OnStatus LogOutcome(const char* what) {
    return [what](const services::Status& status) {
        Log::Info("{}: {}", what, status.ok() ? "done" : "failed with " + status.errorCode);
    };
}

}  // namespace

REGISTER_COMPONENT(ServerManager);

ServerManager::ServerManager() : store_(std::make_unique<RecordStore>()), NickName(backend::kUnset) {}

// Defined here because the header only declares RecordStore, and unique_ptr needs the whole type
// to delete it.
ServerManager::~ServerManager() = default;

ServerManager& ServerManager::Create() {
    Node::Create("Server")->Add<ServerManager>();
    return instance();
}

bool ServerManager::Exists() {
    return live != nullptr;
}

ServerManager& ServerManager::instance() {
    if (!live) {
        Fail("There is no ServerManager yet");
    }
    return *live;
}

services::BackendClient& ServerManager::plugin() {
    return services::Services::Get().backend;
}

// A second wrapper destroys its own node and leaves `live` alone, which is why Create returns
// instance() and not the component it has just added.
void ServerManager::OnCreate() {
    if (live) {
        SetEnabled(false);
        node()->Destroy();
        return;
    }
    live = this;
    node()->KeepAcrossScenes();
    // Gives OnPause a sensible start even if a resume comes before any pause.
    pauseTime = Time::SteadyMilliseconds();
    services::Services::Get().localIdentity.passphraseNeeded.Set(
        this, [] { SessionDialogs::Get().AskPassphrase(); });
}

// Pins the current estimate to the steady clock, so that from here on the device's date no longer
// moves it, even before the backend answers.
void ServerManager::OnBegin() {
    SetServerTime(GetServerTime());
    RefreshServerTime();
}

void ServerManager::Tick() {
    if (plugin().TakeDuplicateConnection()) {
        SessionDialogs::Get().SayDuplicateConnection(this, GoToTitle);
    }
}

// After more than 30 minutes away, outside a stage, the token is refreshed and the title opens
// whether or not that succeeded. A return after 31 minutes to a running stage only refreshes the
// clock.
void ServerManager::OnPause(bool paused) {
    if (paused) {
        pauseTime = Time::SteadyMilliseconds();
        return;
    }
    if (Since(pauseTime) > kLongestPause && SceneManager::sceneType() != SceneType::InGame) {
        Overlay::Get().Network(true);
        AccountTokenRefresh(this, [](const services::Status&) {
            Overlay::Get().Network(false);
            GoToTitle();
        });
    }
    RefreshServerTime();
}

void ServerManager::OnRemove() {
    // A duplicate being removed must not wipe the state of the wrapper that stays.
    if (live == this) {
        live = nullptr;
        RecordStore::data().reset();
        guild.reset();
        reading.reset();
    }
}

ServerData& ServerManager::Get() {
    if (!HasRecord()) {
        Fail("The player's record has not been loaded");
    }
    return *RecordStore::data();
}

bool ServerManager::HasRecord() {
    return RecordStore::data().has_value();
}

void ServerManager::SetRecord(ServerData record) {
    RecordStore::data() = std::move(record);
}

void ServerManager::StorageLoad(Owner owner, Callback<const CallBack_Load&> callBack, bool server) {
    store_->Load(server, Owned(owner, std::move(callBack)));
}

void ServerManager::StorageSave(Owner owner, Callback<const CallBack_Save&> callBack, bool server, int c) {
    store_->Save(server, c, Owned(owner, std::move(callBack)));
}

// Only `callBack` is tied to the owner. `change` still runs after the owner is gone, so it must
// not capture anything that may die while it waits in the queue.
void ServerManager::StorageChange(std::function<void()> change, Owner owner,
                                  Callback<const CallBack_Change&> callBack, StorageRoute route) {
    store_->Change(std::move(change), route, Owned(owner, std::move(callBack)));
}

bool ServerManager::TryLocal() {
    return RecordStore::TryLocal();
}

DateTime ServerManager::GetServerTime() {
    if (!reading) {
        return DateTime::UnixEpoch() + TimeSpan::FromMilliseconds(Time::WallMilliseconds()) + kServerZone;
    }
    // With 12:00:00 read at 5,000 ms, a call at 65,000 ms gives 12:01:00.
    return reading->serverTime + Since(reading->pivotTime);
}

void ServerManager::SetServerTime(DateTime time) {
    reading = ClockReading{time, Time::SteadyMilliseconds()};
}

void ServerManager::ServerTime(Owner owner, Callback<DateTime> callBack) {
    plugin().ServerTime(owner, [callBack = std::move(callBack)](const services::Reply<std::string>& reply) {
        if (const std::optional<DateTime> time = ConvertToKr(reply.value)) {
            callBack(*time);
        }
    });
}

void ServerManager::RefreshServerTime() {
    ServerTime(this, SetServerTime);
}

// Text that stops matching early leaves `zone` at 0 and is refused, as are fractions of a second,
// where `zone` becomes '.'. "2025-03-01T18:30:00Z" gives 03:30 on 2 March.
std::optional<DateTime> ServerManager::ConvertToKr(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                &zone);
    if (zone != 'Z' || !DateTime::IsValid(year, month, day, hour, minute, second)) {
        return std::nullopt;
    }
    return DateTime(year, month, day, hour, minute, second) + kServerZone;
}

// The callback hears of failures too, as an empty value. The configuration is assigned only once
// fully read, so a half-filled one never gets out.
void ServerManager::RemoteConfig(Owner owner, OnAnswer<game::RemoteConfig> callBack) {
    plugin().RemoteConfig(owner, [callBack = std::move(callBack)](const auto& reply) {
        std::optional<game::RemoteConfig> config;
        if (reply.ok()) {
            Guarded("reading the remote configuration", [&] { config = ToRemoteConfig(reply.value); });
        }
        callBack(config);
    });
}

void ServerManager::PushEnroll() {
    services::Services::Get().push->CheckDependencies(
        this, [this](const std::optional<std::string>& problem) {
            if (problem) {
                Log::Error("Push messaging is not available: {}", *problem);
            } else {
                RequestPushToken();
            }
        });
}

// Cancelling first keeps at most one retry pending when enrolment is asked for again. Without a
// token it tries every 30 seconds, with no limit; a failed registration is only logged.
void ServerManager::RequestPushToken() {
    pushRetry_.Cancel();
    services::Services::Get().push->RequestToken(this, [this](const std::optional<std::string>& token) {
        if (token) {
            plugin().RegisterPush(this, *token, true, true, LogOutcome("Registering for push messages"));
        } else {
            pushRetry_ = Timer::After(
                this, kPushRetrySeconds, [this] { RequestPushToken(); }, Clock::Real);
        }
    });
}

void ServerManager::PushOnOff(bool receive, bool receiveNight) {
    plugin().SwitchPush(this, receive, receiveNight, LogOutcome("Switching push messages"));
}

void ServerManager::GameLog(const std::string& logParams, const std::string& tableCode) {
    if (!Constant::IsEditor) {
        plugin().WriteLog(this, tableCode, logParams, [](const services::Status&) {});
    }
}

std::string ServerManager::UserUniqueID() {
    return live ? live->_UserUniqueID : "editor";
}

std::string ServerManager::GetNickName() {
    return live ? live->NickName : std::string(backend::kUnset);
}

// Changes the name in memory only, and throws without a wrapper, unlike GetNickName. The event
// comes last so that its listeners read the new name.
void ServerManager::SetNick(const std::string& nick) {
    instance().NickName = nick;
    EventManager::Invoke_Event<UEventType::EtcChanged>();
}

}  // namespace game
