/*
 * Fills the cards of the camp's house lists and lets a background's card equip itself. The base
 * SetUi stores the house and draws it, and the background's version then adds its own texts. The
 * button acts on that stored house, so a card has to be filled before it is pressed.
 */
#include "game/lobby_pages/camp/ui_house_element.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/house_helper.h"
#include "game/display/house_display.h"
#include "game/foundation/lan.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(UiHouseElement);
REGISTER_COMPONENT(UiBgElement);

void UiHouseElement::Load(const Element& element) {
    MergeCard::Load(element);
    icon = node()->Find<Image>("icon");
    grade = node()->TryFind<Image>("grade");
    tLv = node()->TryFind<Label>("tLv");
    oLock = node()->TryFind("oLock");
}

void UiHouseElement::SetUi(const HouseData::House& house, bool isEquip, Action onClick) {
    _data = house;
    icon->SetSprite(HouseDisplay::GetIcon(house.t));
    if (grade) {
        grade->SetSprite(HouseDisplay::GetGradeSprite(house.g));
    }
    if (tLv) {
        tLv->SetText(Lan::Format("Str_Lv", house.l));
    }
    BrandNew& badges = LocalSaving::GetBrandNew();
    if (oLock) {
        oLock->SetActive(badges.IsHouseLock(house.id));
    }
    // Lock and new marks come from the badge record, not from the house; the new mark also needs
    // the sort, which is derived from the type.
    SetMarks(badges.IsHouseNew(house.id, HouseHelper::GetSort(house.t)), isEquip, std::move(onClick));
}

void UiBgElement::Load(const Element& element) {
    UiHouseElement::Load(element);
    tExplain = node()->Find<Label>("tExplain");
    tEquip = node()->Find<Label>("tEquip");
    Expose("OnClick_Equip", &UiBgElement::OnClick_Equip);
}

void UiBgElement::SetUi(const HouseData::House& house, bool isEquip, Action onClick) {
    UiHouseElement::SetUi(house, isEquip, std::move(onClick));
    tEquip->SetKey(isEquip ? "Str_UnEquip" : "Str_Equip");
    tExplain->SetText(HouseDisplay::GetExplain(house.t));
}

// Decides from the loadout at the moment of the tap, not from the isEquip of the last SetUi. The
// label is not touched here and changes with the next SetUi.
void UiBgElement::OnClick_Equip() {
    Inventory& inventory = LocalSaving::GetInventory();
    const UnitType hero = PageManager::heroType();
    if (inventory.IsHouseEquipped(hero, _data.id)) {
        inventory.UnEquipHouse(hero, _data.id);
    } else {
        inventory.EquipHouse(hero, _data.id, Inventory::BG_SLOT);
    }
}

}  // namespace game
