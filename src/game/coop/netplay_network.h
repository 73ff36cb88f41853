#pragma once

#include <string>

#include "game/coop/match_making.h"

namespace game {

// A player's object in the co-op session: their share of the seed, their card, their picks and the towers
// they built. Each device spawns its own player's and mirrors the partner's.
class NetplayNetwork : public NetObject {
public:
    static constexpr const char* kKind = "Player";

    NetplayNetwork(int owner, int id);

    int seed() const { return Int("seed"); }
    // An empty list of this player's before the first pick.
    PickInfo GetPickInfo() const;
    NetplayPlayerInfo GetInfo() const;
    InGameTowers GetTowers() const;

    // The local player's card, drawn from what they own.
    static NetplayPlayerInfo GetMyInfo();
    // The local player's share of the session's seed.
    static int NewSeed();

    // The owner's edits of its tower list, each written back whole.
    void BuildTower(UnitType t, float x, float y, int l);
    void LvUpTower(UnitType t, float x, float y, int l);
    void RemoveTower(float x, float y);
    // The owner's: the pick of the round that is due.
    void AppendPick(const RpcPick& pick);

    bool Accept(const std::string& key, const nlohmann::json& value) override;
    void Changed(const std::string& key) override;
    void Spawned() override;

private:
    void WriteTowers(const InGameTowers& towers);
};

namespace netplay {

// Handles the co-op message on this device, whether it was sent here or came from the partner.
void HandleRpc(RPCType kind, const std::string& json, int sender, bool fromPartner);
// Brings the field in line with both players' tower lists; nothing outside the battle.
void MirrorTowers();
// The partner has gone: in a running co-op battle, the end as a defeat, once.
void PartnerLeft();

}  // namespace netplay

}  // namespace game
