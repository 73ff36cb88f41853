/*
 * Holds one player's state as named properties of a session object and acts on the co-op messages.
 * An edit by the owner reads a JSON property, changes the copy and writes it back whole; Accept
 * checks what comes from the partner, and Changed passes it on to the game. HandleRpc takes
 * messages from either device, and a level-up or a removal edits just the local player's list. A
 * changed tower list leads to MirrorTowers, which merges both lists and builds, levels or destroys
 * towers until the field agrees. Code that touches the field or ends the battle tests the scene
 * first.
 */
#include "game/coop/netplay_network.h"

#include "engine/core/log.h"
#include "engine/scene/time.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/ef_type.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/grid/tile_walk.h"
#include "game/battle/objects/obstruction.h"
#include "game/catalogue/tower_helper.h"
#include "game/catalogue/unit_helper.h"
#include "game/coop/coop_popups.h"
#include "game/coop/netplay_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/player/fields.h"
#include "game/player/hero_data.h"
#include "game/player/hero_roster.h"
#include "game/player/inventory.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/player/tower_deck.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

using nlohmann::json;

constexpr std::size_t kPickBytes = 512;
constexpr std::size_t kInfoBytes = 1024;
// Checked on both sides: WriteTowers does not send a longer text, and Accept refuses one. Exactly
// 4096 bytes still pass.
constexpr std::size_t kTowerBytes = 4096;

// Turns a failed parse into an empty result, so that malformed text from the partner becomes a
// refusal instead of an exception in the message handling.
template <class T>
std::optional<T> Parse(const std::string& text) {
    try {
        return FromJson<T>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The level is left out on purpose of the match: callers look a tower up by type and place to
// change or compare its level.
bool Matches(const InGameTowers::TowerData& record, UnitType type, float x, float y) {
    return record.t == type && netplay::SamePlace(record.x, x) && netplay::SamePlace(record.y, y);
}

// Null without a session and before the local player's object is there, so callers test it.
NetplayNetwork* Mine() {
    for (const auto& [player, object] : NetplayManager::GetDict()) {
        if (object->IsMine()) {
            return object;
        }
    }
    return nullptr;
}

bool InBattle() {
    return SceneManager::sceneType() == SceneType::InGame;
}

// No session counts as over, which keeps the handlers that ask from ending a battle or showing a
// popup when there is nobody to play with.
bool BattleOver() {
    const MatchMaking* session = MatchMaking::Current();
    return session == nullptr || session->IsBattleEnded();
}

}  // namespace

NetplayNetwork::NetplayNetwork(int owner, int id) : NetObject(kKind, owner, id) {
    // Only the local player's object is filled here; the partner's gets its values from its owner.
    // "pick" stays unset, which GetPickInfo reads as an empty list. The card is drawn once and
    // stored, so later calls of GetInfo show the same choices.
    if (owner == MatchMaking::GetLocalPlayer()) {
        Init({{"tower", ToJson(InGameTowers{})}, {"seed", NewSeed()}, {"Info", ToJson(GetMyInfo())}});
    }
}

PickInfo NetplayNetwork::GetPickInfo() const {
    const std::string text = Text("pick");
    if (text.empty()) {
        // The owner's number must be there even with no picks: HandleRpc compares it with the
        // sender before the first pick is added.
        return PickInfo{owner(), {}};
    }
    return FromJson<PickInfo>(text);
}

NetplayPlayerInfo NetplayNetwork::GetInfo() const {
    return FromJson<NetplayPlayerInfo>(Text("Info"));
}

InGameTowers NetplayNetwork::GetTowers() const {
    const std::string text = Text("tower");
    return text.empty() ? InGameTowers{} : FromJson<InGameTowers>(text);
}

NetplayPlayerInfo NetplayNetwork::GetMyInfo() {
    NetplayPlayerInfo info;
    info.id = MatchMaking::GetLocalPlayer();
    info.n = ServerManager::GetNickName();
    info.l = static_cast<int>(ServerManager::Get().lan);
    info.a = HeroData::info().GetAccountLv();
    for (const HeroData::Hero& hero : HeroRoster::PickRandHero(PickInfo::kChoices)) {
        info.h.push_back({hero.t, hero.lv, LocalSaving::GetInventory().GetEquippedSkin(hero.t)});
    }
    // Both rounds land in the one list, so each tower carries the round it was drawn for.
    for (const PickPhase round : {PickPhase::Tower_1, PickPhase::Tower_2}) {
        for (const TowerData::Tower& tower :
             TowerDeck::PickRandTower(PickInfo::kChoices, UnitType::Tower_20)) {
            info.t.push_back({tower.t, tower.lv, round});
        }
    }
    for (const ItemData::Item& item : ItemRules::PickRandItem(PickInfo::kChoices, ItemSort::MainWeapon)) {
        info.i.push_back(item.t);
    }
    for (const ItemData::Item& item : ItemRules::PickRandItem(PickInfo::kChoices, ItemSort::SubWeapon)) {
        info.i2.push_back(item.t);
    }
    return info;
}

// The ticks (tenths of a microsecond) of the game's clock cut to 32 bits and halved, so that the sum of two
// never overflows. The game's clock is the device's in play and the driver's own when it plays by script, so
// that a scripted co-op battle lays out the same field every time.
int NetplayNetwork::NewSeed() {
    constexpr std::int64_t kTicksInAMillisecond = 10'000;
    const std::int64_t ticks = Time::WallMilliseconds() * kTicksInAMillisecond;
    // The cut may turn the number negative: 300,000 ms are 3,000,000,000 ticks, which become
    // -1,294,967,296 here and -647,483,648 after the halving.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks));
    // The remainder leaves at most 2,147,483,646 either way, so the result stays within
    // 1,073,741,823 of zero. Accept holds the partner's seed to the same bound; change the two
    // together.
    return (low % 2147483647) / 2;
}

void NetplayNetwork::BuildTower(UnitType t, float x, float y, int l) {
    InGameTowers towers = GetTowers();
    const auto found =
        std::ranges::find_if(towers.t, [&](const auto& record) { return Matches(record, t, x, y); });
    // A second report of the same tower updates its record, so that the list never gains a
    // duplicate from here.
    if (found != towers.t.end()) {
        found->l = l;
    } else {
        towers.t.push_back({t, x, y, l, 0});
    }
    WriteTowers(towers);
}

void NetplayNetwork::LvUpTower(UnitType t, float x, float y, int l) {
    InGameTowers towers = GetTowers();
    const auto found =
        std::ranges::find_if(towers.t, [&](const auto& record) { return Matches(record, t, x, y); });
    // A tower that is not in this player's list changes nothing. That is the normal case when the
    // partner's tower was levelled, since the message is handled on both devices and each edits
    // its own list.
    if (found != towers.t.end()) {
        found->l = l;
        WriteTowers(towers);
    }
}

void NetplayNetwork::RemoveTower(float x, float y) {
    InGameTowers towers = GetTowers();
    // A removal carries a place and no type, so the place alone decides.
    const auto found = std::ranges::find_if(towers.t, [&](const auto& record) {
        return netplay::SamePlace(record.x, x) && netplay::SamePlace(record.y, y);
    });
    if (found != towers.t.end()) {
        towers.t.erase(found);
    } else if (InBattle()) {
        // With no tower of this player's at the place, the removal may mean an obstruction. The
        // field exists only in battle, hence the test above.
        if (Obstruction* obstruction = TileManager::RayCastObstruction({x, y})) {
            obstruction->Break();
        }
    }
    WriteTowers(towers);
}

void NetplayNetwork::AppendPick(const RpcPick& pick) {
    PickInfo picks = GetPickInfo();
    // The number of picks made is the round that is due: with two in the list, only a phase of
    // value 2 is taken. A repeated message for a finished round therefore adds nothing. The index
    // runs from 0 to kChoices - 1.
    if (picks.IsEnd() || pick.phase != static_cast<PickPhase>(picks.l.size()) || pick.idx < 0 ||
        pick.idx >= PickInfo::kChoices) {
        engine::Log::Warning("A pick out of turn is left out");
        return;
    }
    picks.l.push_back({pick.phase, MatchMaking::GetLocalPlayer(), pick.idx});
    Set({{"pick", ToJson(picks)}});
}

void NetplayNetwork::WriteTowers(const InGameTowers& towers) {
    const std::string text = ToJson(towers);
    // When the text is too long the property keeps its previous value, and no change goes out.
    if (text.size() > kTowerBytes) {
        engine::Log::Error("The tower list has outgrown what the partner can be sent");
        return;
    }
    Set({{"tower", text}});
}

// Everything about the partner is checked before it is believed.
bool NetplayNetwork::Accept(const std::string& key, const json& value) {
    // The type is tested before the number is read, here and below, because reading JSON as the
    // wrong type throws.
    if (key == "seed") {
        return value.is_number_integer() && std::abs(value.get<long long>()) <= 1073741823;
    }
    if (!value.is_string()) {
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (key == "pick") {
        const auto picks = Parse<PickInfo>(text);
        // An empty fault means the list is good. A failed parse is given a fault of its own, so
        // the test below covers both.
        const auto fault = picks ? picks->Fault(owner()) : std::optional<std::string>("no pick list");
        if (text.size() > kPickBytes || fault) {
            DropFromPartner("a pick list", fault.value_or("too long"));
            return false;
        }
        // A list may stay as long as it was or grow, but not shrink. With two picks held, a list
        // of one is refused, so an older list cannot take a pick back; it is refused without a
        // report.
        return picks->l.size() >= GetPickInfo().l.size();
    }
    if (key == "Info") {
        const auto info = Parse<NetplayPlayerInfo>(text);
        const auto fault = info ? info->Fault(owner()) : std::optional<std::string>("no card");
        if (text.size() > kInfoBytes || fault) {
            DropFromPartner("a card", fault.value_or("too long"));
            return false;
        }
        return true;
    }
    if (key == "tower") {
        const auto towers = Parse<InGameTowers>(text);
        const auto fault = towers ? towers->Fault() : std::optional<std::string>("no tower list");
        if (text.size() > kTowerBytes || fault) {
            DropFromPartner("a tower list", fault.value_or("too long"));
            return false;
        }
        return true;
    }
    return false;
}

void NetplayNetwork::Changed(const std::string& key) {
    // A new seed or card raises no event; those are read when they are asked for.
    if (key == "pick") {
        EventManager::Invoke_Event<UEventType::NetplayPickChanged>();
    } else if (key == "tower") {
        netplay::MirrorTowers();
    }
}

void NetplayNetwork::Spawned() {
    NetplayManager::Register(*this);
}

namespace netplay {

void HandleRpc(RPCType kind, const std::string& text, int sender, bool fromPartner) {
    const int local = MatchMaking::GetLocalPlayer();
    switch (kind) {
    case RPCType::Pick: {
        // A pick travels in its player's pick list, never as a message: one that comes is forged.
        if (fromPartner) {
            DropFromPartner("a pick message", "picks are never sent");
            return;
        }
        const auto pick = Parse<RpcPick>(text);
        NetplayNetwork* mine = Mine();
        // The pick counts only when its sender is the player whose object this is, since
        // AppendPick writes into that object.
        if (pick && mine != nullptr && mine->GetPickInfo().id == sender) {
            mine->AppendPick(*pick);
        }
        return;
    }
    case RPCType::GameResult:
        // The sender's own battle has already ended, so its own message is ignored there. The
        // BattleOver test keeps a battle that has ended from being ended again.
        if (sender != local && !BattleOver() && InBattle()) {
            EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End,
                                                                     EndResult::DefeatByOther);
        }
        return;
    case RPCType::LvUpTower: {
        const auto lvUp = Parse<RpcLvUp>(text);
        NetplayNetwork* mine = Mine();
        // Levels run from 0 to TOWER_MAX_LV - 1. The record is wrapped in a list of one so that
        // Fault applies the same rules to it as to a whole tower list.
        if (!lvUp || !UnitHelper::IsTower(lvUp->t) || lvUp->lv < 0 || lvUp->lv >= TowerHelper::TOWER_MAX_LV ||
            InGameTowers{{{lvUp->t, lvUp->x, lvUp->y, lvUp->lv, 0}}}.Fault()) {
            DropFromPartner("a level-up", "out of range");
            return;
        }
        if (mine != nullptr) {
            mine->LvUpTower(lvUp->t, lvUp->x, lvUp->y, lvUp->lv);
        }
        return;
    }
    case RPCType::RemoveTower: {
        const auto remove = Parse<RpcRemove>(text);
        NetplayNetwork* mine = Mine();
        // The finite tests are needed beside the reach tests: every comparison with NaN is false,
        // so a NaN would pass "abs(x) >= kFieldReach" unnoticed.
        if (!remove || !std::isfinite(remove->x) || !std::isfinite(remove->y) ||
            std::abs(remove->x) >= kFieldReach || std::abs(remove->y) >= kFieldReach) {
            DropFromPartner("a removal", "out of range");
            return;
        }
        if (mine != nullptr) {
            mine->RemoveTower(remove->x, remove->y);
        }
        return;
    }
    case RPCType::OnApplicationPause: {
        const auto pause = Parse<RpcOnApplicationPause>(text);
        // A pause can arrive after the end or outside the battle scene; it is then ignored without
        // a report.
        if (!pause || BattleOver() || !InBattle()) {
            return;
        }
        if (pause->p) {
            PopUpManager::Show<Popup_MultiGameWaitUser>();
        } else {
            PopUpManager::ClosePopUp(PopUpState::Popup_MultiGameWaitUser);
        }
        return;
    }
    case RPCType::Ef_TileUp: {
        const auto tile = Parse<RpcTileUp>(text);
        // The sender's own tile was blessed before the message went out, so the effect is not
        // shown there a second time.
        if (sender == local || !InBattle() || TileManager::instance() == nullptr) {
            return;
        }
        if (!tile || tile->i < 0) {
            DropFromPartner("a blessed tile", "out of range");
            return;
        }
        // Only a negative index is caught above; one past the last tile shows as the out_of_range
        // that is caught here.
        try {
            TileManager::GetTile(tile->i)->ShowEf(Ef_Type::Ef_TileUp);
        } catch (const std::out_of_range&) {
            DropFromPartner("a blessed tile", "no such tile");
        }
        return;
    }
    }
    // Each case returns, so only a kind without a case gets here.
    DropFromPartner("a message", fmt::format("of no kind {}", static_cast<int>(kind)));
}

void MirrorTowers() {
    if (!InBattle() || TowerManager::instance() == nullptr) {
        return;
    }
    // Both players' lists are needed together: with one alone, the last loop would destroy the
    // other player's towers.
    const std::vector<InGameTowers::TowerData> records = NetplayManager::GetAllTowers();
    for (const InGameTowers::TowerData& record : records) {
        if (Tower* tower = TowerManager::FindTower(record.t, {record.x, record.y})) {
            // A tower already at the recorded level is left alone, so repeated calls with the same
            // lists change nothing on it.
            if (tower->lv != record.l) {
                tower->SetUnit({.type = record.t, .lv = record.l});
            }
        } else {
            TowerManager::BuildTower(record.t, {record.x, record.y}, record.l);
        }
    }
    for (Tower* tower : TowerManager::GetExistTowers()) {
        // The tower that is being dragged is not built yet, so it is in nobody's list.
        if (tower->_isDragging) {
            continue;
        }
        const Vec2 place = tower->GetPos();
        // The type is part of the match, so a tower of another type at a listed place goes as
        // well.
        if (std::ranges::none_of(records, [&](const auto& record) {
                return Matches(record, tower->unitType, place.x, place.y);
            })) {
            tower->MyDestroyed();
        }
    }
}

void PartnerLeft() {
    if (!InBattle() || BattleOver()) {
        return;
    }
    ToastManager::SetText(Lan::Get("Str_OtherPlayerLeft"));
    // PvPManager hears this event and marks the battle as ended, so a second call stops at the
    // test above.
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::PartnerLeft);
}

}  // namespace netplay

}  // namespace game
