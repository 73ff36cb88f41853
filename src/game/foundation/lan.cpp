/*
 * Finds texts by key and language in one table merged from several CSV files. The first lookup
 * loads the table and later ones share it, so files added afterwards are not seen. Get without a
 * language uses the one that Global holds at that moment, so a language change needs no reload.
 */
#include "game/foundation/lan.h"

#include <filesystem>

#include "engine/core/resources.h"

#include "game/foundation/chart_names.h"
#include "game/foundation/csv_reader.h"
#include "game/foundation/global.h"

namespace game {
namespace {

bool reportMissingKeys = false;

const LanguageTable& dictLan() {
    static const LanguageTable table = CSVReader::ReadLanguage(Lan::TableNames());
    return table;
}

}  // namespace

std::vector<std::string> Lan::TableNames() {
    std::vector<std::string> names{std::string(EnumName(Chart::Chart_Language)),
                                   std::string(EnumName(Chart::Chart_Language2))};
    const std::filesystem::path folder = engine::Resources::Root() / "data" / "lang";
    std::vector<std::string> features;
    // The folder may be absent; the two main tables then stand alone.
    if (std::filesystem::is_directory(folder)) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().extension() == ".csv") {
                // The file pets.csv becomes the table name "lang/pets".
                features.push_back("lang/" + file.path().stem().string());
            }
        }
    }
    // Directory iteration has no guaranteed order, so sorting makes the load order the same
    // everywhere.
    std::ranges::sort(features);
    std::ranges::move(features, std::back_inserter(names));
    return names;
}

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
    // English is exempt, or an empty English cell would make Get call itself forever; it is
    // returned empty instead.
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
