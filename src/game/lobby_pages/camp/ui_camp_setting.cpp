/*
 * Draws the selected hero's camp and turns taps on it into popups, sales and equip callbacks.
 * UiCampSetting::SetUi reads the hero's house ids once and fills the slots and the scenery from
 * them, then adds the pets and the hero's picture. A slot decides little by itself: its set button
 * runs the callback handed in through SetEquipMode, and a tap on its house goes out as an event
 * that the camp answers while it is listening. Load collects the slots and OnCreate numbers them,
 * so both have to run before SetUi.
 */
#include "game/lobby_pages/camp/ui_camp_setting.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/house_helper.h"
#include "game/collection/houses/popup_house_info.h"
#include "game/collection/houses/popup_mix_house.h"
#include "game/display/hero_display.h"
#include "game/display/house_display.h"
#include "game/display/pet_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/house_rules.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/pet_rules.h"
#include "game/transactions/api.h"

namespace game {

REGISTER_COMPONENT(UiHouse);
REGISTER_COMPONENT(UiCampSetting);

namespace {

// Filled by OnCreate. instance() tests it before use, so callers get null until a camp has been
// created and must check for that.
Handle<UiCampSetting> current;

// Bulk sale offers every grade up to Legendary.
constexpr int kSellableGrades = ToInt(HouseGrade::Legendary);

}  // namespace

void UiHouse::Load(const Element& element) {
    icon = node()->Find<Image>("icon");
    oEmpty = node()->Find("oEmpty");
    oSetBtn = node()->Find("oSetBtn");
    oLock = node()->Find("oLock");
    tap = node()->Find("tap");
    tNeedLv = node()->Find<Label>("tNeedLv");
    Expose("OnClick_Equip", &UiHouse::OnClick_Equip);
    Expose("OnClick_House", &UiHouse::OnClick_House);
}

// Gives the slot its fixed identity and must run before the other overload, which compares against
// needLv. at() checks the range, so NEED_LV needs an entry for every slot index the scene
// produces.
void UiHouse::SetUi(HouseSort slotSort, int slotIdx) {
    sort_ = slotSort;
    idx = slotIdx;
    needLv = HouseHelper::NEED_LV.at(idx);
    tNeedLv->SetText(Lan::Format("Str_Lv", needLv));
}

void UiHouse::SetUi(const std::optional<HouseData::House>& placed, int accountLv, HouseSort current) {
    house = placed;
    icon->SetSprite(house ? HouseDisplay::GetLobbyIcon(house->t) : "");
    icon->SetEnabled(house.has_value());
    // Only a placed house opens its details: a tap on an empty lot would name no house.
    tap->Get<Button>()->SetInteractable(house.has_value());
    oEmpty->SetActive(!house && sort_ == current);
    // With needLv 10, account level 9 shows the lock and level 10 does not. IsLock reads this mark
    // back, so it has to be set before ShowSet is called.
    oLock->SetActive(accountLv < needLv && sort_ == current);
}

// The stored callback is replaced even when the button is turned off, so ShowSet(false) also drops
// the action of an earlier equip mode.
void UiHouse::ShowSet(bool on, Action action) {
    onClicked = std::move(action);
    oSetBtn->SetActive(on && !IsLock());
}

void UiHouse::OnClick_Equip() {
    if (!IsLock() && onClicked) {
        onClicked(idx);
    }
}

void UiHouse::OnClick_House() {
    if (house) {
        // The tap is announced by id instead of opening a popup here, so the current listeners of
        // the event decide what it means.
        EventManager::Invoke_Event<UEventType::OnClick_HouseElement>(house->id);
    }
}

// Answers from the lock mark as the last SetUi left it, which is raised only for a slot whose sort
// has the open tab. It does not compare levels again.
bool UiHouse::IsLock() const {
    return oLock->IsActiveSelf();
}

UiCampSetting* UiCampSetting::instance() {
    return current ? &*current : nullptr;
}

void UiCampSetting::Load(const Element& element) {
    backgrounds = node()->Find("sceneries");
    _heroIcon = node()->Find<Image>("heroIcon");
    // The order of the child nodes becomes the slot order and thereby the index into the loadout,
    // so moving nodes in the scene moves houses between slots.
    for (const Node* slot : node()->Find("structureSlots")->children()) {
        l_Structure.emplace_back(slot->Get<UiHouse>());
    }
    for (const Node* slot : node()->Find("consumableSlots")->children()) {
        l_Consumables.emplace_back(slot->Get<UiHouse>());
    }
    for (const Node* pet : node()->Find("pets")->children()) {
        l_pets.emplace_back(pet->Get<Image>());
    }
    Expose("OnClick_Sort", &UiCampSetting::OnClick_Sort);
    Expose("OnClick_Mix", &UiCampSetting::OnClick_Mix);
    Expose("OnClick_Discard", &UiCampSetting::OnClick_Discard);
}

void UiCampSetting::OnCreate() {
    current = this;
    slots_ = l_Structure;
    slots_.insert(slots_.end(), l_Consumables.begin(), l_Consumables.end());
    // The index runs on across both lists: with 3 structure slots and 2 consumable ones, 0 to 2
    // are structures and 3 to 4 consumables.
    for (size_t k = 0; k < slots_.size(); ++k) {
        slots_[k]->SetUi(k < l_Structure.size() ? HouseSort::Structure : HouseSort::Consumable,
                         static_cast<int>(k));
    }
}

void UiCampSetting::OnShown() {
    Listen(true);
}

void UiCampSetting::OnHidden() {
    Listen(false);
}

void UiCampSetting::Listen(bool on) {
    // Removing first makes repeated calls harmless: two calls with true still leave one
    // registration, so one tap opens one popup.
    EventManager::Remove_Event<UEventType::OnClick_HouseElement>(this);
    if (on) {
        EventManager::Add_Event<UEventType::OnClick_HouseElement>(
            this, [this](std::int64_t id, UiHouseElement*) { OnClick_HouseElement(id); });
    }
}

void UiCampSetting::SetUi(UnitType heroType, HouseSort now, int accountLv) {
    // Kept for later, because the bulk sale takes its wording and its target from the tab last
    // shown.
    sort = now;
    Inventory& inventory = LocalSaving::GetInventory();
    const Inventory::Slots ids = inventory.GetEquipHouse(heroType);
    const HouseData& houses = HouseData::info();
    bool anyGone = false;
    for (size_t k = 0; k < slots_.size(); ++k) {
        // A loadout with fewer ids than the camp has slots reads as EMPTY for the rest: with 4 ids
        // and 6 slots, slots 4 and 5 stay empty lots.
        const std::int64_t id = k < ids.size() ? ids[k] : Inventory::EMPTY;
        const HouseData::House* house = houses.GetHouse(id);
        // EMPTY is a normal free slot. Only a real id that no longer finds a house counts as gone.
        anyGone = anyGone || (id != Inventory::EMPTY && !house);
        // A house that is gone leaves an empty lot, never a picture that still opens it.
        slots_[k]->SetUi(house ? std::optional(*house) : std::nullopt, accountLv, now);
        // Every refresh ends equip mode, so SetEquipMode has to be called after SetUi, not before
        // it.
        slots_[k]->ShowSet(false);
    }
    // The loadout is cleaned once after the loop, against the full list of owned ids, and that
    // list is built only when a slot needed it.
    if (anyGone) {
        std::vector<std::int64_t> owned;
        for (const HouseData::House& house : houses.l_h) {
            owned.push_back(house.id);
        }
        inventory.CheckHouseRemoved(owned);
    }

    // The chart's "Etc" value is matched against the node names, so a scenery node must be named
    // exactly like it. Without a match every background is hidden.
    const std::string scenery =
        ChartManager::GetData(Chart::Chart_Housing, HouseRules::GetEquipBG(ids), "Etc");
    for (Node* background : backgrounds->children()) {
        background->SetActive(background->name() == scenery);
    }

    const std::vector<std::optional<PetData::Pet>> pets = PetRules::GetEquipPets(heroType);
    for (size_t i = 0; i < l_pets.size(); ++i) {
        // The pet list may be shorter than the row of images or have gaps; both cases turn the
        // image off and clear its sprite.
        const bool shown = i < pets.size() && pets[i].has_value();
        l_pets[i]->SetEnabled(shown);
        l_pets[i]->SetSprite(shown ? PetDisplay::GetLobbyIcon(pets[i]->t) : "");
    }
    _heroIcon->SetSprite(HeroDisplay::GetHeroLobby(heroType, inventory.GetEquippedSkin(heroType)));
}

// Only the chosen list gets buttons. The callback receives the index across both lists, so with 3
// structure slots the first consumable slot reports 3, not 0.
void UiCampSetting::SetEquipMode(HouseSort houseSort, const UiHouse::Action& onClicked) {
    const auto& shown = houseSort == HouseSort::Consumable ? l_Consumables : l_Structure;
    for (const Handle<UiHouse>& slot : shown) {
        slot->ShowSet(true, onClicked);
    }
    EventManager::Invoke_Event<UEventType::ViewShown>(*node());
}

void UiCampSetting::OnClick_HouseElement(std::int64_t id) {
    // The event carries just an id, so the house is looked up again, and an id that finds none
    // opens nothing.
    const HouseData::House* house = HouseData::info().GetHouse(id);
    if (!house) {
        return;
    }
    PopUpManager::Show<Popup_HouseInfo>()->SetUi(*house, PageManager::heroType());
}

void UiCampSetting::OnClick_Sort() {
    Inventory& inventory = LocalSaving::GetInventory();
    // Steps through three orders and wraps round: 0 gives 1, 1 gives 2, and 2 gives (2 + 1) % 3 =
    // 0.
    inventory.SetSort(HousingInventorySort{(ToInt(inventory.houseSort) + 1) % 3});
}

void UiCampSetting::OnClick_Mix() {
    // Taps on the cards now pick the merge's materials.
    Listen(false);
    // The camp may have been hidden by the time this runs. It then stays silent, and OnShown takes
    // up listening again.
    PopUpManager::Show<Popup_Mix_House>()->AddCallBack(this, [this] { Listen(node()->IsActive()); });
}

void UiCampSetting::OnClick_Discard() {
    auto* picker = PopUpManager::Show<Popup_StorageChuck>();
    const std::string explain = Lan::Get(sort == HouseSort::Structure ? "Str_DiscardConfirm_Structure"
                                                                      : "Str_DiscardConfirm_Consumable");
    // The first callback only renames and recolours the picker for the grade being looked at; the
    // second closes it and starts the sale.
    picker->SetUi(
        explain, kSellableGrades, this,
        [picker](int grade) {
            picker->SetUi(HouseDisplay::GetGradeName(HouseGrade{grade}),
                          HouseDisplay::GetGradeColor(HouseGrade{grade}));
        },
        [this, picker](int grade) {
            picker->HideUI();
            SellAll(HouseGrade{grade});
        });
}

void UiCampSetting::SellAll(HouseGrade grade) {
    PopUpManager::Network(true);
    API::SellAllHouse(sort, grade, {this, [](const ApiCallBack& result) {
                                        // Runs before the result is examined, so a failed sale
                                        // ends the network state as well. The reward popup needs
                                        // both success and at least one reward.
                                        PopUpManager::Network(false);
                                        if (result.success && !result.listRewards.empty()) {
                                            ShopPopups::ShowRewardPopup(result.listRewards);
                                        }
                                    }});
}

}  // namespace game
