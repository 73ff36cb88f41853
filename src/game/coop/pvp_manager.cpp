#include "game/coop/pvp_manager.h"

#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/timers.h"
#include "game/battle/control/coop_partner.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/maps/shared_seed.h"
#include "game/battle/monsters/monster.h"
#include "game/coop/netplay_data.h"
#include "game/coop/netplay_manager.h"
#include "game/coop/netplay_network.h"
#include "game/foundation/event_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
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

// The player of the session who is not on this device, as the result posts them beside the player.
std::optional<RankData::Multi> Partner() {
    std::optional<RankData::Multi> partner;
    for (const auto& [_, player] : NetplayManager::GetDict()) {
        if (!player->IsMine()) {
            const NetplayPlayerInfo info = player->GetInfo();
            partner = RankData::Multi{info.n, static_cast<SystemLanguage>(info.l)};
        }
    }
    return partner;
}

MatchMaking* Session() {
    MatchMaking* session = MatchMaking::Current();
    return session != nullptr && session->IsStarted() ? session : nullptr;
}

void Send(RPCType kind, const std::string& json) {
    if (MatchMaking* session = Session()) {
        session->SendRpc(kind, json);
    }
}

// A figure's places go out ten times a second, not every frame.
constexpr float kPlacesEvery = 0.1f;
constexpr Vec2 kAboveFinger{0, 2};

float Facing(const Node& unit) {
    const Node* image = unit.Find("trImage");
    return image != nullptr && image->localScale().x < 0 ? -1.0f : 1.0f;
}

}  // namespace

REGISTER_COMPONENT(PvPManager);

bool PvPManager::IsMultiMode() {
    return GameManager::MapType() == MapType::Multi_1;
}

void PvPManager::OnCreate() {
    // Both fields are laid out from the seed that the two players share.
    SharedSeed::SetSource([] { return NetplayManager::GetSeed(); });
    CoopPartner::SetSource(Partner);
    EventManager::Add_Event<UEventType::GameStateChanged>(this, &PvPManager::GameStateChanged);
    EventManager::Add_Event<UEventType::PlayerBuildTower>(this, &PvPManager::PlayerBuildTower);
    EventManager::Add_Event<UEventType::LvUpTower>(this, &PvPManager::LvUpTower);
    EventManager::Add_Event<UEventType::Break>(this, &PvPManager::Break);
    // The partner's field has the same tiles, and they are blessed there too.
    EventManager::Add_Event<UEventType::TileBlessed>(
        this, [](int tile) { Send(RPCType::Ef_TileUp, ToJson(RpcTileUp{tile})); });
    EventManager::Add_Event<UEventType::OnTowerPreview>(this, &PvPManager::OnTowerPreview);
    EventManager::Add_Event<UEventType::InstantiateMon>(this, &PvPManager::InstantiateMon);
    EventManager::Add_Event<UEventType::DestroyMon>(this, &PvPManager::DestroyMon);
    netplay::SetFigureParent(node());
}

// A frame later, once the battle's hero stands.
void PvPManager::OnBegin() {
    Timer::NextFrame(this, [this] {
        MatchMaking* session = Session();
        if (session == nullptr) {
            return;
        }
        const OutGameData& loadout = GameManager::_outGameData();
        heroPreview = &session->Spawn<NetplayHeroPreview>(
            {{"t", ToJson(NetplayPlayerInfo::Hero{loadout._hero.t, 0, loadout._skin})}});
    });
    // The partner's figures that came before this scene.
    if (MatchMaking* session = Session()) {
        for (const char* kind :
             {NetplayHeroPreview::kKind, NetplayMonPreview::kKind, NetplayTowerPreview::kKind}) {
            for (NetObject* object : session->ObjectsOf(kind)) {
                if (!object->IsMine()) {
                    object->Spawned();
                }
            }
        }
    }
}

// A scene change empties the bus, but the session's objects outlive the battle: they stop listening here.
void PvPManager::OnRemove() {
    SharedSeed::SetSource(nullptr);
    CoopPartner::SetSource(nullptr);
    EventManager::Remove_Event<UEventType::TileBlessed>(this);
    EventManager::Remove_Event<UEventType::GameStateChanged>(this);
    EventManager::Remove_Event<UEventType::PlayerBuildTower>(this);
    EventManager::Remove_Event<UEventType::LvUpTower>(this);
    EventManager::Remove_Event<UEventType::Break>(this);
    EventManager::Remove_Event<UEventType::OnTowerPreview>(this);
    EventManager::Remove_Event<UEventType::InstantiateMon>(this);
    EventManager::Remove_Event<UEventType::DestroyMon>(this);
    netplay::SetFigureParent(nullptr);
    // The figures of this battle go with it.
    if (MatchMaking* session = Session()) {
        for (const char* kind :
             {NetplayHeroPreview::kKind, NetplayMonPreview::kKind, NetplayTowerPreview::kKind}) {
            for (NetObject* object : session->ObjectsOf(kind)) {
                session->Despawn(*object);
            }
        }
    }
}

void PvPManager::Tick() {
    if (dragged && dragged->_isDragging) {
        const Camera* camera = Camera::Main();
        if (Input::PointerHeld() && camera != nullptr) {
            towerTarget = camera->ScreenToWorld(Input::pointerPosition()) + kAboveFinger;
        } else if (!towerPreview) {
            towerTarget = dragged->GetPos() + kAboveFinger;
        }
        // A tower waits off the field until the finger takes it: its figure goes out only once it is on it.
        MatchMaking* session = Session();
        if (!towerPreview && session != nullptr && netplay::IsOnField(towerTarget)) {
            towerPreview = &session->Spawn<NetplayTowerPreview>(
                {{"t", static_cast<int>(dragged->unitType)}, {"x", towerTarget.x}, {"y", towerTarget.y}});
        }
    }
    untilPlaces -= Time::Delta(Clock::Unscaled);
    if (untilPlaces > 0) {
        return;
    }
    untilPlaces = kPlacesEvery;
    SendPlaces();
}

void PvPManager::SendPlaces() {
    if (heroPreview) {
        if (const Hero* hero = HeroManager::GetHero()) {
            heroPreview->MoveTo(hero->GetPos(), -Facing(*hero->node()));
        }
    }
    if (towerPreview) {
        towerPreview->MoveTo(towerTarget);
    }
    for (auto& [_, entry] : _dictMonPreview) {
        auto& [monster, preview] = entry;
        if (monster && preview) {
            preview->MoveTo(monster->GetPos());
        }
    }
}

void PvPManager::OnTowerPreview(Tower& tower, bool shown) {
    MatchMaking* session = Session();
    if (session == nullptr) {
        return;
    }
    // A tower that is placed by code hangs for no frame at all: only a drag that lasts is shown.
    if (shown) {
        dragged = &tower;
        return;
    }
    dragged = nullptr;
    if (towerPreview) {
        session->Despawn(*towerPreview);
        towerPreview = nullptr;
    }
}

void PvPManager::InstantiateMon(Monster& monster) {
    MatchMaking* session = Session();
    if (session == nullptr || _dictMonPreview.contains(&monster)) {
        return;
    }
    // Off the partner's field until its first place is sent.
    NetplayMonPreview& preview =
        session->Spawn<NetplayMonPreview>({{"t", static_cast<int>(monster.unitType)}});
    _dictMonPreview[&monster] = {&monster, &preview};
}

void PvPManager::DestroyMon(Monster& monster) {
    const auto found = _dictMonPreview.find(&monster);
    if (found == _dictMonPreview.end()) {
        return;
    }
    if (MatchMaking* session = Session(); session != nullptr && found->second.second) {
        session->Despawn(*found->second.second);
    }
    _dictMonPreview.erase(found);
}

// Only a defeat of this player's ends the partner's battle too; the partner's own end is not sent back.
void PvPManager::GameStateChanged(GameState state, GameStateDetail detail) {
    MatchMaking* session = MatchMaking::Current();
    if (state != GameState::End || session == nullptr || session->IsBattleEnded()) {
        return;
    }
    session->SetBattleEnded();
    if (IsOwnDefeat(detail.result)) {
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
