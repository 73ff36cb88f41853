/*
 * Turns CSV text from the asset manager into charts, number sheets and one merged language table.
 * ReadLines cuts the text into lines; charts and language tables then go through SplitCells and
 * Clean, while number sheets are split at every comma. Input that breaks a format's rules ends in
 * Fail with a message that names the file.
 */
#include "game/foundation/csv_reader.h"

#include "game/foundation/asset_manager.h"

namespace game {
namespace {

constexpr size_t START_ROW = 0;  // The header.
constexpr char kQuote = '"';

std::vector<std::string_view> ReadLines(const std::string& name) {
    const std::string* file = AssetManager::GetCSV(name);
    if (!file) {
        Fail("There is no table {}.csv", name);
    }
    // The lines are views into the asset manager's string and must not outlive it.
    std::vector<std::string_view> lines;
    std::string_view rest = *file;
    for (size_t end = rest.find_first_of("\r\n"); end != rest.npos; end = rest.find_first_of("\r\n")) {
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
        // A pair in either order is one break, so "a\r\nb" gives two lines and no empty one
        // between them.
        rest.remove_prefix(rest.starts_with("\r\n") || rest.starts_with("\n\r") ? 2 : 1);
    }
    // The remainder is added even when empty, so there is at least one line and reading the header
    // line is valid.
    lines.push_back(rest);
    return lines;
}

// A comma separates cells only when an even number of quotes follows it.
std::vector<std::string> SplitCells(std::string_view line) {
    // In a,"b,c" two quotes follow the first comma, which splits, and one follows the second,
    // which stays in its cell.
    auto quotesAhead = std::ranges::count(line, kQuote);
    std::vector<std::string> cells(1);
    for (const char letter : line) {
        if (letter == ',' && quotesAhead % 2 == 0) {
            cells.emplace_back();
        } else {
            quotesAhead -= letter == kQuote ? 1 : 0;
            cells.back() += letter;
        }
    }
    return cells;
}

std::string Clean(std::string cell) {
    constexpr std::string_view kBreak = "<br>";
    // For a cell of nothing but quotes the search gives npos, and adding 1 wraps to 0, so the
    // whole cell is erased.
    cell.erase(cell.find_last_not_of(kQuote) + 1);
    cell.erase(0, cell.find_first_not_of(kQuote));
    std::erase(cell, '\\');
    for (size_t at = cell.find(kBreak); at != cell.npos; at = cell.find(kBreak, at)) {
        cell.replace(at, kBreak.size(), "\n");
    }
    return cell;
}

}  // namespace

std::unique_ptr<ChartTable> CSVReader::ReadFile(const std::string& name) {
    const std::vector<std::string_view> lines = ReadLines(name);
    auto table = std::make_unique<ChartTable>(name, SplitCells(lines[START_ROW]));
    for (size_t line = START_ROW + 1; line < lines.size(); ++line) {
        std::vector<std::string> cells = SplitCells(lines[line]);
        // An empty first cell ends the chart, which also covers the empty line after a final
        // break. The test comes before Clean, so quotes still count as content.
        if (cells.front().empty()) {
            break;
        }
        const std::optional<int> id = ParseInt(cells.front());
        if (!id) {
            // The index starts at 0 with the header, hence the + 1 for a line number that starts
            // at 1.
            Fail("{}.csv, line {}, column 1: '{}' is not a row id", name, line + 1, cells.front());
        }
        for (std::string& cell : cells) {
            cell = Clean(std::move(cell));
        }
        table->Add(*id, std::move(cells));
    }
    return table;
}

ChartSheet CSVReader::ReadMap(const std::string& name) {
    ChartSheet sheet;
    for (const std::string_view line : ReadLines(name)) {
        std::vector<int>& row = sheet.emplace_back();
        for (const std::string_view cell : Split(line, ',')) {
            const std::optional<int> number = ParseInt(cell);
            if (!number) {
                // The current row is already in the sheet, so its size is the line number counted
                // from 1.
                Fail("{}.csv, line {}, column {}: '{}' is not a whole number", name, sheet.size(),
                     row.size() + 1, cell);
            }
            row.push_back(*number);
        }
    }
    return sheet;
}

LanguageTable CSVReader::ReadLanguage(const std::vector<std::string>& names) {
    LanguageTable table;
    for (const std::string& name : names) {
        const std::vector<std::string_view> lines = ReadLines(name);
        const std::vector<std::string> header = SplitCells(lines[START_ROW]);
        for (size_t line = START_ROW + 1; line < lines.size(); ++line) {
            std::vector<std::string> cells = SplitCells(lines[line]);
            const std::string& key = cells.front();
            if (key.empty()) {
                continue;
            }
            if (cells.size() > header.size()) {
                Fail("{}.csv, row {}, column {}: the header has only {} columns", name, key, cells.size(),
                     header.size());
            }
            // One table serves all the files, so a key repeated in a second file is refused as
            // well.
            const auto [row, isNew] = table.try_emplace(key);
            if (!isNew) {
                Log::Error("파일명 : {0} : 줄 : {1} {2}", name, line, key);
                Fail("{}.csv, row {}, column 1: the key is used twice", name, key);
            }
            // Column 0 is the key. A short line simply leaves its last languages without an entry.
            for (size_t column = 1; column < cells.size(); ++column) {
                row->second[header[column]] = Clean(std::move(cells[column]));
            }
        }
    }
    return table;
}

}  // namespace game
