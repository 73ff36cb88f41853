#pragma once

#include <functional>

#include "game/catalogue/shop_types.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/item_data.h"
#include "game/player/relics_data.h"
#include "game/player/reward.h"

// What the reward and shop rules ask of the collection's popups. Those derive from these, so the rules need
// not know the screens.
namespace game {

// Popup_ItemInfo: the details of an item that the player owns.
class ItemInfoScreen : public UIPopUp {
public:
    virtual void SetUi(const ItemData::Item& item) = 0;
    // Leaves only the view.
    virtual void HideBtn() = 0;
};

// Popup_ItemList: everything that a random box can hold.
class BoxContentsScreen : public UIPopUp {
public:
    virtual void SetUi(const Reward& reward) = 0;
};

// Popup_NewPackage: a timed offer that has just begun.
class PackageOfferScreen : public UIPopUp {
public:
    virtual void SetUi(ShopID shopID) = 0;
};

// Popup_SelectReward: one pick among all things of a grade. It hides before it reports the pick.
class RewardChoiceScreen : public UIPopUp {
public:
    // `count` picks are left of `max`.
    virtual void SetCount(int count, int max) = 0;
    virtual void SetGrade(ItemGrade grade, int level, std::function<void(ItemType)> onSelected) = 0;
    virtual void SetGrade(HeroGrade grade, std::function<void(UnitType)> onSelected) = 0;
    virtual void SetGrade(TowerGrade grade, std::function<void(UnitType)> onSelected) = 0;
    virtual void SetGrade(RelicsGrade grade, std::function<void(RelicsData::Relics)> onSelected) = 0;
};

}  // namespace game
