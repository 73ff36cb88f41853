#pragma once

#include "game/foundation/chart.h"
#include "game/foundation/prelude.h"

#include <string_view>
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

}  // namespace game
