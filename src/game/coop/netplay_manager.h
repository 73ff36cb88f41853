#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "game/coop/netplay_data.h"

namespace game {

class NetplayNetwork;

// The players of the co-op session on this device, by their number in the room, and what the pick phase
// and the battle ask of them. Entries stay when a player leaves.
class NetplayManager {
public:
    static std::map<int, NetplayNetwork*> GetDict();
    // The sum of the players' seeds, the same on both devices once both objects are there. Outside a
    // session, one seed of this device's for the battle.
    static int GetSeed();
    static std::vector<PickInfo> GetPickInfos();
    static std::vector<InGameTowers::TowerData> GetAllTowers();
    // Throws for a player who is not in the session.
    static NetplayPlayerInfo GetPlayerInfo(int playerId);
    // A player object has spawned: with both there the pick phase begins.
    static void Register(NetplayNetwork& player);
};

// The co-op battle's clock. The room's first player keeps it and the partner mirrors it; it announces each
// second after a five-second lead-in. Alone, this device keeps it.
class NetplayTimer : public Component {
public:
    static constexpr const char* kKind = "Timer";

    void OnBegin() override;
    void Tick() override;
    // A change of the kept clock, on either device.
    static void Announce(int timer);

private:
    float second = 1;  // until the next increment
    int timer = -5;
    Handle<Tracked> shared;
};

}  // namespace game
