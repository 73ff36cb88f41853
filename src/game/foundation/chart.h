#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/chart_names.h"
#include "game/foundation/chart_table.h"

namespace game {

// Answers every lookup into the tables of data/, each loaded on first use. A missing table, row, column or
// element throws; a text that is no number reads as 0. `idx` picks an element of a '/'-separated cell, and
// -1 means the whole cell.
class ChartManager {
public:
    // What these three return stays valid until ClearChart.
    static const ChartTable& GetChart(Chart chart);
    static const ChartRow& GetRow(Chart chart, RowId id) { return GetChart(chart).At(id); }
    static const ChartSheet& GetSheet(Chart chart);

    static std::string GetData(Chart chart, RowId id, std::string_view column, int idx = -1);
    static int GetDataInt(Chart chart, RowId id, std::string_view column, int idx = -1);
    static float GetDataFloat(Chart chart, RowId id, std::string_view column, int idx = -1);
    // Every element of the cell; none for an empty cell. Here a text that is no number throws.
    static std::vector<int> GetIntList(Chart chart, RowId id, std::string_view column);
    static std::vector<float> GetFloatList(Chart chart, RowId id, std::string_view column);
    static int GetClientData(RowId id, std::string_view column, int idx = -1);
    static float GetClientData_Float(RowId id, std::string_view column, int idx = -1);

    static bool IsIDExist(Chart chart, RowId id);
    // Whether the row has the column.
    static bool IsKeyExist(Chart chart, RowId id, std::string_view column);
    static bool IsData(Chart chart, RowId id, std::string_view column) {
        return IsKeyExist(chart, id, column);
    }
    // Whether the cell holds anything.
    static bool IsValue(Chart chart, RowId id, std::string_view column);
    // The number of elements in the cell.
    static int GetMaxIdx(Chart chart, RowId id, std::string_view column);
    static int GetChartMaxParserID(Chart chart);
    static int GetChartCount(Chart chart);

    // From now on `replacement` answers for `chart`, for trying out two balances side by side.
    static void Add_AB(Chart chart, Chart replacement);
    // Reads the chart from this text instead of its file, so that a test does not depend on the balance.
    static void UseText(Chart chart, std::string csv);
    static void ClearChart();
};

}  // namespace game
