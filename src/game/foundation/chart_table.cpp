/*
 * Holds a parsed table in memory and answers lookups by row id and column name. The table maps
 * each header name to a position, while a row keeps its cells and a pointer back to the table, so
 * column lookups go through the table's map. That pointer ties the rows to the table's address. A
 * failed column or element lookup ends in Reject, whose message names table, row and column.
 */
#include "game/foundation/chart_table.h"

#include "game/foundation/text_format.h"

namespace game {

ChartRow::ChartRow(const ChartTable& table, int id, std::vector<std::string> cells)
    : table_(&table), id_(id) {
    cells_.reserve(cells.size());
    for (std::string& text : cells) {
        // Both numeric forms are taken before the text is moved into the cell, because the move
        // may leave it empty.
        const int whole = ParseInt(text).value_or(0);
        const float fraction = ParseFloat(text).value_or(0.0f);
        cells_.push_back({std::move(text), whole, fraction});
    }
}

bool ChartRow::Has(std::string_view column) const {
    const auto found = table_->columns_.find(column);
    // A row may have fewer cells than the header. With five columns and three cells, positions 3
    // and 4 count as absent.
    return found != table_->columns_.end() && found->second < cells_.size();
}

const ChartRow::Cell& ChartRow::Find(std::string_view column) const {
    const auto found = table_->columns_.find(column);
    if (found == table_->columns_.end() || found->second >= cells_.size()) {
        Reject(column, "the row has no such column");
    }
    // Reject does not return, so the index is in range here.
    return cells_[found->second];
}

std::string_view ChartRow::Element(std::string_view column, int idx) const {
    std::string_view rest = Text(column);
    if (idx == -1 || rest.empty()) {
        return rest;
    }
    // Each pass drops one element and its slash: for "10/20/30" and idx 2 the rest becomes
    // "20/30", then "30". A negative idx other than -1 runs out of slashes and is rejected.
    for (int skipped = 0; skipped != idx; ++skipped) {
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) {
            Reject(column, fmt::format("the cell has no element {}", idx));
        }
        rest.remove_prefix(slash + 1);
    }
    // For the last element find gives npos, and substr then takes all that is left.
    return rest.substr(0, rest.find('/'));
}

int ChartRow::Int(std::string_view column, int idx) const {
    // The whole cell uses the number stored at load, while an element is parsed anew on each call.
    return idx == -1 ? Find(column).whole : ParseInt(Element(column, idx)).value_or(0);
}

float ChartRow::Float(std::string_view column, int idx) const {
    return idx == -1 ? Find(column).fraction : ParseFloat(Element(column, idx)).value_or(0.0f);
}

template <class Number>
std::vector<Number> ChartRow::List(std::string_view column, Number (*parse)(std::string_view)) const {
    const std::string& text = Text(column);
    std::vector<Number> numbers;
    if (text.empty()) {
        return numbers;
    }
    try {
        for (std::string_view part : Split(text, '/')) {
            numbers.push_back(parse(part));
        }
    } catch (const Error& error) {
        Reject(column, error.what());
    }
    return numbers;
}

std::vector<int> ChartRow::IntList(std::string_view column) const {
    return List(column, RequireInt);
}

std::vector<float> ChartRow::FloatList(std::string_view column) const {
    return List(column, RequireFloat);
}

void ChartRow::Reject(std::string_view column, std::string_view problem) const {
    Fail("{}.csv, row {}, column {}: {}", table_->name(), id_, column, problem);
}

ChartTable::ChartTable(std::string name, const std::vector<std::string>& header) : name_(std::move(name)) {
    for (const std::string& column : header) {
        // The size is read before the insertion, so it is the new column's position: 0 for the
        // first, 1 for the second.
        if (!columns_.emplace(column, columns_.size()).second) {
            Fail("{}.csv, header: two columns are named '{}'", name_, column);
        }
    }
}

void ChartTable::Add(int id, std::vector<std::string> cells) {
    if (cells.size() > columns_.size()) {
        Fail("{}.csv, row {}, column {}: the header has only {} columns", name_, id, cells.size(),
             columns_.size());
    }
    // The index must be taken before the row is appended; afterwards the size would be one too
    // high.
    if (!rowById_.emplace(id, rows_.size()).second) {
        Fail("{}.csv, row {}, column 1: two rows have this id", name_, id);
    }
    rows_.emplace_back(*this, id, std::move(cells));
}

const ChartRow* ChartTable::Find(RowId id) const {
    const auto found = rowById_.find(id.value);
    // The pointer leads into rows_, so a later Add that reallocates the vector invalidates it.
    return found == rowById_.end() ? nullptr : &rows_[found->second];
}

const ChartRow& ChartTable::At(RowId id) const {
    if (const ChartRow* row = Find(id)) {
        return *row;
    }
    Fail("{}.csv has no row {}", name_, id.value);
}

}  // namespace game
