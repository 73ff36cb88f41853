#include "game/lobby_pages/camp/ui_house_element.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/brand_new.h"
#include "game/player/house_helper.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(UiHouseElement);
REGISTER_COMPONENT(UiBgElement);

namespace {

void ShowPart(const Handle<Node>& part, bool on) {
    if (part) {
        part->SetActive(on);
    }
}

}  // namespace

void UiHouseElement::Load(const Element& element) {
    icon = node()->Find<Image>("icon");
    grade = node()->TryFind<Image>("grade");
    tLv = node()->TryFind<Label>("tLv");
    oLock = node()->TryFind("oLock");
    oSelect = node()->TryFind("oSelect");
    oInvalid = node()->TryFind("oInvalid");
    oNew = node()->Find("oNew");
    oEquip = node()->Find("oEquip");
    ShowPart(oSelect, false);
    ShowPart(oInvalid, false);
    Expose("OnClick_Element", &UiHouseElement::OnClick_Element);
}

void UiHouseElement::SetUi(const HouseData::House& house, bool isEquip, Action onClick) {
    _data = house;
    onClickEquip = std::move(onClick);
    icon->SetSprite(HouseHelper::GetIcon(house.t));
    if (grade) {
        grade->SetSprite(HouseHelper::GetGradeSprite(house.g));
    }
    if (tLv) {
        tLv->SetText(Lan::Format("Str_Lv", house.l));
    }
    BrandNew& badges = LocalSaving::GetBrandNew();
    ShowPart(oLock, badges.IsHouseLock(house.id));
    oEquip->SetActive(isEquip);
    oNew->SetActive(badges.IsHouseNew(house.id, HouseHelper::GetSort(house.t)));
}

void UiHouseElement::OnClick_Element() {
    if (onClickEquip) {
        onClickEquip(this);
    }
}

void UiHouseElement::ShowSelect(bool on) {
    ShowPart(oSelect, on);
}

void UiHouseElement::ShowInvalid(bool on) {
    ShowPart(oInvalid, on);
}

bool UiHouseElement::IsInvalid() const {
    return oInvalid && oInvalid->IsActiveSelf();
}

bool UiHouseElement::IsNew() const {
    return oNew->IsActiveSelf();
}

bool UiHouseElement::IsEquip() const {
    return oEquip->IsActiveSelf();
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
    tExplain->SetText(HouseHelper::GetExplain(house.t));
}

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
