#include "game/coop/pvp_manager.h"

#include "game/battle/control/game_manager.h"
#include "game/coop/netplay_manager.h"
#include "game/coop/netplay_network.h"
#include "game/foundation/event_manager.h"
#include "game/player/fields.h"
#include "game/towers/tower.h"

namespace game {
namespace {

NetplayNetwork* Mine() {
    for (const auto& [_, player] : NetplayManager::GetDict()) {
        if (player->IsMine()) {
            return player;
        }
    }
    return nullptr;
}

void Send(RPCType kind, const std::string& json) {
    if (MatchMaking* session = MatchMaking::Current(); session != nullptr && session->IsStarted()) {
        session->SendRpc(kind, json);
    }
}

}  // namespace

REGISTER_COMPONENT(PvPManager);

bool PvPManager::IsMultiMode() {
    return GameManager::MapType() == MapType::Multi_1;
}

void PvPManager::OnCreate() {
    EventManager::Add_Event<UEventType::GameStateChanged>(this, &PvPManager::GameStateChanged);
    EventManager::Add_Event<UEventType::PlayerBuildTower>(this, &PvPManager::PlayerBuildTower);
    EventManager::Add_Event<UEventType::LvUpTower>(this, &PvPManager::LvUpTower);
    EventManager::Add_Event<UEventType::Break>(this, &PvPManager::Break);
}

// A scene change empties the bus, but the session's objects outlive the battle: they stop listening here.
void PvPManager::OnRemove() {
    EventManager::Remove_Event<UEventType::GameStateChanged>(this);
    EventManager::Remove_Event<UEventType::PlayerBuildTower>(this);
    EventManager::Remove_Event<UEventType::LvUpTower>(this);
    EventManager::Remove_Event<UEventType::Break>(this);
}

// Only a defeat of this player's ends the partner's battle too; the partner's own end is not sent back.
void PvPManager::GameStateChanged(GameState state, GameStateDetail detail) {
    MatchMaking* session = MatchMaking::Current();
    if (state != GameState::End || session == nullptr || session->IsBattleEnded()) {
        return;
    }
    session->SetBattleEnded();
    if (detail.result == EndResult::Defeat) {
        Send(RPCType::GameResult, "");
    }
}

void PvPManager::PlayerBuildTower(Tower& tower) {
    if (NetplayNetwork* mine = Mine()) {
        const Vec2 place = tower.GetPos();
        mine->BuildTower(tower.unitType, place.x, place.y, tower.lv);
    }
}

void PvPManager::LvUpTower(Tower& tower) {
    const Vec2 place = tower.GetPos();
    Send(RPCType::LvUpTower, ToJson(RpcLvUp{tower.unitType, place.x, place.y, tower.lv}));
}

void PvPManager::Break(float x, float y) {
    Send(RPCType::RemoveTower, ToJson(RpcRemove{x, y}));
}

void PvPManager::OnPause(bool paused) {
    const MatchMaking* session = MatchMaking::Current();
    if (session != nullptr && !session->IsBattleEnded()) {
        Send(RPCType::OnApplicationPause, ToJson(RpcOnApplicationPause{paused}));
    }
}

}  // namespace game
