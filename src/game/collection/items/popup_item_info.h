#pragma once

#include <functional>
#include <map>

#include "game/foundation/popups/collection_screens.h"
#include "game/player/item_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class OnOff;
class UiAddAbility;

// An item's icon, grade, name, tag, level, main stat, description and extra abilities.
class UiItemInfo : public Component {
public:
    void Load(const Element& element) override;
    virtual void SetUi(const ItemData::Item& item);
    std::string GetIcon() const;

    // The main stat as the player reads it: its label key, or none for a stat without one, and its value.
    static std::optional<std::string> StatLabel(StatType stat);
    static int StatValue(const ItemData::Item& item);

protected:
    Handle<Label> tStat;

private:
    Handle<Image> icon;
    Handle<Label> tExplain;
    Handle<Image> grade;
    Handle<Label> tName;
    Handle<Label> tLv;
    Handle<Label> tTag;
    Handle<Label> tGrade;  // the grade's name, on its colour
    Handle<UiAddAbility> _uiAddAbility;
    std::int64_t _id = 0;
    ItemType _itemType{};
};

// The details of one item, with equip, lock, the two cube rerolls and a level-up for an owned item. An
// item seen from elsewhere (a reward, a chat, a card not owned) is shown with HideBtn: nothing to act on.
class Popup_ItemInfo : public ItemInfoScreen {
public:
    using EquipAction = std::function<void()>;

    void Load(const Element& element) override;
    void ShowUI() override;
    void SetUi(const ItemData::Item& item) override;
    void HideBtn() override;
    // What Equip does, once. Without one, Equip only closes.
    void SetCallBack(const Tracked* owner, EquipAction action);

    const ItemData::Item& shown() const { return item_; }

private:
    void OnClick_Equip();
    void OnClick_Lock();
    void OnClick_Reroll_9();
    void OnClick_Reroll_10();
    void OnClick_LvUp();
    // The random cube's draw for this item.
    void DrawRandom();
    void Redraw();

    Handle<UiItemInfo> _uiItemInfo;
    Handle<Label> tHowToGet;  // for an item the player does not have yet
    Handle<Node> oLock;
    Handle<OnOff> lockToggle;
    Handle<Node> oBtn;
    Handle<Node> oBtnReroll_9;
    Handle<Node> oBtnReroll_10;
    Handle<Node> oBtn_LvUp;
    EquipAction onClickEquip;
    ItemData::Item item_;
    bool viewOnly_ = false;
};

// The order and the filter of the Gear page's item list.
class Popup_ItemFilter : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;

private:
    void UpdateUi();
    void OnClick_Sort(const std::string& go);
    void OnClick_Show(const std::string& go);

    Handle<Label> tSort;
    Handle<Label> tShow;
};

}  // namespace game
