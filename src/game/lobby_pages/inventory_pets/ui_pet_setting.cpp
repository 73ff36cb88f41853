/*
 * Shows the hero's pet slots and the storage count, and runs the sort, merge, bulk sale and buy
 * buttons. SetUi redraws the panel from the records and has worn pets that are no longer held
 * removed from the loadout. Slots and list cards both report taps through OnClick_PetElement,
 * which opens the pet's info popup. While the merge popup is open, Listen(false) leaves those taps
 * to the merge.
 */
#include "game/lobby_pages/inventory_pets/ui_pet_setting.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/collection/pets/popup_mix_pet.h"
#include "game/collection/pets/popup_pet_info.h"
#include "game/display/pet_display.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/inventory_pets/pet_storage.h"
#include "game/lobby_pages/shop/storage_offers.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/transactions/api.h"

namespace game {

REGISTER_COMPONENT(UiPetSetting);

namespace {

// Bulk sale offers every grade up to Legendary.
constexpr int kSellableGrades = ToInt(PetGrade::Legendary);
// The pet whose sale is asked about first, named at its Legendary grade.
constexpr UnitType kPreciousPet{916};

}  // namespace

void UiPetSetting::Load(const Element& element) {
    // Each child adds one entry to all three lists, so an index names the same slot in each. SetUi
    // relies on this.
    for (const Node* slot : node()->Find("slots")->children()) {
        l_oLocks.emplace_back(slot->Find("oLock"));
        l_pets.emplace_back(slot->Find<UiSimple>("pet"));
        l_tRequiredLv.emplace_back(slot->Find<Label>("tRequiredLv"));
    }
    oBtnBuy = node()->Find("oBtnBuy");
    tPetCount = node()->Find<Label>("tPetCount");
    Expose("OnClick_Sort", &UiPetSetting::OnClick_Sort);
    Expose("OnClick_Mix", &UiPetSetting::OnClick_Mix);
    Expose("OnClick_Discard", &UiPetSetting::OnClick_Discard);
    Expose("OnClick_Add", &UiPetSetting::OnClick_Add);
}

void UiPetSetting::OnShown() {
    Listen(true);
}

void UiPetSetting::OnHidden() {
    Listen(false);
}

// Removing comes first in both cases, so repeated calls with true leave one subscription and a tap
// opens one popup.
void UiPetSetting::Listen(bool on) {
    EventManager::Remove_Event<UEventType::OnClick_PetElement>(this);
    if (on) {
        EventManager::Add_Event<UEventType::OnClick_PetElement>(
            this, [this](std::int64_t id, UiPetCardElement*) { OnClick_PetElement(id); });
    }
}

void UiPetSetting::SetUi(UnitType heroType, int heroLv) {
    // The levels come from the row of the hero's grade. This row needs an entry for each slot in
    // the template, as at() throws past its end.
    const auto& required = PetHelper::PET_LV_REQUIRED.at(ToInt(HeroHelper::GetGrade(heroType)));
    Inventory& inventory = LocalSaving::GetInventory();
    const Inventory::Slots ids = inventory.GetEquipPets(heroType);
    const PetData& pets = PetData::info();
    bool anyGone = false;
    for (size_t i = 0; i < l_pets.size(); ++i) {
        const int needed = required.at(i);
        // The lock depends on the level alone: with 30 needed, a hero at 29 sees it and one at 30
        // does not.
        l_oLocks[i]->SetActive(heroLv < needed);
        l_tRequiredLv[i]->SetText(Lan::Format("Str_HeroLvRequired", needed));

        const std::int64_t id = i < ids.size() ? ids[i] : Inventory::EMPTY;
        const PetData::Pet* pet = pets.GetPet(id);
        // An EMPTY id is simply a free slot. Only an id that is set but finds no pet counts as
        // gone.
        anyGone = anyGone || (id != Inventory::EMPTY && !pet);
        // A pet that is gone leaves an empty slot, never a picture that still opens it.
        UiSimple* slot = l_pets[i];
        slot->node()->SetActive(pet != nullptr);
        slot->node()->Get<Button>()->SetInteractable(pet != nullptr);
        if (pet) {
            slot->SetUi(fmt::format("{}", pet->_l()), PetDisplay::GetIcon(pet->t));
            slot->ShowEtc(pet->_l() > 0);
            // The callback keeps the id and not the pointer, since the pet list may have changed
            // by the time of the tap.
            const std::int64_t petID = pet->id;
            slot->AddCallBack(this,
                              [petID] { EventManager::Invoke_Event<UEventType::OnClick_PetElement>(petID); });
        } else {
            // Clears the callback of the pet that the slot showed before.
            slot->AddCallBack(this, {});
        }
    }
    // Runs after the loop, once all the slots are drawn, and only when a pet is gone, so an
    // ordinary redraw does not touch the loadout record.
    if (anyGone) {
        std::vector<std::int64_t> owned;
        for (const PetData::Pet& pet : pets.l_p) {
            owned.push_back(pet.id);
        }
        inventory.CheckPetRemoved(owned);
    }
    tPetCount->SetText(fmt::format("{}/{}", pets.l_p.size(), pets.s));
    // With room for 40, the button appears at 30 pets (0.75) and not at 29 (0.725). The config
    // flag shows it at any count.
    oBtnBuy->SetActive(IsPetStorageNearlyFull() || AssetManager::GetConfig().iOS_Inspection);
}

// Looks the pet up anew, so an id whose pet has left in the meantime opens nothing.
void UiPetSetting::OnClick_PetElement(std::int64_t id) {
    if (const PetData::Pet* pet = PetData::info().GetPet(id)) {
        PopUpManager::Show<Popup_PetInfo>()->SetUi(*pet, PageManager::heroType());
    }
}

void UiPetSetting::OnClick_Sort() {
    Inventory& inventory = LocalSaving::GetInventory();
    // Steps through the three orders and wraps round: 0, 1, 2, then (2 + 1) % 3 = 0.
    inventory.SetSort(PetInventorySort{(ToInt(inventory.petSort) + 1) % 3});
}

void UiPetSetting::OnClick_Mix() {
    // Taps on the cards now pick the merge's materials.
    Listen(false);
    // Listens again only if the panel is still active, so a panel hidden during the merge does not
    // answer taps.
    PopUpManager::Show<Popup_Mix_Pet>()->AddCallBack(this, [this] { Listen(node()->IsActive()); });
}

void UiPetSetting::OnClick_Add() {
    PetStorage::TryAddInventory();
}

// The first callback renames and recolours the picker as the grade changes; the second runs once a
// grade is chosen.
void UiPetSetting::OnClick_Discard() {
    auto* picker = PopUpManager::Show<Popup_StorageChuck>();
    picker->SetUi(
        Lan::Get("Str_DiscardConfirm_Pet"), kSellableGrades, this,
        [picker](int grade) {
            picker->SetUi(PetDisplay::GetGradeName(PetGrade{grade}),
                          PetDisplay::GetGradeColor(PetGrade{grade}));
        },
        [this, picker](int chosen) {
            picker->HideUI();
            const PetGrade grade{chosen};
            const BrandNew& badges = LocalSaving::GetBrandNew();
            // Asks whether the choice covers an unlocked pet of the precious type. The chosen
            // grade is included, so grade 2 covers pets of grades 0 to 2, while one of grade 3 or
            // a locked one raises no warning.
            const bool precious = std::ranges::any_of(PetData::info().l_p, [&](const PetData::Pet& pet) {
                return pet.g <= grade && !badges.IsPetLock(pet.id) && pet.t == kPreciousPet;
            });
            if (!precious) {
                SellAll(grade);
                return;
            }
            Popup_Common::Show(
                Lan::Format("Str_Sell_Warning", PetDisplay::GetName(kPreciousPet, PetGrade::Legendary)))
                ->SetCallBack(this, [this, grade] { SellAll(grade); });
        });
}

// Both ways to sell end here, with or without the warning. NoPopup keeps the reward step quiet
// when the sale brings nothing.
void UiPetSetting::SellAll(PetGrade grade) {
    API::SellAllPet(grade, ShopPopups::WaitForRewards(this, {}, ShopPopups::IfNothing::NoPopup));
}

}  // namespace game
