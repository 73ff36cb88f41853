#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/lobby_pages/inventory/inventory_tab.h"
#include "game/player/tower_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// One collectible tower: its level and pieces towards the next, or locked while not owned.
class UiTowerCardElement : public Component {
public:
    using EquipAction = std::function<void(UnitType)>;

    void Load(const Element& element) override;
    void SetUi(UnitType towerType, const Tracked* owner, EquipAction onEquipped);
    void SetUi(const TowerData::Tower* tower);
    void OnClick_Tower();
    bool IsNew() const;
    bool IsOwned() const { return _data.has_value(); }

    UnitType _towerType{};

private:
    Handle<Image> icon;
    Handle<Node> oEquip;
    Handle<Node> oLock;
    Handle<Node> oNew;
    Handle<Node> oLv;
    Handle<Label> tLv;
    Handle<Label> tExp;
    Handle<Image> expGauge;
    EquipAction onClickEquip;
    std::optional<TowerData::Tower> _data;
};

// Tab 1 of the Gear page: every tower, owned ones first, and the way into the selected hero's deck.
class InventorySub_Tower : public InventoryTab {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void Show() override;

private:
    void UpdateUi();
    void OnClick_EquipTower(UnitType towerType);

    Handle<UiTowerCardElement> _uiTowerCardElement;
    std::vector<Handle<UiTowerCardElement>> _listElements;
};

}  // namespace game
