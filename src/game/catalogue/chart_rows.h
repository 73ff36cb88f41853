#pragma once

#include "game/catalogue/item_types.h"
#include "game/catalogue/player_types.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/chart.h"
#include "game/foundation/prelude.h"

#include <string_view>
#include <utility>
#include <vector>

// What the catalogue's lookups in the charts have in common.

namespace game {

// The ids of the rows whose column holds the number, in chart order.
template <class Id = int, class Number>
std::vector<Id> RowsWhere(Chart chart, std::string_view column, Number number) {
    std::vector<Id> ids;
    for (const ChartRow& row : ChartManager::GetChart(chart)) {
        if (row.Int(column) == ToInt(number)) {
            ids.push_back(static_cast<Id>(row.id()));
        }
    }
    return ids;
}

// The row's "Acquisition" cell. Parts that name no source are left out.
std::vector<ItemAcquisition> ReadAcquisitions(const ChartRow& row);
bool IsAcquiredBy(const ChartRow& row, ItemAcquisition source);
// The filled cells of "ExtraStat_1" up to that number, each written "stat|value/value".
std::vector<StatValues> ReadExtraStats(const ChartRow& row, int columns);
// A box's weights by grade at a level counted from 0.
std::vector<float> ReadBoxWeights(ShopID box, int lv);
// One ability by the weights of a grade's row, with its tower when it is about a single one.
std::pair<StatType, int> RollAbilityStat(const ChartRow& grade);

}  // namespace game
