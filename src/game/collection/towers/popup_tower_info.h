#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/catalogue/buff_type.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/tower_data.h"

namespace engine {
class FigureView;
class Image;
class Label;
}  // namespace engine

namespace game {

// One upgrade buff of a tower and the level that opens it.
class UiTowerAbilityElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(UnitType towerType, BuffType buffType, int level, int idx);
    bool IsLocked() const;

private:
    Handle<Label> tNeedLv;
    Handle<Label> tExplain;
    Handle<Node> oLock;
};

// A tower's chart stats, grade, explanation and footprint, the idling tower itself, its level and pieces
// with the level-up, and the buffs that open with its level.
class Popup_TowerInfo : public UIPopUp {
public:
    // Equip, for a tower type that the player owns.
    using EquipAction = std::function<void(UnitType)>;

    // What the popup shows of a tower that is not owned.
    static TowerData::Tower NotOwned(UnitType type) { return {type, 1, 1}; }

    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;
    void SetUi(const TowerData::Tower& record);
    // The owned record, or the one of a tower not owned without the buttons.
    void Show(UnitType towerType);
    void ShowBtn(bool shown);
    // Cleared at every showing. Equip runs it for the tower shown, when that is owned.
    void SetCallBack(const Tracked* owner, EquipAction action);

    const TowerData::Tower& shown() const { return _data; }

private:
    void OnClick_Equip();
    void OnClick_Next();
    void OnClick_Prev();
    void OnClick_LvUp();
    void Reread();

    Handle<FigureView> trTower;
    Handle<Label> tName;
    Handle<Label> tExplain;
    Handle<Label> tAtk;
    Handle<Label> tApsd;
    Handle<Label> tRange;
    Handle<Label> tTile;
    Handle<Image> imgTile;
    Handle<Label> tRarity;
    Handle<Label> tLvAtt;
    std::vector<Handle<UiTowerAbilityElement>> listAbilities;
    Handle<Label> tLv;
    Handle<Label> tExp;
    Handle<Image> expGauge;
    Handle<Node> oLvUp;
    Handle<Node> oBtn;
    EquipAction onEquipped;
    TowerData::Tower _data;
};

// Which position of the selected hero's deck a tower takes.
class Popup_TowerSelect : public UIPopUp {
public:
    using Chosen = std::function<void(int)>;

    void Load(const Element& element) override;
    // The hero's deck, each position with its tower's level.
    void SetEquips(UnitType heroType, const Tracked* owner, Chosen onClicked);

private:
    void OnClick_Idx(const std::string& idx);

    std::vector<Handle<Node>> l_slots;
    std::vector<Handle<Image>> l_towerIcons;
    std::vector<Handle<Label>> l_towerLvs;
    Chosen onClicked;
};

}  // namespace game
