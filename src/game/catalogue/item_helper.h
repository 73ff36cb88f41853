#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include "game/catalogue/item_types.h"
#include "game/catalogue/stat_type.h"

namespace game {

// The catalogue of the hero's equipment, over Chart_Item and Chart_Grade. Lists keep the chart's order.
class ItemHelper {
public:
    // Every 30th and every 100th item box adds a guaranteed item, whose grade grows with the box's level.
    static constexpr int ITEM_ELITE_CEIL = 30;
    static constexpr int ITEM_MYSTERY_CEIL = 100;
    static std::map<int, ItemGrade> LV_CEIL_1();
    static std::map<int, ItemGrade> LV_CEIL_2();
    // What a new player starts with, one of each sort.
    static std::vector<ItemType> First_Items();

    static ItemSort GetItemSort(ItemType type);
    static RangeType GetRangeType(ItemType type);
    static ItemGrade GetMinimumItemGrade(ItemType type);
    static bool IsAvailable(ItemType type);
    static std::vector<std::pair<StatType, std::vector<float>>> GetItemExtraStats(ItemType type);

    static std::vector<ItemType> GetAllItems(const std::function<bool(ItemType)>& exclude = {});
    static std::vector<ItemType> GetAllItems(ItemSort sort);
    static std::vector<ItemType> GetAllItems(ItemAcquisition acquisition);
    static std::vector<ItemAcquisition> GetItemAcquisitions(ItemType type);
    // What that source can give at that grade.
    static std::vector<ItemType> GetCandidates(ItemAcquisition acquisition, ItemGrade grade);
    // An acquisition as charts write it, by name or by number.
    static std::optional<ItemAcquisition> ParseAcquisition(std::string_view text);
    // Whether a '/'-separated "Acquisition" cell allows the source. Pets and houses use the same form.
    static bool IsAcquiredBy(std::string_view cell, ItemAcquisition acquisition);

    // Uniform picks, which throw without a candidate. `rand` keeps to the items of random rewards, and
    // `removeKey` to those with a mark in that column.
    static ItemType GetRandItem(ItemAcquisition acquisition, ItemGrade grade, bool rand);
    static ItemType GetRandItem(ItemAcquisition acquisition, ItemGrade grade, const char* removeKey);
    static ItemType GetRandItem(ItemGrade grade, ItemSort sort, bool rand);

    // Battle drops. A drop without a candidate is None; a sort is only a preference.
    static ItemGrade GetMapRandGrade(int mapID, int stage);
    // A grade drawn by the weights in a column of the map's row, or of the stage's row in an endless map.
    static int DrawMapGrade(int mapID, int stage, std::string_view column);
    static ItemType GetMapRandDrop(int mapID, ItemGrade grade, std::optional<ItemSort> sort = {});
    static ItemType GetRandDrop(const std::vector<ItemAcquisition>& acquisitions, ItemGrade grade,
                                std::optional<ItemSort> sort);
};

}  // namespace game
