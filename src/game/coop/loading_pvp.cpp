/*
 * Runs the pick phase before a co-op battle and turns both players' picks into the battle's
 * loadout. Loading_PvP moves from the hero round through two tower and two weapon rounds to Max,
 * each step made by a tap in the menu or by the deadline in Tick. A pick goes into the local
 * player's list, and the pick event redraws both columns from the lists and the players' cards.
 * Once both lists are complete, the loadout is stored, a last countdown runs and the session moves
 * on to the battle.
 */
#include "game/coop/loading_pvp.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/coop/match_making.h"
#include "game/coop/netplay_manager.h"
#include "game/coop/netplay_network.h"
#include "game/display/hero_display.h"
#include "game/display/item_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/etc.h"
#include "game/player/fields.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// Shared by the reward popup and the loadout, so the weapon shown on a tap has the level it has in
// battle.
constexpr int kItemLv = 3;

// Every deadline here is set and checked on this clock, which the game's time scale does not
// stretch.
double Now() {
    return Time::Now(Clock::Unscaled);
}

// Relies on the rounds being numbered without gaps in playing order, with Max after Item_2. Max
// has no successor, so callers must not pass it.
PickPhase Next(PickPhase phase) {
    return static_cast<PickPhase>(static_cast<int>(phase) + 1);
}

void ShowReward(const Reward& reward) {
    PopUpManager::Show<Popup_RewardInfo>()->SetReward(reward);
}

// Also used with ItemType::None, to fill the weapon slots that no round picks for.
ItemData::Item Weapon(ItemType type) {
    ItemData::Item item(type, ItemGrade::Normal, kItemLv);
    item.ResetItem();
    return item;
}

}  // namespace

REGISTER_COMPONENT(UiSelectionMenu);
REGISTER_COMPONENT(UiSelectionUser);
REGISTER_COMPONENT(Loading_PvP);

void UiSelectionMenu::Load(const Element& element) {
    // The order of these names fixes the indices that SetUi uses: 0 for heroes, 1 for towers, 2
    // for weapons.
    for (const char* name : {"heroes", "towers", "weapons"}) {
        Node* menu = node()->Find(name);
        l_menus.emplace_back(menu);
        auto& choices = l_data.emplace_back();
        for (UiSimple* choice : menu->AllInChildren<UiSimple>()) {
            // The index counts within one panel, in the order its children are found, and is the
            // same index a pick carries into the player's card.
            const int k = static_cast<int>(choices.size());
            choice->AddCallBack(this, [this, k] { OnSelected(k); });
            choices.emplace_back(choice);
        }
    }
}

void UiSelectionMenu::SetUi(PickPhase shown, std::function<void(int)> callback) {
    phase = shown;
    onClicked = std::move(callback);
    // All panels go dark first, so at most one is lit at the end, and none once the rounds are
    // over.
    for (const Handle<Node>& menu : l_menus) {
        menu->SetActive(false);
    }
    if (phase == PickPhase::Max) {
        return;
    }
    const NetplayPlayerInfo card = NetplayManager::GetPlayerInfo(MatchMaking::GetLocalPlayer());
    for (int k = 0; k < PickInfo::kChoices; ++k) {
        const auto at = static_cast<std::size_t>(k);
        switch (phase) {
        case PickPhase::Hero:
            l_data[0][at]->SetUi(HeroDisplay::GetHeroName(card.h[at].t),
                                 HeroDisplay::GetHeroSelectIcon(card.h[at].t));
            break;
        case PickPhase::Tower_1:
        case PickPhase::Tower_2: {
            // Both tower rounds share one panel; the phase decides which of the card's candidates
            // fill it.
            const UnitType tower = card.GetTower(phase, k).t;
            l_data[1][at]->SetUi(TowerDisplay::GetTowerName(tower), TowerDisplay::GetTowerIcon(tower));
            break;
        }
        case PickPhase::Item_1:
        case PickPhase::Item_2: {
            const ItemType item = (phase == PickPhase::Item_1 ? card.i : card.i2)[at];
            l_data[2][at]->SetUi(ItemDisplay::GetName(item), ItemDisplay::GetItemIcon(item));
            break;
        }
        case PickPhase::Max:
            break;
        }
    }
    // Hero gives 0, either tower round 1 and either weapon round 2. Max has already returned
    // above.
    const int panel = phase == PickPhase::Hero ? 0 : phase <= PickPhase::Tower_2 ? 1 : 2;
    l_menus[static_cast<std::size_t>(panel)]->SetActive(true);
}

void UiSelectionMenu::OnSelected(int idx) {
    // Ignores taps that come before the first SetUi, when no callback is set, and those after the
    // last round.
    if (onClicked && phase != PickPhase::Max) {
        onClicked(idx);
    }
}

void UiSelectionUser::Load(const Element& element) {
    oLoading = node()->Find("oLoading");
    tNick = node()->Find<Label>("tNick");
    tAccountLv = node()->Find<Label>("tAccountLv");
    heroIcon = node()->Find<UiSimple>("heroIcon");
    flag = node()->Find<Image>("flag");
    // The order matters here and for the towers below: the picks find their slot by round number.
    itemIcon = {node()->Find<UiSimple>("item_1"), node()->Find<UiSimple>("item_2")};
    l_towerIcons = {node()->Find<UiSimple>("tower_1"), node()->Find<UiSimple>("tower_2")};
}

// Leaves an empty column with the loading mark, which is what a player's side shows until the card
// arrives.
void UiSelectionUser::OnCreate() {
    heroIcon->ShowImage(false);
    flag->node()->SetActive(false);
    for (const auto& slot : itemIcon) {
        slot->ShowImage(false);
    }
    for (const auto& slot : l_towerIcons) {
        slot->ShowImage(false);
    }
    oLoading->SetActive(true);
    tNick->SetText("");
    tAccountLv->SetText("");
}

void UiSelectionUser::SetUi(const NetplayPlayerInfo& card) {
    tNick->SetText(card.n);
    tAccountLv->SetText(std::to_string(card.a));
    flag->SetSprite(UserOption::GetCountryResource(static_cast<SystemLanguage>(card.l)));
    flag->node()->SetActive(true);
}

void UiSelectionUser::SetUi(int playerId, const PickInfo& picks, const NetplayPlayerInfo& card) {
    // Goes through the whole list at each call, not just the newest pick, so a column catches up
    // even if several picks arrived since the last redraw. A pick holds only a round and an index;
    // the card says what they stand for.
    for (const RpcPick& pick : picks.l) {
        const auto idx = static_cast<std::size_t>(pick.idx);
        switch (pick.phase) {
        case PickPhase::Hero: {
            const UnitType hero = card.h.at(idx).t;
            heroIcon->SetSprite(HeroDisplay::GetHeroSelectIcon(hero));
            heroIcon->ShowImage(true);
            // The hero is captured by value, because `card` is a reference that need not outlive
            // this call while the tap comes later.
            heroIcon->AddCallBack(
                this, [hero] { ShowReward(Reward::GetReward(RewardType::Hero, 1, ToInt(hero))); });
            break;
        }
        case PickPhase::Tower_1:
        case PickPhase::Tower_2: {
            const UnitType tower = card.GetTower(pick.phase, pick.idx).t;
            // Tower_1 is round 1 and Tower_2 round 2, so subtracting 1 gives slots 0 and 1.
            const Handle<UiSimple>& slot = l_towerIcons[static_cast<std::size_t>(pick.phase) - 1];
            slot->SetSprite(TowerDisplay::GetTowerIcon(tower));
            slot->ShowImage(true);
            slot->AddCallBack(this,
                              [tower] { ShowReward(Reward::GetReward(RewardType::Tower, 1, ToInt(tower))); });
            break;
        }
        case PickPhase::Item_1:
        case PickPhase::Item_2: {
            const ItemType item = (pick.phase == PickPhase::Item_1 ? card.i : card.i2).at(idx);
            // The weapon rounds are 3 and 4, so subtracting 3 gives slots 0 and 1.
            const Handle<UiSimple>& slot = itemIcon[static_cast<std::size_t>(pick.phase) - 3];
            slot->SetSprite(ItemDisplay::GetItemIcon(item));
            slot->ShowImage(true);
            slot->AddCallBack(this, [item] {
                ShowReward(Reward::GetReward(RewardType::Item, 1, item, ItemGrade::Normal, kItemLv));
            });
            break;
        }
        case PickPhase::Max:
            break;
        }
    }
    // The mark stays on while the player still has rounds to pick, not just until the card is
    // there.
    oLoading->SetActive(!picks.IsEnd());
    (void)playerId;
}

void Loading_PvP::Load(const Element& element) {
    tTimer = node()->Find<Label>("tTimer");
    tSelection = node()->Find<Label>("tSelection");
    _me = node()->Find<UiSelectionUser>("me");
    _other = node()->Find<UiSelectionUser>("other");
    _menu = node()->Find<UiSelectionMenu>("menu");
    oFinal = node()->Find("oFinal");
    tFinalTimer = node()->Find<Label>("tFinalTimer");
}

void Loading_PvP::OnCreate() {
    SceneManager::SetSceneType(SceneType::Loading_PvP);
    Sound_Manager::Play_BGM("Loading_Pvp");
    oFinal->SetActive(false);
    PopUpManager::HideAll();
    EventManager::Add_Event<UEventType::NetplayPickChanged>(this, &Loading_PvP::NetplayPickChanged);
    EventManager::Add_Event<UEventType::OnPlayerLeft>(this, &Loading_PvP::OnPlayerLeft);
}

void Loading_PvP::OnBegin() {
    for (const auto& [player, object] : NetplayManager::GetDict()) {
        (player == MatchMaking::GetLocalPlayer() ? _me : _other)->SetUi(object->GetInfo());
    }
    SetPhase(PickPhase::Hero);
    // The event reports only later changes, so the lists are read once by hand for picks made
    // before this point.
    NetplayPickChanged();
    // The co-op map's entry tickets; what the backend answers changes nothing here.
    API::GameStart(MapHelper::GetMapID(MapType::Multi_1, 0), ServerManager::GetServerTime(), {});
}

// Undoes both subscriptions of OnCreate; otherwise the events would still be directed at a scene
// that is gone.
void Loading_PvP::OnRemove() {
    EventManager::Remove_Event<UEventType::NetplayPickChanged>(this);
    EventManager::Remove_Event<UEventType::OnPlayerLeft>(this);
}

void Loading_PvP::SetPhase(PickPhase phase) {
    _phase = phase;
    switch (phase) {
    case PickPhase::Hero:
        tSelection->SetKey("Str_Select_Hero");
        break;
    case PickPhase::Tower_1:
    case PickPhase::Tower_2:
        tSelection->SetKey("Str_Select_Tower");
        break;
    // The sub weapon's round reads the same.
    case PickPhase::Item_1:
    case PickPhase::Item_2:
        tSelection->SetKey("Str_Select_MainWeapon");
        break;
    case PickPhase::Max:
        tSelection->SetKey("Str_WaitingOther");
        tTimer->SetText("");
        break;
    }
    // The round is captured by value, so a tap is filed under the round whose choices were on
    // screen.
    _menu->SetUi(phase, [this, phase](int idx) {
        Pick(phase, idx);
        // Comes last because it gives the menu a new callback in place of this one; nothing
        // captured may be read after it.
        SetPhase(Next(phase));
    });
    // Also set for Max, where it has no effect: Tick sets a new deadline before it next acts on
    // one.
    timer = Now() + kPickSeconds;
}

// Only the player's own list grows: the partner sees it through the list, never through a message.
void Loading_PvP::Pick(PickPhase phase, int idx) {
    const int local = MatchMaking::GetLocalPlayer();
    // Sends the index, not the hero, tower or weapon itself; the columns and SettingInGame look it
    // up on the card of the player who picked.
    netplay::HandleRpc(RPCType::Pick, ToJson(RpcPick{phase, local, idx}), local, false);
}

// Passes through three stages: the timed rounds, the wait for the partner's list, and the final
// countdown. After that `started` keeps every later tick from asking for the battle again.
void Loading_PvP::Tick() {
    SceneParent::Tick();
    if (started) {
        return;
    }
    const double left = timer - Now();
    if (_phase < PickPhase::Max) {
        // Fractions are cut off, so 14.9 seconds show as 14. The last second reads 0, and the
        // round ends only once the time left is below zero.
        tTimer->SetText(std::to_string(static_cast<int>(std::trunc(std::max(left, 0.0)))));
        if (left < 0) {
            // SetPhase overwrites _phase, so the round that ran out is kept; otherwise the random
            // pick would be filed under the next one.
            const PickPhase expired = _phase;
            SetPhase(Next(expired));
            // The upper bound is left out, so each index the menu offers can come up and none
            // beyond.
            Pick(expired, Random::Shared().Range(0, PickInfo::kChoices));
        }
        return;
    }
    // The panel's own active flag doubles as the stage: hidden while waiting, shown once the
    // countdown runs. The block that shows it therefore runs once.
    if (!oFinal->IsActiveSelf()) {
        const std::vector<PickInfo> picks = NetplayManager::GetPickInfos();
        // The count is checked as well, because all_of also holds for an empty list or for one
        // finished player alone.
        if (picks.size() == 2 && std::ranges::all_of(picks, &PickInfo::IsEnd)) {
            oFinal->SetActive(true);
            timer = Now() + kFinalSeconds;
            // Built only now, since SettingInGame reads all five picks of both players.
            GameManager::SetOutGameData(SettingInGame());
            tSelection->SetKey("Str_SoonGameWillStart");
        }
        return;
    }
    tFinalTimer->SetText(
        Lan::Format("Str_GameStartTimer", static_cast<int>(std::trunc(std::max(left, 0.0)))));
    if (left < 0) {
        started = true;
        if (MatchMaking* session = MatchMaking::Current()) {
            session->ToPvP();
        }
    }
}

void Loading_PvP::NetplayPickChanged() {
    // The column is chosen by the list's player id, so the order in which the lists arrive does
    // not matter.
    for (const PickInfo& picks : NetplayManager::GetPickInfos()) {
        const NetplayPlayerInfo card = NetplayManager::GetPlayerInfo(picks.id);
        (picks.id == MatchMaking::GetLocalPlayer() ? _me : _other)->SetUi(picks.id, picks, card);
    }
}

// The player's number is ignored: whoever left, the pick phase is given up.
void Loading_PvP::OnPlayerLeft(int) {
    SceneManager::Change_Scene_Sync(SceneManager::kLobby);
    ToastManager::SetText(Lan::Get("Str_OtherPlayerLeft"));
}

// The question does not move the round's deadline, which is a fixed point in time; the clock runs
// on while the player decides.
void Loading_PvP::EscPopup() {
    Popup_Common::Show(Lan::Get("Str_ExitPickPhase"))->SetBtn(true, true)->SetCallBack(this, [] {
        SceneManager::Change_Scene_Sync(SceneManager::kLobby);
    });
}

// Needs both players' lists complete. It is static and takes everything from the managers, so it
// depends on no state of the scene.
OutGameData Loading_PvP::SettingInGame() {
    const int local = MatchMaking::GetLocalPlayer();
    PickInfo mine;
    PickInfo theirs;
    // Any list that is not the local player's counts as the partner's, which fits a session of
    // two.
    for (const PickInfo& picks : NetplayManager::GetPickInfos()) {
        (picks.id == local ? mine : theirs) = picks;
    }
    const NetplayPlayerInfo card = NetplayManager::GetPlayerInfo(mine.id);
    const NetplayPlayerInfo partner = NetplayManager::GetPlayerInfo(theirs.id);
    const ServerData& record = ServerManager::Get();
    const DateTime now = ServerManager::GetServerTime();

    OutGameData data;
    // GetPick takes the round's number, 0 for the hero, 1 and 2 for towers, 3 and 4 for weapons,
    // and gives the index chosen in it.
    const NetplayPlayerInfo::Hero& hero = card.h.at(static_cast<std::size_t>(mine.GetPick(0)));
    data._nick = card.n;
    data._hero.t = hero.t;
    data._hero.lv = hero.l;
    data._skin = hero.s;
    data._accountLv = card.a;
    data._dropItemLv = ItemRules::GetItemLvByAccountLv();
    // Both fight with the same four towers: two of each player's.
    for (const auto& [who, picks] : {std::pair{&card, &mine}, std::pair{&partner, &theirs}}) {
        // The player's own two towers come first, then the partner's, so the two devices hold the
        // same four in a different order.
        for (const PickPhase round : {PickPhase::Tower_1, PickPhase::Tower_2}) {
            const NetplayPlayerInfo::Tower& tower =
                who->GetTower(round, picks->GetPick(static_cast<int>(round)));
            data.l_eTowers.emplace_back(tower.t, /*pieces=*/1, tower.l);
        }
    }
    // The full pool is just these four; the player's other towers stay out of the battle.
    data.l_AllTowers = data.l_eTowers;
    // Main weapon, sub weapon, then two slots left at None. The main weapon is looked up in `i`
    // and the sub weapon in `i2`, as in the menu.
    data.l_items = {Weapon(card.i.at(static_cast<std::size_t>(mine.GetPick(3)))),
                    Weapon(card.i2.at(static_cast<std::size_t>(mine.GetPick(4)))), Weapon(ItemType::None),
                    Weapon(ItemType::None)};
    // Only the types of the owned items count: each is rebuilt at Normal grade and level 1, so the
    // player's own grades and levels do not carry over. An item owned twice is listed twice.
    for (const ItemData::Item& owned : record.item.l_i) {
        ItemData::Item copy(owned.t, ItemGrade::Normal, 1);
        copy.ResetItem();
        data.l_AllItems.push_back(copy);
    }
    data._playCnt = record.quest.p;
    data._lose_consequently = LocalSaving::GetEtc().GetLoseCnt(MapType::Multi_1, 0);
    data._stage_winMinusLose = record.quest.m;
    data.mapID = MapHelper::GetMapID(MapType::Multi_1, 0);
    // Without a record for this map type the count keeps its default.
    if (const QuestData::Map* progress = record.quest.GetMap(MapType::Multi_1)) {
        data._stagePlayCnt = progress->GetClearCount(data.mapID);
    }
    data.mapType = MapType::Multi_1;
    data.stage = 0;
    data.startTime = static_cast<float>(Time::Now(Clock::Real));
    data._record = 0;
    data._time = now;
    data._noAds = record.cost.IsNoAds();
    data._speed = record.cost.IsPackage(ShopID::AddSpeed);
    // Judged at the moment the loadout is built, as the final countdown starts; a bonus that
    // expires during the countdown still counts.
    data._exp2x = record.cost.IsExp2x(now);
    // Reaching the limit already counts as full: with room for 50 pets, 50 set the flag and 49 do
    // not. The relics follow the same rule.
    data._petMax = std::ssize(record.pet.l_p) >= record.pet.s;
    data._relicsMax = std::ssize(record.relics.l_r) >= RelicsData::Storage;
    data._lan = card.l;
    return data;
}

}  // namespace game
