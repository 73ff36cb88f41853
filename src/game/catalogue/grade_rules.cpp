/*
 * Computes stats and gold from one chart row per grade, with levels counted from 0. The prices
 * build on each other: the price of one step is summed over a range, and that sum from level 0
 * sets the refund on a sale.
 */
#include "game/catalogue/grade_rules.h"

#include "game/foundation/chart.h"
#include "game/foundation/text_format.h"

#include <cmath>

namespace game {

template <class Grade, Chart GradeChart>
float GradeRules<Grade, GradeChart>::GetStat(StatType t, Grade g, int lv) {
    const ChartRow& row = ChartManager::GetRow(GradeChart, g);
    const std::string column = Format("Stat_{0}", t);
    // Growth is linear: a cell of 2.5 gives 2.5 at level 0 and 10 at level 3.
    return row.Has(column) ? row.Float(column) * static_cast<float>(lv + 1) : 0;
}

template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetUpgradeMax(Grade g) {
    return ChartManager::GetDataInt(GradeChart, g, "Upgrade_Max");
}

template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetUpgradeGold(Grade g, int lv) {
    return ChartManager::GetDataInt(GradeChart, g, "Upgrade_Gold") * (lv + 1);
}

template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetUpgradeGold(Grade g, int from, int to) {
    int gold = 0;
    // With "Upgrade_Gold" at 100, going from 0 to 3 costs 100 + 200 + 300 = 600. The sum is 0 when
    // `from` is not below `to`.
    for (int lv = from; lv < to; ++lv) {
        gold += GetUpgradeGold(g, lv);
    }
    return gold;
}

template <class Grade, Chart GradeChart>
int GradeRules<Grade, GradeChart>::GetSellGold(Grade g, int lv) {
    // Halves round to the even neighbour.
    const float refund = std::nearbyint(static_cast<float>(GetUpgradeGold(g, 0, lv)) * 0.5f);
    return ChartManager::GetDataInt(GradeChart, g, "Sell_Gold") + static_cast<int>(refund);
}

// The template bodies live in this source file, so a new kind needs its own line here to link.
template class GradeRules<PetGrade, Chart::Chart_PetGrade>;
template class GradeRules<HouseGrade, Chart::Chart_HousingGrade>;
template class GradeRules<RelicsGrade, Chart::Chart_RelicsGrade>;

}  // namespace game
