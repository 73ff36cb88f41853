#pragma once

#include "engine/scene/component.h"
#include "game/foundation/events.h"
#include "game/foundation/prelude.h"
#include "game/lobby_pages/inventory/inventory_tab.h"
#include "game/lobby_pages/merge_list.h"
#include "game/player/pet_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// One card of the pet list, with the merge's marks.
class UiPetCardElement : public MergeCard<UiPetCardElement> {
public:
    void SetUi(const PetData::Pet& pet, bool isEquip, Action onClickEquip);
    const PetData::Pet& data() const { return _data; }

    void Load(const Element& element) override;

private:
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tLv;
    Handle<Node> oLock;
    PetData::Pet _data;
};

class UiPetSetting;

// The pet tab of the Gear page: the hero's pet loadout above the player's pets in the chosen order, and a
// tile that offers more room once the storage is three quarters full. The merge popup narrows the list with
// ShowPet.
class InventorySub_Pet : public MergeList<InventoryTab, UiPetCardElement, UEventType::ShowPet> {
public:
    // Opens the list unfiltered, or, while it is open, redraws it as it is filtered.
    void Show() override { ShowFiltered(); }
    // Points at the first new card.
    void SetHero(UnitType heroType, int heroLv) override;
    void OnClickEquip(UiPetCardElement* card);
    void OnClick_Add();
    size_t shown() const { return shown_; }

    void Load(const Element& element) override;

private:
    void UpdateUi(const EntryFilter& condition) override;

    Handle<UiPetSetting> _uiPetSetting;
    Handle<UiPetCardElement> uiElement;
    Handle<Node> trPlus;
    Handle<Node> tEmpty;  // how to get pets, while there are none
    size_t shown_ = 0;
};

}  // namespace game
