/*
 * Answers questions about the players of a co-op session and keeps the battle's clock.
 * NetplayManager stores no players: its map is rebuilt from the session's objects on each call,
 * and picks, towers and cards are read out of them. NetplayTimer counts on one device; in a
 * started session it writes each step to a SharedClock, whose Changed announces it, and alone it
 * announces the step itself. The solo seed is kept between calls until the next NetplayTimer
 * begins.
 */
#include "game/coop/netplay_manager.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "game/battle/control/game_manager.h"
#include "game/coop/netplay_network.h"
#include "game/foundation/event_manager.h"

namespace game {
namespace {

constexpr int kSeedLimit = 1000000;
constexpr int kLeadIn = -5;
// No co-op battle lasts a day.
constexpr long long kLongestClock = 24LL * 3600;

// The kept clock, as the partner mirrors it.
class SharedClock : public NetObject {
public:
    SharedClock(int owner, int id) : NetObject(NetplayTimer::kKind, owner, id) {}

    bool Accept(const std::string& key, const nlohmann::json& value) override {
        // The type test comes first, so the number is read only from an integer; -5 to 86399
        // passes.
        return key == "timer" && value.is_number_integer() && value.get<long long>() >= kLeadIn &&
               value.get<long long>() < kLongestClock;
    }
    void Changed(const std::string&) override { NetplayTimer::Announce(Int("timer")); }
    void Spawned() override {
        if (!IsMine()) {
            NetplayTimer::Announce(Int("timer"));
        }
    }
};

const bool registered = [] {
    MatchMaking::RegisterKind(NetplayTimer::kKind,
                              [](int owner, int id) { return std::make_unique<SharedClock>(owner, id); });
    return true;
}();

std::optional<int> soloSeed;

}  // namespace

REGISTER_COMPONENT(NetplayTimer);

std::map<int, NetplayNetwork*> NetplayManager::GetDict() {
    std::map<int, NetplayNetwork*> players;
    if (const MatchMaking* session = MatchMaking::Current()) {
        for (NetObject* object : session->ObjectsOf(NetplayNetwork::kKind)) {
            // Keyed by owner, so that loops over the map follow the players' numbers, whatever
            // order the session lists its objects in.
            players[object->owner()] = static_cast<NetplayNetwork*>(object);
        }
    }
    return players;
}

int NetplayManager::GetSeed() {
    const auto players = GetDict();
    if (players.empty()) {
        if (!soloSeed) {
            soloSeed = Random::Shared().Range(0, kSeedLimit);
        }
        return *soloSeed;
    }
    int seed = 0;
    // The order of adding does not matter: shares of 300 and -120 give 180 on both devices. With
    // one object there, the sum is that share alone.
    for (const auto& [_, player] : players) {
        seed += player->seed();
    }
    return seed;
}

std::vector<PickInfo> NetplayManager::GetPickInfos() {
    std::vector<PickInfo> picks;
    for (const auto& [_, player] : GetDict()) {
        picks.push_back(player->GetPickInfo());
    }
    return picks;
}

std::vector<InGameTowers::TowerData> NetplayManager::GetAllTowers() {
    std::vector<InGameTowers::TowerData> towers;
    for (const auto& [_, player] : GetDict()) {
        // Copied out first, so that both iterators below belong to one vector; GetTowers parses a
        // new list at each call.
        const std::vector<InGameTowers::TowerData> own = player->GetTowers().t;
        towers.insert(towers.end(), own.begin(), own.end());
    }
    return towers;
}

NetplayPlayerInfo NetplayManager::GetPlayerInfo(int playerId) {
    const auto players = GetDict();
    const auto found = players.find(playerId);
    if (found == players.end()) {
        throw std::out_of_range("that player is not in the session");
    }
    return found->second->GetInfo();
}

void NetplayManager::Register(NetplayNetwork& player) {
    EventManager::Invoke_Event<UEventType::NetplayDataSpawned>(player);
    if (GetDict().size() == 2) {
        MatchMaking::instance().ToLoading();
    }
}

void NetplayTimer::OnBegin() {
    soloSeed.reset();
    MatchMaking* session = MatchMaking::Current();
    if (session != nullptr && session->IsStarted() && session->IsSceneAuthority()) {
        shared = &session->Spawn<SharedClock>({{"timer", timer}});
    }
}

void NetplayTimer::Tick() {
    const MatchMaking* session = MatchMaking::Current();
    // False in a started session where this device holds no clock: the partner must not count too.
    const bool kept = session == nullptr || !session->IsStarted() || shared;
    if (!GameManager::_gameStart || !kept) {
        return;
    }
    second -= Time::Delta();
    if (second > 0) {
        return;
    }
    second = 1;
    // Five steps lead from -5 to 0, the first value that Announce lets through.
    ++timer;
    if (auto* clock = static_cast<SharedClock*>(shared.Get())) {
        clock->Set({{"timer", timer}});
    } else {
        Announce(timer);
    }
}

void NetplayTimer::Announce(int timer) {
    if (timer >= 0) {
        EventManager::Invoke_Event<UEventType::NetplayTimer>(timer);
    }
}

}  // namespace game
