#pragma once

#include "game/collection/detail_popup.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/house_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class OnOff;
class UiAddAbility;
enum class UnitType : int;

// One house of the player's: what it gives, and its placing in the selected hero's camp, its lock, its
// upgrades by one or three levels, and its sale. It reads the house again by id after every change.
class Popup_HouseInfo : public UIPopUp {
public:
    void SetUi(const HouseData::House& shown, UnitType hero);
    void UpdateUi();
    void OnClick_Upgrade(int up);
    void OnClick_Sell();
    void OnClick_Equip();
    void OnClick_UnEquip();
    void OnClick_Lock();
    std::int64_t ID() const { return id_; }

    void Load(const Element& element) override;

private:
    Handle<Image> icon;
    Handle<Label> grade;
    Handle<Node> imgGrade;
    Handle<Label> tName;
    Handle<Label> tBasic;
    Handle<Label> tExplain;
    Handle<UiAddAbility> _uiAddAbility;
    Handle<OnOff> oLock;
    detail_popup::Buttons buttons;

    UnitType heroType{};
    HouseData::House house;
    std::int64_t id_ = -1;
};

// Every house there is, in rows by the account level that brings it.
class Popup_HousingList : public UIPopUp {
public:
    void Load(const Element& element) override;
    void OnCreate() override;

private:
    std::vector<Handle<Node>> listElement;
};

}  // namespace game
