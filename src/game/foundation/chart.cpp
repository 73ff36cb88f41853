/*
 * Caches the parsed tables and answers lookups from them. Nearly every getter goes through GetRow,
 * and so through GetChart, which applies a replacement from dictAB and parses the table when it is
 * first needed. Sheets are a second form of the same data with a cache of their own, so whatever
 * changes a chart's text must drop both.
 */
#include "game/foundation/chart.h"

#include "game/foundation/asset_manager.h"
#include "game/foundation/csv_reader.h"

namespace game {
namespace {

std::unordered_map<Chart, std::unique_ptr<ChartTable>> parserData;
std::unordered_map<Chart, ChartSheet> sheetData;
std::unordered_map<Chart, Chart> dictAB;

}  // namespace

const ChartTable& ChartManager::GetChart(Chart chart) {
    if (!dictAB.empty() && dictAB.contains(chart)) {
        // Replacements are not chained: with A to B and B to C, asking for A gives B.
        chart = dictAB.at(chart);
    }
    // If reading throws, the slot stays null and the next call tries again. Names that share a
    // value share a slot, so Normal_3 gets the table of Normal_2.
    std::unique_ptr<ChartTable>& table = parserData[chart];
    if (!table) {
        table = CSVReader::ReadFile(EnumName(chart));
    }
    return *table;
}

const ChartSheet& ChartManager::GetSheet(Chart chart) {
    if (!sheetData.contains(chart)) {
        sheetData.emplace(chart, CSVReader::ReadMap(EnumName(chart)));
    }
    return sheetData.at(chart);
}

std::string ChartManager::GetData(Chart chart, RowId id, std::string_view column, int idx) {
    return std::string(GetRow(chart, id).Element(column, idx));
}

int ChartManager::GetDataInt(Chart chart, RowId id, std::string_view column, int idx) {
    return GetRow(chart, id).Int(column, idx);
}

float ChartManager::GetDataFloat(Chart chart, RowId id, std::string_view column, int idx) {
    return GetRow(chart, id).Float(column, idx);
}

std::vector<int> ChartManager::GetIntList(Chart chart, RowId id, std::string_view column) {
    return GetRow(chart, id).IntList(column);
}

std::vector<float> ChartManager::GetFloatList(Chart chart, RowId id, std::string_view column) {
    return GetRow(chart, id).FloatList(column);
}

int ChartManager::GetClientData(RowId id, std::string_view column, int idx) {
    return GetDataInt(Chart::Chart_ClientData, id, column, idx);
}

float ChartManager::GetClientData_Float(RowId id, std::string_view column, int idx) {
    return GetDataFloat(Chart::Chart_ClientData, id, column, idx);
}

bool ChartManager::IsIDExist(Chart chart, RowId id) {
    // Find reports a missing row as null, where GetRow would throw. The two checks below do use
    // GetRow, so they need an existing row.
    return GetChart(chart).Find(id) != nullptr;
}

bool ChartManager::IsKeyExist(Chart chart, RowId id, std::string_view column) {
    return GetRow(chart, id).Has(column);
}

bool ChartManager::IsValue(Chart chart, RowId id, std::string_view column) {
    return !GetRow(chart, id).Text(column).empty();
}

int ChartManager::GetMaxIdx(Chart chart, RowId id, std::string_view column) {
    const std::string& cell = GetRow(chart, id).Text(column);
    // Elements are one more than separators: "3/5/8" has two and gives 3. The empty cell needs its
    // own case, or it would count as 1.
    return cell.empty() ? 0 : static_cast<int>(std::ranges::count(cell, '/')) + 1;
}

int ChartManager::GetChartMaxParserID(Chart chart) {
    const ChartTable& table = GetChart(chart);
    // max_element returns the end of an empty range, which must not be dereferenced.
    if (table.size() == 0) {
        Fail("{}.csv has no rows", table.name());
    }
    // Compares ids, so the rows need not be sorted.
    return std::ranges::max_element(table, {}, &ChartRow::id)->id();
}

int ChartManager::GetChartCount(Chart chart) {
    return GetChart(chart).size();
}

void ChartManager::Add_AB(Chart chart, Chart replacement) {
    // Affects later lookups only; a reference already taken still leads to the original table.
    dictAB[chart] = replacement;
}

void ChartManager::UseText(Chart chart, std::string csv) {
    AssetManager::SetCSV(EnumName(chart), std::move(csv));
    // Without dropping both parsed forms, lookups would go on answering from the old text. This
    // ends the life of references into this chart.
    parserData.erase(chart);
    sheetData.erase(chart);
}

void ChartManager::ClearChart() {
    // Replacements and the texts held by AssetManager survive, so a text set through UseText is
    // parsed again on next use.
    parserData.clear();
    sheetData.clear();
}

}  // namespace game
