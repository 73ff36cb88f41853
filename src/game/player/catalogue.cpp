/*
 * Turns chart cells into typed values and holds the upgrade, selling and display rules shared by
 * pet, house and relics grades. The readers split text cells into lists, while GradeRules takes
 * its numbers from the chart given as its template argument. For names, colours and sprites it
 * converts a grade to the item grade of the same number, so these enums must stay aligned.
 */
#include "game/player/catalogue.h"

#include "game/catalogue/item_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/item_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/grade_rules.h"

#include <cmath>

namespace game {

std::vector<ItemAcquisition> ReadAcquisitions(const ChartRow& row) {
    std::vector<ItemAcquisition> sources;
    for (const std::string_view part : Split(row.Text("Acquisition"), '/')) {
        // Parts that cannot be parsed are left out without an error, and the rest keep their
        // order.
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
    for (int number = 1; number <= columns; ++number) {
        const std::string column = Format("ExtraStat_{0}", number);
        // Columns are numbered from 1, and an empty one is skipped without ending the search, so
        // gaps are allowed.
        if (row.Text(column).empty()) {
            continue;
        }
        // A cell such as 5|1/2/3 gives stat 5 with the values 1, 2 and 3.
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
    // Levels count from 0 but the columns from 1, so lv 0 reads Lv_1.
    return ChartManager::GetFloatList(Chart::Chart_BoxPer, box, Format("Lv_{0}", lv + 1));
}

std::pair<StatType, int> RollAbilityStat(const ChartRow& grade) {
    // AbilityPer and AbilityStat run in parallel: the position drawn by weight in the first
    // selects the stat in the second.
    const int pick = MainUiHelper::Pick_Among_Possibility(grade.IntList("AbilityPer"));
    const StatType stat{grade.Int("AbilityStat", pick)};
    // Only this stat applies to one particular tower, drawn at random here; for the others the
    // second value is 0.
    return {stat, stat == StatType::Tower_Distinct_AttPerUp ? ToInt(TowerHelper::GetRandAttackTower()) : 0};
}

template <class Grade, Chart GradeChart>
float GradeRules<Grade, GradeChart>::GetStat(StatType t, Grade g, int lv) {
    const ChartRow& row = ChartManager::GetRow(GradeChart, g);
    const std::string column = Format("Stat_{0}", t);
    // A chart without the column gives 0. A value of 2.5 gives 2.5 at lv 0 and 10 at lv 3.
    return row.Has(column) ? row.Float(column) * static_cast<float>(lv + 1) : 0;
}

template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetUpgradeMax(Grade g) {
    return ChartManager::GetDataInt(GradeChart, g, "Upgrade_Max");
}

template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetUpgradeGold(Grade g, int lv) {
    // The price of one step up from lv: with Upgrade_Gold at 100 it is 100 at lv 0 and 300 at lv
    // 2.
    return ChartManager::GetDataInt(GradeChart, g, "Upgrade_Gold") * (lv + 1);
}

template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetUpgradeGold(Grade g, int from, int to) {
    int gold = 0;
    // The level to is excluded: going from 0 to 3 at a base of 100 costs 100 + 200 + 300 = 600. If
    // from is not below to, the sum is 0.
    for (int lv = from; lv < to; ++lv) {
        gold += GetUpgradeGold(g, lv);
    }
    return gold;
}

// Refunds half the gold spent on upgrades on top of the base price. With Sell_Gold 50,
// Upgrade_Gold 100 and lv 3, that is 50 + 300 = 350.
template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetSellGold(Grade g, int lv) {
    // Halves round to the even neighbour.
    const float refund = std::nearbyint(static_cast<float>(GetUpgradeGold(g, 0, lv)) * 0.5f);
    return ChartManager::GetDataInt(GradeChart, g, "Sell_Gold") + static_cast<int>(refund);
}

template <class Grade, Chart GradeChart>
std::string GradeRules<Grade, GradeChart>::GetGradeName(Grade g) {
    // Both conditions are compiled for every grade type, so each one must have a Legendary value,
    // even though only relics take this branch.
    if (std::is_same_v<Grade, RelicsGrade> && g == Grade::Legendary) {
        return Lan::Get("ItemGrade_Legendary");
    }
    return ItemDisplay::GetItemGradeName(ItemGrade{ToInt(g)});
}

template <class Grade, Chart GradeChart>
std::string GradeRules<Grade, GradeChart>::GetGradeColorString(Grade g) {
    return ItemDisplay::GetItemGradeColorString(ItemGrade{ToInt(g)});
}

template <class Grade, Chart GradeChart>
Color GradeRules<Grade, GradeChart>::GetGradeColor(Grade g) {
    return ItemDisplay::GetGradeColor(ItemGrade{ToInt(g)});
}

template <class Grade, Chart GradeChart>
std::string GradeRules<Grade, GradeChart>::GetGradeSprite(Grade g) {
    return ItemDisplay::GetItemGradeSprite(ItemGrade{ToInt(g)});
}

template <class Grade, Chart GradeChart>
std::string GradeRules<Grade, GradeChart>::GetGradeTag(Grade g) {
    return Colored("[" + GetGradeName(g) + "]", GetGradeColorString(g));
}

// The template bodies live in this source file, so a further grade type needs its own
// instantiation here to link.
template class GradeRules<PetGrade, Chart::Chart_PetGrade>;
template class GradeRules<HouseGrade, Chart::Chart_HousingGrade>;
template class GradeRules<RelicsGrade, Chart::Chart_RelicsGrade>;

}  // namespace game
