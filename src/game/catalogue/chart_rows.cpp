/*
 * Turns text cells of the catalogue charts into typed values, so that several catalogues can share
 * one notation. ItemHelper decides what counts as a source; the foundation helpers split the lists
 * and make the weighted pick. Nothing is cached, so each call reads its row again.
 */
#include "game/catalogue/chart_rows.h"

#include "game/catalogue/item_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"

namespace game {

std::vector<ItemAcquisition> ReadAcquisitions(const ChartRow& row) {
    std::vector<ItemAcquisition> sources;
    for (const std::string_view part : Split(row.Text("Acquisition"), '/')) {
        if (const std::optional<ItemAcquisition> source = ItemHelper::ParseAcquisition(part)) {
            sources.push_back(*source);
        }
    }
    return sources;
}

bool IsAcquiredBy(const ChartRow& row, ItemAcquisition source) {
    return ItemHelper::IsAcquiredBy(row.Text("Acquisition"), source);
}

std::vector<StatValues> ReadExtraStats(const ChartRow& row, int columns) {
    std::vector<StatValues> stats;
    // Columns count from 1. An empty cell is skipped rather than ending the loop, so a filled
    // "ExtraStat_2" still counts after a blank "ExtraStat_1".
    for (int number = 1; number <= columns; ++number) {
        const std::string column = Format("ExtraStat_{0}", number);
        if (row.Text(column).empty()) {
            continue;
        }
        const std::vector<std::string_view> halves = Split(row.Text(column), '|');
        if (halves.size() != 2) {
            row.Reject(column, "is not a stat, '|' and its values");
        }
        stats.emplace_back(StatType{RequireInt(halves[0])},
                           MainUiHelper::ConvertLStringToLFloat(Split(halves[1], '/')));
    }
    return stats;
}

std::vector<float> ReadBoxWeights(ShopID box, int lv) {
    // Level 0 reads the column "Lv_1".
    return ChartManager::GetFloatList(Chart::Chart_BoxPer, box, Format("Lv_{0}", lv + 1));
}

std::pair<StatType, int> RollAbilityStat(const ChartRow& grade) {
    // The pick is a position in "AbilityPer" that also selects from "AbilityStat", so both lists
    // must keep the same order.
    const int pick = MainUiHelper::Pick_Among_Possibility(grade.IntList("AbilityPer"));
    const StatType stat{grade.Int("AbilityStat", pick)};
    return {stat, stat == StatType::Tower_Distinct_AttPerUp ? ToInt(TowerHelper::GetRandAttackTower()) : 0};
}

}  // namespace game
