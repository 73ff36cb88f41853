#pragma once

#include <vector>

#include "game/catalogue/item_types.h"
#include "game/lobby/linked_screens.h"

namespace engine {
class Label;
}

namespace game {

class UiRewardElement;
enum class UnitType : int;

// What can come out of something: a random box with the share of each result, the item box at the player's
// level with each item's chance, or what a map or another source drops.
class Popup_ItemList : public DropListScreen {
public:
    void SetUi(const Reward& reward) override;
    void SetBox();
    void SetMapID(int mapID) override;
    void SetUi(ItemAcquisition acquisition) override;
    void SetUi(std::vector<ItemType> items, std::vector<UnitType> pets);

    void Load(const Element& element) override;

private:
    UiRewardElement* GetUi(size_t idx);
    // Every entry with the same share.
    void ShowEvenly(const std::vector<Reward>& entries);

    Handle<Label> tExplain;
    std::vector<Handle<UiRewardElement>> listRewards;
};

}  // namespace game
