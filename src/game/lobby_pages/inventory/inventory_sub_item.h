#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "game/lobby_pages/inventory/inventory_tab.h"
#include "game/player/item_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// One item of the catalogue: owned with its level, grade and marks, or not owned at its base grade.
class UiItemCardElement : public Component {
public:
    using EquipAction = std::function<void(UiItemCardElement*)>;

    void Load(const Element& element) override;
    void SetUi(ItemType itemType, const Tracked* owner, EquipAction onEquipped);
    void SetUi(const ItemData::Item* item);
    void OnClick_Element();
    bool IsNew() const;
    bool IsLock() const;
    bool IsOwned() const { return _data.has_value(); }

    ItemType _itemType{};
    ItemGrade _itemGrade{};
    int _lv = 0;

private:
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tLv;
    Handle<Node> oNew;
    Handle<Node> oNoHave;
    Handle<Node> oLock;
    Handle<Node> oEquip;
    EquipAction onClickEquip;
    std::optional<ItemData::Item> _data;
};

// Tab 0 of the Gear page: every available item in four lists, one per sort, in the order and with the
// filter that Popup_ItemFilter chose.
class InventorySub_Item : public InventoryTab {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void Show() override;

    // The cards of one sort in the order shown, hidden ones included.
    std::vector<UiItemCardElement*> Cards(ItemSort sort) const;

private:
    void UpdateUi();
    void OnClickEquipped(UiItemCardElement* card);

    Handle<UiItemCardElement> _uiItemElement;
    std::vector<Handle<Node>> l_trParents;
    std::map<ItemSort, std::vector<Handle<UiItemCardElement>>> _dictItemElements;
};

}  // namespace game
