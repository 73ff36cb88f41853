#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/chart_table.h"

namespace game {

// Text key to language name to text.
using LanguageTable = StringMap<StringMap<std::string>>;

// Parses the files in data/. Their dialect is not quite the usual one: a comma between double quotes stays
// in its cell, but quotes are never undoubled, backslashes vanish, and "<br>" is a line break.
class CSVReader {
public:
    // A chart: a header, then rows that start with their id, up to the first line without one.
    static std::unique_ptr<ChartTable> ReadFile(const std::string& name);
    // A sheet of whole numbers. It has no header and may not end with a line break.
    static ChartSheet ReadMap(const std::string& name);
    // Merges language tables. Lines without a key are skipped, and a key may appear only once.
    static LanguageTable ReadLanguage(const std::vector<std::string>& names);
};

}  // namespace game
