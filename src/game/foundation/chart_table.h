#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/strings.h"
#include "game/foundation/prelude.h"

namespace game {

// The id of a chart row. Most charts are keyed by an enumeration, whose values are accepted as they are.
struct RowId {
    RowId(int id) : value(id) {}
    template <class Enum>
    requires std::is_enum_v<Enum> RowId(Enum id) : value(static_cast<int>(id)) {}

    int value;
};

class ChartTable;

// One row of a chart. Asking for a column or an element that it lacks throws; a text that is no number
// reads as 0. `idx` picks an element of a '/'-separated cell, and -1 means the whole cell.
class ChartRow {
public:
    ChartRow(const ChartTable& table, int id, std::vector<std::string> cells);

    int id() const { return id_; }
    bool Has(std::string_view column) const;
    const std::string& Text(std::string_view column) const { return Find(column).text; }
    std::string_view Element(std::string_view column, int idx) const;
    int Int(std::string_view column, int idx = -1) const;
    float Float(std::string_view column, int idx = -1) const;
    // Every element of a '/'-separated cell; none for an empty cell. Here a text that is no number throws.
    std::vector<int> IntList(std::string_view column) const;
    std::vector<float> FloatList(std::string_view column) const;

    // Throws an error that names this row's file, its id and the column.
    [[noreturn]] void Reject(std::string_view column, std::string_view problem) const;

private:
    // Numbers are parsed when the table loads, because battles read them all the time.
    struct Cell {
        std::string text;
        int whole;
        float fraction;
    };

    const Cell& Find(std::string_view column) const;
    template <class Number>
    std::vector<Number> List(std::string_view column, Number (*parse)(std::string_view)) const;

    const ChartTable* table_;
    int id_;
    std::vector<Cell> cells_;
};

// A loaded chart. It iterates in file order, which seeded draws and first-match lookups rely on.
class ChartTable {
public:
    ChartTable(std::string name, const std::vector<std::string>& header);
    ChartTable(const ChartTable&) = delete;
    ChartTable& operator=(const ChartTable&) = delete;

    void Add(int id, std::vector<std::string> cells);

    const std::string& name() const { return name_; }
    const ChartRow* Find(RowId id) const;
    const ChartRow& At(RowId id) const;
    int size() const { return static_cast<int>(rows_.size()); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    friend class ChartRow;

    std::string name_;
    StringMap<size_t> columns_;
    std::vector<ChartRow> rows_;
    std::unordered_map<int, size_t> rowById_;
};

// A table of whole numbers without a header.
using ChartSheet = std::vector<std::vector<int>>;

}  // namespace game
