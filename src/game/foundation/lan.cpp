#include "game/foundation/lan.h"

#include "game/foundation/chart_names.h"
#include "game/foundation/csv_reader.h"
#include "game/foundation/global.h"

namespace game {
namespace {

bool reportMissingKeys = false;

const LanguageTable& dictLan() {
    static const LanguageTable table =
        CSVReader::ReadLanguage({EnumName(Chart::Chart_Language), EnumName(Chart::Chart_Language2)});
    return table;
}

}  // namespace

std::string Lan::Get(std::string_view key) {
    return Get(key, Global::GetLanguage());
}

std::string Lan::Get(std::string_view key, SystemLanguage language) {
    const auto row = dictLan().find(key);
    if (row == dictLan().end()) {
        if (reportMissingKeys && !key.empty()) {
            Log::Error("No language table holds the key '{}'", key);
        }
        return std::string(key);
    }
    const auto cell = row->second.find(EnumName(language));
    if (cell == row->second.end()) {
        Fail("Language tables, row {}, column {}: the row has no such column", key, EnumName(language));
    }
    const bool isUntranslated = cell->second.empty() && language != SystemLanguage::English;
    return isUntranslated ? Get(key, SystemLanguage::English) : cell->second;
}

bool Lan::Has(std::string_view key) {
    return dictLan().contains(key);
}

void Lan::ReportMissingKeys(bool report) {
    reportMissingKeys = report;
}

}  // namespace game
