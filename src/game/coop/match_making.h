#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/coop/netplay_data.h"
#include "game/foundation/prelude.h"

namespace services {
class CoopLink;
}

namespace game {

class MatchMaking;

// An object of one player's that the partner's device mirrors. Its owner writes its properties and both
// devices read them; every change is announced on both, the writer's too.
class NetObject : public Tracked {
public:
    NetObject(std::string kind, int owner, int id) : kind_(std::move(kind)), owner_(owner), id_(id) {}

    const std::string& kind() const { return kind_; }
    int owner() const { return owner_; }
    int id() const { return id_; }
    bool IsMine() const;
    const nlohmann::json& props() const { return props_; }
    std::string Text(const char* key) const;
    int Int(const char* key) const;

    // The owner's: written here, sent, and announced here at once.
    void Set(const nlohmann::json& properties);

    // A change from the partner, property by property: false refuses it, and it is dropped.
    virtual bool Accept(const std::string& key, const nlohmann::json& value);
    virtual void Changed(const std::string& key) {}
    // On both devices, once the object exists with its first properties.
    virtual void Spawned() {}

protected:
    // The first properties of an object of the local player's, before it is spawned.
    void Init(const nlohmann::json& properties) { props_.update(properties); }

private:
    friend class MatchMaking;
    void Apply(const nlohmann::json& properties, bool fromOwner);

    std::string kind_;
    int owner_;
    int id_;
    nlohmann::json props_ = nlohmann::json::object();
};

ENGINE_ENUM(MatchMode, Random, Create, Join);

struct StartGameResult {
    bool ok = false;
    // The reason's name, such as "CodeInUse", "NoRoom" or "Disconnected".
    std::string reason;
};

// The co-op session: the link to the server's rooms, the players in the room and the objects that they
// share. It outlives scenes, from the first matching to the return to the lobby, and the next matching
// starts a fresh one.
class MatchMaking : public Tracked {
public:
    using Connector = std::function<std::unique_ptr<services::CoopLink>()>;
    using Factory = std::function<std::unique_ptr<NetObject>(int owner, int id)>;

    // The running session, made when there is none.
    static MatchMaking& instance();
    // Null when no session runs.
    static MatchMaking* Current();
    // The local player's number in the room; 0 outside one.
    static int GetLocalPlayer();
    // True when the room holds more than one player.
    static bool IsMatching();
    // What a failure's reason tells the player: the server's limits each in words of its own.
    static std::string ReasonText(const std::string& reason);
    // Whether playing together can be offered at all: it needs a shared server.
    static bool IsAvailable();
    // Ends the session at the start of the next frame: it may be asked from inside its own callbacks.
    static void ShutDown();

    // By default the live link to the game's server, with the session's access token.
    static void SetConnector(Connector connector);
    // How the partner's objects of a kind are made on this device.
    static void RegisterKind(const std::string& kind, Factory factory);

    MatchMaking();
    ~MatchMaking() override;

    // `done` hears once whether the room was entered.
    void StartGame(MatchMode mode, const std::string& code, std::function<void(const StartGameResult&)> done);
    bool IsStarted() const { return localPlayer_ != 0; }
    bool IsSceneAuthority() const { return first_; }
    const std::vector<int>& Players() const { return players_; }
    double RoundTripMs() const;

    // The pick scene, then the battle: the first player loads them, the partner follows.
    void ToLoading();
    void ToPvP();

    // A new object of the local player's, spawned on both devices with these first properties.
    template <class T>
    T& Spawn(const nlohmann::json& properties = nlohmann::json::object()) {
        auto object = std::make_unique<T>(localPlayer_, nextObject_++);
        object->Init(properties);
        T& spawned = *object;
        Publish(std::move(object));
        return spawned;
    }
    void Despawn(NetObject& object);
    std::vector<NetObject*> ObjectsOf(const std::string& kind) const;

    // The one co-op message, sent to the partner and handled here at once.
    void SendRpc(RPCType kind, const std::string& json);

    // The co-op battle has ended: from then on a partner's result, pause or leaving changes nothing.
    void SetBattleEnded() { battleEnded_ = true; }
    bool IsBattleEnded() const { return battleEnded_; }

private:
    friend class NetObject;

    void Receive(const nlohmann::json& frame);
    void Closed(const std::string& reason);
    void Entered(const nlohmann::json& frame);
    void Finish(const StartGameResult& result);
    void Publish(std::unique_ptr<NetObject> object);
    void SpawnFromPartner(const nlohmann::json& frame);
    void SetFromPartner(const nlohmann::json& frame);
    void DespawnFromPartner(const nlohmann::json& frame);
    void ReceiveRpc(const nlohmann::json& frame);
    void SceneFromPartner(const nlohmann::json& frame);
    void PartnerLeft(int player);
    void LoadScene(const std::string& name);
    void Send(const nlohmann::json& frame);
    void Use(std::unique_ptr<services::CoopLink> link);
    void Step();
    void SpawnLocalPlayer();

    std::unique_ptr<services::CoopLink> link_;
    // Links that ended, until the next frame.
    std::vector<std::unique_ptr<services::CoopLink>> spent_;
    std::function<void(const StartGameResult&)> startDone_;
    // What the player asked the rooms for: asked again where the server sends the game.
    nlohmann::json intent_;
    // Why the server ended the link, when it said so before it did, and where it sent the game.
    std::string closedBecause_;
    std::string movedTo_;
    bool moved_ = false;
    int localPlayer_ = 0;
    bool first_ = false;
    bool leftLobby_ = false;
    bool battleEnded_ = false;
    std::vector<int> players_;
    int nextObject_ = 1;
    std::map<std::pair<int, int>, std::unique_ptr<NetObject>> objects_;
};

// Whatever the partner sends is checked before use; what does not fit is dropped and logged.
void DropFromPartner(std::string_view what, std::string_view why);

}  // namespace game
