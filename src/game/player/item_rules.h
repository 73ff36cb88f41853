#pragma once

#include <utility>
#include <vector>
#include "game/catalogue/item_types.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/unit_type.h"
#include "game/player/item_data.h"

namespace game {

// What the charts make of the player's items: their stats and abilities at their grade and level, the level
// of new ones, the heroes' loadouts, and the items a battle that needs several picks.
class ItemRules {
public:
    using Item = ItemData::Item;

    static int GetItemAtt(const Item& item);
    // What the item's grade, level and roll make of one of the four main stats; 0 for any other stat.
    static float GetStatValue(const Item& item, StatType stat);
    static int GetItemStat(const Item& item);
    // None and 0 past the item's last ability.
    static std::pair<StatType, float> GetItemAbility(const Item& item, int idx);
    // The level of newly granted items.
    static int GetItemLvByAccountLv();
    // Different owned items of the sort, made up to `count` with plain ones.
    static std::vector<Item> PickRandItem(int count, ItemSort sort);

    // The hero's current loadout in slot order. For a type that is not owned the item is a blank one, of type
    // None.
    static std::vector<ItemType> GetEquipItems(UnitType heroType);
    static std::vector<Item> GetEquipItemDatum(UnitType heroType);
};

}  // namespace game
