/*
 * Reads the item chart and draws random items and grades from it. Every draw of an item follows
 * one path: available items are filtered by source, then by minimum grade, then where asked by
 * sort or a marker column, and one is picked from the rest. Map drops take their source and grade
 * weights from the map chart first. The same parsing of sources also serves other catalogues.
 */
#include "game/catalogue/item_helper.h"

#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"

namespace game {
namespace {

const ChartRow& RowOf(ItemType type) {
    return ChartManager::GetRow(Chart::Chart_Item, type);
}

// The guaranteed grade goes up by one every six box levels.
std::map<int, ItemGrade> CeilingsFrom(ItemGrade lowest) {
    constexpr int kBoxLevels = 19;
    constexpr int kLevelsPerGrade = 6;
    std::map<int, ItemGrade> ceilings;
    for (int level = 0; level < kBoxLevels; ++level) {
        // Integer division makes the steps: levels 0 to 5 give the lowest grade, 6 to 11 the next,
        // 12 to 17 the one after, and level 18 the third above the lowest.
        ceilings[level] = ItemGrade{ToInt(lowest) + level / kLevelsPerGrade};
    }
    return ceilings;
}

std::vector<ItemType> OfSort(std::vector<ItemType> types, ItemSort sort) {
    // The list is taken by value, so filtering leaves the caller's own list whole. GetRandDrop
    // relies on this to fall back to its unfiltered candidates.
    std::erase_if(types, [sort](ItemType type) { return ItemHelper::GetItemSort(type) != sort; });
    return types;
}

// An empty column name keeps all.
std::vector<ItemType> MarkedIn(std::vector<ItemType> types, std::string_view column) {
    // The test for an empty name must come first: it stops the lookup of a column that has no
    // name. Otherwise a 0 in the column drops the item.
    std::erase_if(types, [column](ItemType type) { return !column.empty() && RowOf(type).Int(column) == 0; });
    return types;
}

std::vector<ItemAcquisition> ParseAcquisitions(std::string_view cell) {
    std::vector<ItemAcquisition> acquisitions;
    for (const std::string_view entry : Split(cell, '/')) {
        // An entry that names no source is dropped without an error, so a misspelt source merely
        // makes the item unobtainable that way.
        if (const std::optional<ItemAcquisition> acquisition = ItemHelper::ParseAcquisition(entry)) {
            acquisitions.push_back(*acquisition);
        }
    }
    return acquisitions;
}

}  // namespace

std::map<int, ItemGrade> ItemHelper::LV_CEIL_1() {
    return CeilingsFrom(ItemGrade::Elite);
}

std::map<int, ItemGrade> ItemHelper::LV_CEIL_2() {
    return CeilingsFrom(ItemGrade::Mystery);
}

std::vector<ItemType> ItemHelper::First_Items() {
    return {ItemType::Axe, ItemType::SubWeapon, ItemType::BasicBag, ItemType::BasicHood};
}

ItemSort ItemHelper::GetItemSort(ItemType type) {
    return ItemSort{RowOf(type).Int("Sort")};
}

RangeType ItemHelper::GetRangeType(ItemType type) {
    return RangeType{RowOf(type).Int("Near")};
}

ItemGrade ItemHelper::GetMinimumItemGrade(ItemType type) {
    return ItemGrade{RowOf(type).Int("Grade")};
}

bool ItemHelper::IsAvailable(ItemType type) {
    return RowOf(type).Int("Available") != 0;
}

std::vector<std::pair<StatType, std::vector<float>>> ItemHelper::GetItemExtraStats(ItemType type) {
    constexpr int kExtraStatColumns = 5;
    std::vector<std::pair<StatType, std::vector<float>>> stats;
    // ItemType::None ends the loop before any row is looked up, so an empty slot yields no stats.
    for (int n = 1; type != ItemType::None && n <= kExtraStatColumns; ++n) {
        const std::string column = Format("ExtraStat_{0}", n);
        const std::string& cell = RowOf(type).Text(column);
        if (cell.empty()) {
            continue;
        }
        const std::vector<std::string_view> parts = Split(cell, '|');
        if (parts.size() < 2) {
            RowOf(type).Reject(column, "a '|' must follow the stat");
        }
        // The first part is the stat and the second its values, as in "12|3/5": stat 12 with 3 and
        // 5.
        stats.emplace_back(StatType{RequireInt(parts[0])},
                           MainUiHelper::ConvertLStringToLFloat(Split(parts[1], '/')));
    }
    return stats;
}

std::vector<ItemType> ItemHelper::GetAllItems(const std::function<bool(ItemType)>& exclude) {
    std::vector<ItemType> types;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Item)) {
        const ItemType type{row.id()};
        // An empty std::function throws when called, so it is tested first; without one, no
        // available item is excluded.
        if (row.Int("Available") == 1 && !(exclude && exclude(type))) {
            types.push_back(type);
        }
    }
    return types;
}

std::vector<ItemType> ItemHelper::GetAllItems(ItemSort sort) {
    return OfSort(GetAllItems(), sort);
}

std::vector<ItemType> ItemHelper::GetAllItems(ItemAcquisition acquisition) {
    // The callback says what to leave out, hence the negation.
    return GetAllItems(
        [acquisition](ItemType type) { return !IsAcquiredBy(RowOf(type).Text("Acquisition"), acquisition); });
}

std::vector<ItemAcquisition> ItemHelper::GetItemAcquisitions(ItemType type) {
    return ParseAcquisitions(RowOf(type).Text("Acquisition"));
}

std::vector<ItemType> ItemHelper::GetCandidates(ItemAcquisition acquisition, ItemGrade grade) {
    std::vector<ItemType> types = GetAllItems(acquisition);
    // The chart holds an item's lowest grade, so an item of minimum 2 is a candidate for grade 2
    // and above, but not for grade 1.
    std::erase_if(types, [grade](ItemType type) { return GetMinimumItemGrade(type) > grade; });
    return types;
}

std::optional<ItemAcquisition> ItemHelper::ParseAcquisition(std::string_view text) {
    const std::optional<int> number = ParseInt(text);
    // A number counts only if the enum names it. Any other text, an unnamed number included, goes
    // on to the lookup by name.
    if (number && IsNamed(ItemAcquisition{*number})) {
        return ItemAcquisition{*number};
    }
    return FindEnum<ItemAcquisition>(Trim(text));
}

bool ItemHelper::IsAcquiredBy(std::string_view cell, ItemAcquisition acquisition) {
    // All works as a wildcard on both sides: asked for, it matches even an empty cell; listed in
    // the cell, it matches whatever source is asked for.
    return acquisition == ItemAcquisition::All ||
           std::ranges::any_of(ParseAcquisitions(cell), [acquisition](ItemAcquisition listed) {
               return listed == acquisition || listed == ItemAcquisition::All;
           });
}

ItemType ItemHelper::GetRandItem(ItemAcquisition acquisition, ItemGrade grade, bool rand) {
    // Both branches are C strings, so the call resolves to the const char* overload and not back
    // to this one.
    return GetRandItem(acquisition, grade, rand ? "Box_Rand" : "");
}

ItemType ItemHelper::GetRandItem(ItemAcquisition acquisition, ItemGrade grade, const char* removeKey) {
    // Despite its name, `removeKey` is the column an item must be marked in to stay; "" switches
    // the filter off. It must not be null, since it becomes a string_view.
    return MainUiHelper::PickOne(MarkedIn(GetCandidates(acquisition, grade), removeKey),
                                 MainUiHelper::CurrentRandom());
}

ItemType ItemHelper::GetRandItem(ItemGrade grade, ItemSort sort, bool rand) {
    return MainUiHelper::PickOne(
        MarkedIn(OfSort(GetCandidates(ItemAcquisition::All, grade), sort), rand ? "Box_Rand" : ""));
}

ItemGrade ItemHelper::GetMapRandGrade(int mapID, int stage) {
    // The drawn position is used directly as the grade's number, so the weights must stand in the
    // order of the enum.
    return ItemGrade{DrawMapGrade(mapID, stage, "ItemGrade")};
}

int ItemHelper::DrawMapGrade(int mapID, int stage, std::string_view column) {
    const ChartRow& map = ChartManager::GetRow(Chart::Chart_MapManager, mapID);
    if (map.Text(column).empty()) {
        // A map without weights makes no draw and gives position 0.
        return 0;
    }
    if (!MapHelper::IsInfiniteStageMode(mapID)) {
        // For an ordinary map the cell itself is the list of weights, and `stage` plays no part.
        return MainUiHelper::Pick_Among_Possibility(map.FloatList(column));
    }
    constexpr Chart kBalance = Chart::Chart_MapBalance;
    // A stage without a row of its own uses the one with the highest id: if the chart ends at 200,
    // stage 250 draws with the weights of 200.
    const int row =
        ChartManager::IsIDExist(kBalance, stage) ? stage : ChartManager::GetChartMaxParserID(kBalance);
    // In the infinite mode the map's cell holds no weights but the name of the balance column that
    // does.
    return MainUiHelper::Pick_Among_Possibility(ChartManager::GetFloatList(kBalance, row, map.Text(column)));
}

ItemType ItemHelper::GetMapRandDrop(int mapID, ItemGrade grade, std::optional<ItemSort> sort) {
    const std::optional<ItemAcquisition> acquisition =
        ParseAcquisition(ChartManager::GetData(Chart::Chart_MapManager, mapID, "ItemDrop"));
    // A map whose "ItemDrop" names no source drops nothing, which callers see as ItemType::None.
    return acquisition ? GetRandDrop({*acquisition}, grade, sort) : ItemType::None;
}

ItemType ItemHelper::GetRandDrop(const std::vector<ItemAcquisition>& acquisitions, ItemGrade grade,
                                 std::optional<ItemSort> sort) {
    std::vector<ItemType> candidates;
    for (const ItemAcquisition acquisition : acquisitions) {
        // Lists are appended without removing duplicates, so an item that comes from two of the
        // sources fills two places in the pick.
        std::ranges::copy(GetCandidates(acquisition, grade), std::back_inserter(candidates));
    }
    if (candidates.empty()) {
        return ItemType::None;
    }
    const std::vector<ItemType> preferred = sort ? OfSort(candidates, *sort) : candidates;
    // The sort is a preference, not a condition: when no candidate has it, the pick falls back to
    // all of them, so a drop is not lost.
    return MainUiHelper::PickOne(preferred.empty() ? candidates : preferred);
}

}  // namespace game
