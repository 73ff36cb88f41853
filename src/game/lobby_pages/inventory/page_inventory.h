#pragma once

#include <optional>
#include <vector>

#include "game/catalogue/player_types.h"
#include "game/lobby/shell/lobby_page.h"
#include "game/player/item_data.h"
#include "game/player/tower_data.h"

namespace engine {
class Image;
class Label;
class Toggle;
}  // namespace engine

namespace game {

class InventoryTab;
class OnOff;
class TabView;
class UiHeroPreview;

// One item slot of the selected hero's loadout. Its template says which sort of item it holds.
class UiItemSetElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(ItemType itemType);
    void SetUi(const ItemData::Item& item);
    // No item of the slot's type is owned.
    void SetEmpty();
    void OnClick_Element();

    ItemSort _itemSort{};
    ItemType _itemType{};

private:
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tLv;
    std::optional<ItemData::Item> _data;
};

// One position of the selected hero's tower deck.
class UiTowerSetElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(UnitType towerType);
    void SetUi(const std::optional<TowerData::Tower>& tower);
    void OnClick_Element();

    UnitType towerType{};

private:
    Handle<Image> icon;
    Handle<Label> tLv;
    std::optional<TowerData::Tower> _data;
};

// The Gear page: the selected hero wearing its loadout, with its items, deck, pets, skin and preset, above
// a row of tabs. It changes nothing but the device's loadout record, and redraws when that or the player's
// record is saved.
class Page_Inventory : public LobbyPage {
public:
    static void CheckTicker();
    // Null when the page is not there.
    static Page_Inventory* instance();
    static UiItemSetElement* GetUiItemSetElement(ItemSort itemSort);

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnRemove() override;
    void GoSort(int tab, float scrollPosition) override;
    void ShowPage(const PageRequest& request) override;
    void HidePage() override;
    void DataSaved() override { UpdateUi(); }

    int openTab() const { return sort; }

private:
    void OnClick_Preset(const std::string& preset);
    void OnClick_ChangeHero();
    void OnClick_Skin();
    void UpdateUi();
    void DrawLoadout(UnitType heroType);
    void Recover();
    InventoryTab* FindTab(int tab) const;
    static bool PetsOpen();
    void OnClick_PetSlot();

    std::vector<Handle<UiItemSetElement>> listItemSetElements;
    std::vector<Handle<UiTowerSetElement>> listTowerSetElements;
    Handle<UiHeroPreview> _heroPreview;
    Handle<Image> _skin;
    std::vector<Handle<Image>> l_pets;
    // What an empty pet slot shows: a plus once pets are open, else a lock.
    std::vector<Handle<Node>> l_petPlus;
    std::vector<Handle<Node>> l_petLocks;
    Handle<TabView> tabView_;
    // In the order of the tab buttons.
    std::vector<Handle<InventoryTab>> tabs_;
    Handle<Node> oPreset;
    std::vector<Handle<OnOff>> l_presets;
    Handle<Node> oFilter;
    Handle<Node> oInventoryBox;
    Handle<Node> oBtnPet;
    Handle<Node> oBtnSkin;
    bool recovering_ = false;
};

}  // namespace game
