#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/collection/items/popup_item_info.h"
#include "game/foundation/widgets/ui_reward_element.h"

namespace game {

struct ApiCallBack;

// A stored item in the storage's list. A tap goes to the storage rather than to the item's details.
class UiItemStorageElement : public UiRewardElement {
public:
    using Clicked = std::function<void(UiItemStorageElement*)>;

    void SetUi(std::int64_t id, const Tracked* owner, Clicked clicked);
    void OnClick_Element() override;

    std::int64_t itemID = 0;

private:
    Clicked onClicked;
};

// The items that wait because an item of their type is in use.
class Popup_ItemStorage : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void UpdateUi();
    // Goes through every stored item, one lamp after the other.
    void OnClick_Lamp();

private:
    void OnClick_StorageElement(UiItemStorageElement* cell);
    void OnClick_Discard();
    void Discard(int grade);

    std::vector<Handle<UiItemStorageElement>> listElements;
    Handle<Label> tCount;
    Handle<Node> tEmpty;
    Handle<Node> oBtnDiscard;
};

// The stored item beside the one in use, with arrows where their main stats differ.
class UiItemInfo_Lamp : public UiItemInfo {
public:
    void Load(const Element& element) override;
    using UiItemInfo::SetUi;
    void SetUi(const ItemData::Item& src, const ItemData::Item& dst);
    // Shown, and pointing up.
    std::pair<bool, bool> Arrow() const;

private:
    Handle<OnOff> buffOrNerf;
    Color normal;
    Color red;
    Color green;
};

// One stored item against the item of its type in use: take it, take it with the old abilities, or break
// it down.
class Popup_Lamp : public UIPopUp {
public:
    using Next = std::function<void()>;

    void Load(const Element& element) override;
    void SetUi(const ItemData::Item& src, const ItemData::Item& dst, const Tracked* owner, Next next);

private:
    void OnClick_Change();
    void OnClick_Heritage();
    void OnClick_Discard();
    // Asks first when the step would lose something.
    void Confirm(const std::string& question, std::function<void()> request);
    void Answer(const ApiCallBack& result);

    Handle<UiItemInfo> _uiItem_src;
    Handle<Node> oLock;
    Handle<UiItemInfo_Lamp> _uiItem_dst;
    Handle<Node> oHeritage;
    Handle<Label> tHeritage;
    ItemData::Item src;
    ItemData::Item dst;
    Next next;
};

}  // namespace game
