/*
 * Runs one co-op session at a time over a link to the server: Send passes outgoing operations on
 * as JSON frames, and Receive hands each incoming frame to a handler by its op. StartGame opens
 * the link and asks for a room; the answering room frame gives the local player's number, reports
 * success and spawns the player's first object. Shared objects are kept under owner and id, and
 * changes from the partner must pass Accept while the owner's own do not. Sessions and links that
 * may still be inside a callback are parked until the next frame instead of being destroyed at
 * once.
 */
#include "game/coop/match_making.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/scene/time.h"
#include "engine/scene/timers.h"
#include "engine/scene/world.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/coop/loading_pvp.h"
#include "game/coop/netplay_manager.h"
#include "game/coop/netplay_network.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "services/coop/live_link.h"
#include "services/services.h"

namespace game {
namespace {

using nlohmann::json;

constexpr const char* kPickScene = "05.Loading_PvP";
constexpr const char* kBattleScene = "11.PvE";

// The one current session. A retired one may still be finishing a callback, so code that can
// outlive a shutdown compares this pointer with itself before it goes on.
std::unique_ptr<MatchMaking> running;
// Sessions that were shut down, perhaps from inside their own callbacks, last until the next frame.
std::vector<std::unique_ptr<MatchMaking>> retired;
// When set, it replaces the live link whatever address was asked for, and makes co-op available
// without a server.
MatchMaking::Connector connector;

std::map<std::string, MatchMaking::Factory>& Kinds() {
    static std::map<std::string, MatchMaking::Factory> kinds{
        {NetplayNetwork::kKind,
         [](int owner, int id) { return std::make_unique<NetplayNetwork>(owner, id); }},
    };
    return kinds;
}

// The game's server, or another server of the same database that holds the room: a "ws://" address.
std::unique_ptr<services::CoopLink> Connect(const std::string& elsewhere = "") {
    if (connector) {
        return connector();
    }
    services::Services& outside = services::Services::Get();
    const std::string url = elsewhere.empty() ? outside.ServerUrl() : "http://" + elsewhere.substr(5);
    return std::make_unique<services::LiveLink>(url, outside.backend.AccessToken());
}

// The frame's integer, or nothing when it has none in range.
std::optional<int> IntOf(const json& frame, const char* key) {
    const auto found = frame.find(key);
    // The range is tested in 64 bits before narrowing: 3000000000 gives nothing instead of a
    // wrapped number. 2.0 gives nothing either, as JSON keeps it as a float.
    if (found == frame.end() || !found->is_number_integer() || found->get<long long>() < INT32_MIN ||
        found->get<long long>() > INT32_MAX) {
        return std::nullopt;
    }
    return found->get<int>();
}

// The session's object that lasts a frame past its end, so that nothing of it runs after it.
Tracked& Janitor() {
    static Tracked janitor;
    return janitor;
}

}  // namespace

void DropFromPartner(std::string_view what, std::string_view why) {
    engine::Log::Warning("Dropped {} from the partner: {}", what, why);
}

// Judged against the running session, so while none runs no object is the player's own, even one
// that a retired session still holds.
bool NetObject::IsMine() const {
    const MatchMaking* session = MatchMaking::Current();
    return session != nullptr && session->localPlayer_ == owner_;
}

std::string NetObject::Text(const char* key) const {
    const auto found = props_.find(key);
    return found != props_.end() && found->is_string() ? found->get<std::string>() : "";
}

// A missing key, another type and a number out of range all read as 0, so a caller cannot tell
// them from a stored 0.
int NetObject::Int(const char* key) const {
    return IntOf(props_, key).value_or(0);
}

void NetObject::Set(const json& properties) {
    // Passing this test also proves that a session runs, which is why the pointer below is used
    // without a check.
    if (!IsMine()) {
        engine::Fail("only its owner changes a co-op object");
    }
    MatchMaking* session = MatchMaking::Current();
    // Sent before it is applied, so that whatever a Changed handler sends in turn reaches the link
    // after the change that caused it.
    session->Send({{"op", "set"}, {"obj", id_}, {"props", properties}});
    Apply(properties, true);
}

bool NetObject::Accept(const std::string&, const json&) {
    return true;
}

// Stores every accepted property before it announces the first, so a handler that reads several
// keys sees the whole update. From the partner, a refused property is dropped alone and the others
// still count.
void NetObject::Apply(const json& properties, bool fromOwner) {
    std::vector<std::string> changed;
    for (const auto& [key, value] : properties.items()) {
        if (!fromOwner && !Accept(key, value)) {
            DropFromPartner(fmt::format("a change of {}.{}", kind_, key), "it does not fit");
            continue;
        }
        props_[key] = value;
        changed.push_back(key);
    }
    // A handler may destroy this object, for instance by despawning it. The loop therefore walks a
    // local list and asks before each call whether the object is still there.
    const Lifetime alive = lifetime();
    for (const std::string& key : changed) {
        if (!alive.IsAlive()) {
            return;
        }
        Changed(key);
    }
}

MatchMaking& MatchMaking::instance() {
    if (!running) {
        running = std::make_unique<MatchMaking>();
    }
    return *running;
}

MatchMaking* MatchMaking::Current() {
    return running.get();
}

int MatchMaking::GetLocalPlayer() {
    return running ? running->localPlayer_ : 0;
}

bool MatchMaking::IsMatching() {
    return running && running->players_.size() > 1;
}

bool MatchMaking::IsAvailable() {
    return connector || services::Services::Get().UsesServer();
}

void MatchMaking::ShutDown() {
    if (!running) {
        return;
    }
    running->Send({{"op", "leave"}});
    // The move makes Current() null at once, so instance() can already make a new session, while
    // the old object stays valid for the callers still on the stack.
    retired.push_back(std::move(running));
    // Tied to the janitor and not to the session, because this callback is what destroys the
    // session.
    Timer::NextFrame(&Janitor(), [] { retired.clear(); });
}

void MatchMaking::SetConnector(Connector made) {
    connector = std::move(made);
}

void MatchMaking::RegisterKind(const std::string& kind, Factory factory) {
    // A second factory for a kind replaces the first. A kind must be registered before the
    // partner's spawn arrives, or SpawnFromPartner drops it.
    Kinds()[kind] = std::move(factory);
}

MatchMaking::MatchMaking() {
    World::FrameBegan().Add(this, [this] { Step(); });
}

MatchMaking::~MatchMaking() = default;

void MatchMaking::StartGame(MatchMode mode, const std::string& code,
                            std::function<void(const StartGameResult&)> done) {
    // Kept before anything is sent, so that an early answer finds it. While it is set, a request
    // is pending, and Closed reads it that way.
    startDone_ = std::move(done);
    if (!link_) {
        Use(Connect());
    }
    switch (mode) {
    case MatchMode::Random:
        intent_ = {{"op", "match"}};
        break;
    case MatchMode::Create:
        intent_ = {{"op", "create"}, {"code", code}};
        break;
    case MatchMode::Join:
        intent_ = {{"op", "join"}, {"code", code}};
        break;
    }
    Send(intent_);
}

void MatchMaking::Use(std::unique_ptr<services::CoopLink> link) {
    link_ = std::move(link);
    // Both callbacks are in place before the caller sends its first frame, so no answer is missed.
    link_->onFrame = [this](const json& frame) { Receive(frame); };
    link_->onClosed = [this](const std::string& reason) { Closed(reason); };
}

double MatchMaking::RoundTripMs() const {
    // Step takes a negative value as nothing to report.
    return link_ ? link_->RoundTripMs() : -1;
}

void MatchMaking::ToLoading() {
    if (!first_) {
        return;
    }
    Send({{"op", "scene"}, {"name", kPickScene}});
    LoadScene(kPickScene);
    if (LocalSaving::GetOption().vibe) {
        Device::Vibrate();
    }
}

void MatchMaking::ToPvP() {
    if (!first_) {
        return;
    }
    Send({{"op", "scene"}, {"name", kBattleScene}});
    LoadScene(kBattleScene);
}

void MatchMaking::Despawn(NetObject& object) {
    if (!object.IsMine()) {
        return;
    }
    Send({{"op", "despawn"}, {"obj", object.id()}});
    // Destroys the object, so the frame above reads its id first and the caller's reference must
    // not be used afterwards.
    objects_.erase({object.owner(), object.id()});
}

// Ordered by owner, then id, as the map is. The session keeps ownership: a pointer is good until
// its object is despawned or the session goes.
std::vector<NetObject*> MatchMaking::ObjectsOf(const std::string& kind) const {
    std::vector<NetObject*> found;
    for (const auto& [_, object] : objects_) {
        if (object->kind() == kind) {
            found.push_back(object.get());
        }
    }
    return found;
}

void MatchMaking::SendRpc(RPCType kind, const std::string& json) {
    // Tested before anything else, so an oversized message is handled on neither device.
    if (netplay::MessageSize(json) > netplay::kMessageBytes) {
        engine::Log::Warning("A co-op message of {} bytes is too large to send", netplay::MessageSize(json));
        return;
    }
    // A pick travels in its player's pick list: it is handled here and never sent.
    if (kind != RPCType::Pick && link_ && !link_->IsClosed() && IsMatching()) {
        Send({{"op", "rpc"}, {"kind", static_cast<int>(kind)}, {"json", json}});
    }
    // Runs with or without a partner, so a lone player's message still takes effect here.
    // ReceiveRpc passes true as the last argument.
    netplay::HandleRpc(kind, json, localPlayer_, false);
}

void MatchMaking::Receive(const json& frame) {
    // A frame without an op, or with an unknown one, matches no branch and is ignored.
    const std::string op = frame.value("op", "");
    if (op == "room") {
        Entered(frame);
    } else if (op == "refused") {
        Finish({false, frame.value("reason", "Refused")});
    } else if (op == "closed") {
        // Only noted here; Closed acts on it once the link has ended.
        closedBecause_ = frame.value("reason", "");
        // The partner waits in a room of another server of the same database, or the code's room is there.
        if (closedBecause_ == "Moved" && frame.contains("to") && frame["to"].is_string() &&
            frame["to"].get<std::string>().starts_with("ws://")) {
            movedTo_ = frame["to"].get<std::string>();
        }
    } else if (op == "joined") {
        if (const auto player = IntOf(frame, "player"); player && *player != localPlayer_) {
            // A repeated number is not listed twice, since IsMatching goes by the length of the
            // list.
            if (std::ranges::find(players_, *player) == players_.end()) {
                players_.push_back(*player);
            }
            EventManager::Invoke_Event<UEventType::OnPlayerJoin>(*player);
        }
    } else if (op == "left") {
        if (const auto player = IntOf(frame, "player")) {
            PartnerLeft(*player);
        }
    } else if (op == "spawn") {
        SpawnFromPartner(frame);
    } else if (op == "set") {
        SetFromPartner(frame);
    } else if (op == "despawn") {
        DespawnFromPartner(frame);
    } else if (op == "rpc") {
        ReceiveRpc(frame);
    } else if (op == "scene") {
        SceneFromPartner(frame);
    }
}

// Ends in one of three ways: it follows the room to another server, it fails the pending request,
// or it tells the player and treats everyone else in the room as gone.
void MatchMaking::Closed(const std::string& reason) {
    engine::Log::Info("The co-op link ended: {}", reason);
    // Sent to the server that holds the room, the game goes there once and asks again; a second move fails.
    // A player who waits alone in a room is sent on too, when two asked at once on two servers and the room
    // of the other is older: this room is forgotten, with the player's own objects in it.
    const bool waitingAlone = IsStarted() && players_.size() <= 1 && !leftLobby_;
    if ((startDone_ || waitingAlone) && !movedTo_.empty() && !moved_) {
        moved_ = true;
        closedBecause_.clear();
        const std::string to = std::exchange(movedTo_, "");
        engine::Log::Info("The co-op room is on another server, at {}", to);
        // The old room's state goes, but startDone_ stays, so the same caller hears the outcome
        // from the new server. With the number back at 0, IsStarted() is false until the next room
        // frame.
        objects_.clear();
        players_.clear();
        localPlayer_ = 0;
        first_ = false;
        // This runs inside the old link's own callback, so that link goes only at the next frame.
        spent_.push_back(std::move(link_));
        Timer::NextFrame(this, [this] { spent_.clear(); });
        Use(Connect(to));
        Send(intent_);
        return;
    }
    if (startDone_) {
        Finish({false, closedBecause_.empty() ? "Disconnected" : closedBecause_});
        return;
    }
    ToastManager::SetText(closedBecause_ == "TooManyLinks" ? ReasonText(closedBecause_)
                                                           : Lan::Get("Str_CoopDisconnected"));
    // Walks a copy, because PartnerLeft erases from players_.
    for (const int player : std::vector<int>(players_)) {
        if (player != localPlayer_) {
            PartnerLeft(player);
        }
    }
}

void MatchMaking::Entered(const json& frame) {
    const auto player = IntOf(frame, "player");
    // Numbers start at 1, as 0 means outside a room.
    if (!player || *player <= 0) {
        Finish({false, "Refused"});
        return;
    }
    // Set before Finish and the spawn: the callback may ask for it, and Spawn makes it the owner
    // of the new object.
    localPlayer_ = *player;
    first_ = frame.value("first", false);
    players_.clear();
    for (const json& other : frame.value("players", json::array())) {
        if (other.is_number_integer()) {
            players_.push_back(other.get<int>());
        }
    }
    const Lifetime alive = lifetime();
    Finish({true, ""});
    // The callback may have shut the session down. The lifetime notices a destroyed session, and
    // the comparison one that is retired but still exists.
    if (!alive.IsAlive() || running.get() != this) {
        return;
    }
    EventManager::Invoke_Event<UEventType::OnPlayerJoin>(localPlayer_);
    SpawnLocalPlayer();
}

void MatchMaking::SpawnLocalPlayer() {
    Spawn<NetplayNetwork>();
}

std::string MatchMaking::ReasonText(const std::string& reason) {
    if (reason == "NoRoom") {
        return Lan::Get("Str_NoRoom");
    }
    if (reason == "TooManyLinks") {
        return Lan::Get("Str_CoopTooManyLinks");
    }
    if (reason == "TooManyJoins") {
        return Lan::Get("Str_CoopTooManyJoins");
    }
    return Lan::Format("Str_CoopFailed", reason);
}

void MatchMaking::Finish(const StartGameResult& result) {
    // Emptied before the call, so the callback is heard once and may itself call StartGame without
    // its new callback being wiped. With nothing pending, this does nothing.
    if (auto done = std::exchange(startDone_, nullptr)) {
        done(result);
    }
}

void MatchMaking::Publish(std::unique_ptr<NetObject> object) {
    NetObject& published = *object;
    objects_[{published.owner(), published.id()}] = std::move(object);
    Send(
        {{"op", "spawn"}, {"obj", published.id()}, {"kind", published.kind()}, {"props", published.props()}});
    // Last, so that a Set inside Spawned finds the object stored, and its frame follows the spawn
    // frame to the partner.
    published.Spawned();
}

void MatchMaking::SpawnFromPartner(const json& frame) {
    const auto owner = IntOf(frame, "from");
    const auto id = IntOf(frame, "obj");
    const std::string kind = frame.value("kind", "");
    const auto factory = Kinds().find(kind);
    if (!owner || !id || *owner == localPlayer_ || factory == Kinds().end()) {
        DropFromPartner("a spawn", "of no known kind, or not the partner's");
        return;
    }
    if (objects_.contains({*owner, *id})) {
        DropFromPartner("a spawn", "of an object that exists");
        return;
    }
    std::unique_ptr<NetObject> object = factory->second(*owner, *id);
    const json properties = frame.value("props", json::object());
    for (const auto& [key, value] : properties.items()) {
        // Stricter than Apply: one property that does not fit refuses the whole object, which is
        // stored only after this loop.
        if (!object->Accept(key, value)) {
            DropFromPartner(fmt::format("a {}", kind), fmt::format("its {} does not fit", key));
            return;
        }
        object->props_[key] = value;
    }
    NetObject& spawned = *object;
    objects_[{*owner, *id}] = std::move(object);
    spawned.Spawned();
}

void MatchMaking::SetFromPartner(const json& frame) {
    const auto owner = IntOf(frame, "from");
    const auto id = IntOf(frame, "obj");
    // A missing owner or id gives end() too, and the test below checks that first, so the owner is
    // read only when there is one.
    const auto found = owner && id ? objects_.find({*owner, *id}) : objects_.end();
    if (found == objects_.end() || *owner == localPlayer_ || !frame.contains("props") ||
        !frame["props"].is_object()) {
        DropFromPartner("a change", "of no object of the partner's");
        return;
    }
    found->second->Apply(frame["props"], false);
}

void MatchMaking::DespawnFromPartner(const json& frame) {
    const auto owner = IntOf(frame, "from");
    const auto id = IntOf(frame, "obj");
    if (!owner || !id || *owner == localPlayer_) {
        return;
    }
    // Erasing an object that is not there does nothing, so a repeated despawn is harmless.
    objects_.erase({*owner, *id});
}

void MatchMaking::ReceiveRpc(const json& frame) {
    const auto sender = IntOf(frame, "from");
    const auto kind = IntOf(frame, "kind");
    const auto text = frame.find("json");
    if (!sender || !kind || text == frame.end() || !text->is_string()) {
        DropFromPartner("a message", "malformed");
        return;
    }
    // The sender is whom the server says it is.
    if (*sender == localPlayer_) {
        DropFromPartner("a message", "that claims to be this player's");
        return;
    }
    netplay::HandleRpc(static_cast<RPCType>(*kind), text->get<std::string>(), *sender, true);
}

void MatchMaking::SceneFromPartner(const json& frame) {
    const std::string name = frame.value("name", "");
    if (name == kPickScene || name == kBattleScene) {
        LoadScene(name);
    }
}

void MatchMaking::PartnerLeft(int player) {
    // Erased before the event, so listeners already see the shorter list; in a room of two,
    // IsMatching() is then false.
    std::erase(players_, player);
    EventManager::Invoke_Event<UEventType::OnPlayerLeft>(player);
    netplay::PartnerLeft();
}

void MatchMaking::LoadScene(const std::string& name) {
    // Lets Step tell a return to the lobby from the wait there before the first scene, and keeps
    // Closed from moving a player who has gone on.
    leftLobby_ = true;
    // Both devices build the battle's loadout from the same picks, whichever of them counted down first.
    if (name == kBattleScene) {
        const std::vector<PickInfo> picks = NetplayManager::GetPickInfos();
        // Needs two lists of five picks each; with five and four, the scene stays as it is.
        if (picks.size() != 2 || !std::ranges::all_of(picks, &PickInfo::IsEnd)) {
            engine::Log::Warning("The co-op battle was asked for before both players had picked");
            return;
        }
        GameManager::SetOutGameData(Loading_PvP::SettingInGame());
    }
    // The battle's name in the frames is only a signal between the devices; the scene loaded is
    // the one GameManager names.
    SceneManager::Change_Scene_Sync(name == kBattleScene ? GameManager::SceneName : name);
}

void MatchMaking::Send(const json& frame) {
    // Without a link the frame is dropped silently, so callers such as ShutDown need no check.
    if (link_) {
        link_->Send(frame);
    }
}

// Returning to the lobby from the pick phase or the battle ends the session.
void MatchMaking::Step() {
    // ShutDown acts on the running session, so without the last test a retired one could end its
    // successor.
    if (leftLobby_ && SceneManager::sceneType() == SceneType::Lobby && running.get() == this) {
        ShutDown();
        return;
    }
    static double lastPing = 0;
    // At most one event a second: after one at 10.0, a frame at 10.5 raises none and one at 11.0
    // does.
    if (link_ && link_->RoundTripMs() >= 0 && Time::Now(Clock::Unscaled) - lastPing >= 1) {
        lastPing = Time::Now(Clock::Unscaled);
        EventManager::Invoke_Event<UEventType::Ping>(link_->RoundTripMs());
    }
}

}  // namespace game
