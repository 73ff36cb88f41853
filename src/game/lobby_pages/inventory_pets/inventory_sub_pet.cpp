/*
 * Lists the player's pets as cards in the saved order and forwards taps on them as events. The
 * page calls SetHero to refresh the loadout panel above the list, and Show to draw the cards
 * through UpdateUi. The merge popup's filter also arrives in UpdateUi, through the MergeList base.
 * A tap is sent as OnClick_PetElement, so whoever listens at that moment decides what it does.
 */
#include "game/lobby_pages/inventory_pets/inventory_sub_pet.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/display/pet_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/inventory_pets/pet_storage.h"
#include "game/lobby_pages/inventory_pets/ui_pet_setting.h"
#include "game/lobby_pages/shop/storage_offers.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(UiPetCardElement);
REGISTER_COMPONENT(InventorySub_Pet);

namespace {

// The player's pets in the chosen order. Stable, so that cards keep their pets across refreshes while
// nothing changed: the merge popup holds its materials by card.
std::vector<PetData::Pet> SortedPets() {
    // A copy, so sorting leaves the order of the player's record alone. The default case returns
    // that order unchanged.
    std::vector<PetData::Pet> pets = PetData::info().l_p;
    // Negated keys sort downwards, so for one type, grade 3 level 1 gives (-3, t, -1) and comes
    // before grade 2 level 9 with (-2, t, -9). Sorting by level puts the level 9 pet first.
    const auto byGrade = [](const PetData::Pet& a, const PetData::Pet& b) {
        return std::tuple(-ToInt(a.g), ToInt(a.t), -a._l()) < std::tuple(-ToInt(b.g), ToInt(b.t), -b._l());
    };
    const auto byLevel = [](const PetData::Pet& a, const PetData::Pet& b) {
        return std::tuple(-a._l(), ToInt(a.t), -ToInt(a.g)) < std::tuple(-b._l(), ToInt(b.t), -ToInt(b.g));
    };
    switch (LocalSaving::GetInventory().petSort) {
    case PetInventorySort::ByGradeHigh:
        std::ranges::stable_sort(pets, byGrade);
        break;
    case PetInventorySort::ByLevel:
        std::ranges::stable_sort(pets, byLevel);
        break;
    default:
        break;
    }
    return pets;
}

}  // namespace

void UiPetCardElement::Load(const Element& element) {
    // The base must load first, as it finds the nodes that SetMarks writes to.
    MergeCard::Load(element);
    icon = node()->Find<Image>("icon");
    grade = node()->Find<Image>("grade");
    tLv = node()->Find<Label>("tLv");
    oLock = node()->Find("oLock");
}

void UiPetCardElement::SetUi(const PetData::Pet& pet, bool isEquip, Action onClick) {
    _data = pet;
    icon->SetSprite(PetDisplay::GetIcon(pet.t));
    grade->SetSprite(PetDisplay::GetGradeSprite(pet.g));
    tLv->SetText(Lan::Format("Str_Lv", pet._l()));
    // Level 0 is shown as no label at all.
    tLv->node()->SetActive(pet._l() > 0);
    const BrandNew& badges = LocalSaving::GetBrandNew();
    oLock->SetActive(badges.IsPetLock(pet.id));
    SetMarks(badges.IsPetNew(pet.id), isEquip, std::move(onClick));
}

void InventorySub_Pet::Load(const Element& element) {
    InventoryTab::Load(element);
    _uiPetSetting = node()->Find<UiPetSetting>("uiPetSetting");
    uiElement = node()->Find<UiPetCardElement>("card");
    // The template's own card serves as the first cell of the list.
    listElements = {uiElement};
    trPlus = node()->Find("trPlus");
    tEmpty = node()->Find("tEmpty");
    Expose("OnClick_Add", &InventorySub_Pet::OnClick_Add);
}

void InventorySub_Pet::SetHero(UnitType heroType, int heroLv) {
    _uiPetSetting->SetUi(heroType, heroLv);
}

void InventorySub_Pet::UpdateUi(const EntryFilter& condition) {
    const std::vector<PetData::Pet> pets = SortedPets();
    const Inventory::Slots worn = LocalSaving::GetInventory().GetEquipPets(PageManager::heroType());
    // Cells are reused, so after a sale that leaves 8 of 10 pets the last two cards must not stay
    // visible.
    HideCells(listElements);
    for (size_t i = 0; i < pets.size(); ++i) {
        UiPetCardElement* card = ShowCell(listElements, i);
        card->SetUi(pets[i], std::ranges::find(worn, pets[i].id) != worn.end(),
                    [this](UiPetCardElement* tapped) { OnClickEquip(tapped); });
        // An empty filter refuses nothing, so all the cards are then valid. Refused pets keep
        // their card, and their place, but ignore taps.
        card->ShowInvalid(condition && !condition(pets[i].id));
    }
    shown_ = pets.size();
    // Showing cells may add cards behind the tile, so it is moved to the end after the loop.
    trPlus->SetAsLastSibling();
    trPlus->SetActive(IsPetStorageNearlyFull());
    tEmpty->SetActive(pets.empty());
}

// The event carries the card as well as the id, so that a listener can mark the very card that was
// tapped.
void InventorySub_Pet::OnClickEquip(UiPetCardElement* card) {
    if (!card->IsInvalid()) {
        EventManager::Invoke_Event<UEventType::OnClick_PetElement>(card->data().id, card);
    }
}

void InventorySub_Pet::OnClick_Add() {
    PetStorage::TryAddInventory();
}

}  // namespace game
