/*
 * Answers the server's time and a flat set of switches, and checks each switch before it is
 * stored. One table gives every known key its form and its fallback. Reading starts from those
 * fallbacks and lays the rows of the config table over them, so a stored value wins. Writing looks
 * the key up in the same table and stores nothing unless the value fits the key's form.
 */
#include "backend/rules/config.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

namespace backend::config {
namespace {

enum class Form { Version, Date, Numbers, Flag, Object };

struct Setting {
    std::string_view key;
    Form form;
    // Read answers this as a text, like a stored value, so a flag reaches the caller as "false"
    // and not as a JSON boolean.
    std::string_view fallback;
};

// As they stand, these leave everything open to play.
constexpr Setting kSettings[] = {
    {"version_aos", Form::Version, "3.0.0/0"},
    {"version_ios", Form::Version, "3.0.0/0"},
    {"stage_start", Form::Date, ""},
    {"stage_start_2", Form::Date, ""},
    {"ev_board_end", Form::Date, ""},
    {"ev_bingo_end", Form::Date, ""},
    {"medusa_ban", Form::Numbers, "110/620"},
    {"local_save", Form::Numbers, ""},
    {"iOS_Inspection", Form::Flag, "false"},
    {"b_guild", Form::Flag, "true"},
    {"b_dailydungeon", Form::Flag, "true"},
    {"data", Form::Object, R"({"v":"","hero_ban":[],"tower_ban":[],"M":false})"},
};

// Until the operator sets an end, the event runs on: it always ends with the month after this one.
std::string RollingEventEnd(Time now) {
    const std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(now));
    // The division binds first, so two months are added to a year and month: any day of November
    // 2024 gives "01/01/2025 00:00:00".
    const auto end = today.year() / today.month() + std::chrono::months(2);
    return fmt::format("{:02}/01/{} 00:00:00", static_cast<unsigned>(end.month()),
                       static_cast<int>(end.year()));
}

// What the value should have looked like, or nothing when it is fine.
std::optional<std::string_view> Complaint(Form form, const std::string& value) {
    const auto unless = [](bool fine, std::string_view expectation) {
        return fine ? std::nullopt : std::optional(expectation);
    };
    const auto matches = [&](const char* pattern) { return std::regex_match(value, std::regex(pattern)); };
    switch (form) {
    case Form::Version:
        return unless(matches(R"(\d+(\.\d+){1,3}/[01])"), "a version and a force flag, such as 3.1.0/0");
    case Form::Date:
        return unless(matches(R"((\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)?)"), "empty, or MM/dd/yyyy HH:mm:ss");
    case Form::Numbers:
        return unless(matches(R"((\d+(/\d+)*)?)"), "empty, or numbers with '/' between them");
    case Form::Flag:
        return unless(value == "true" || value == "false", "true or false");
    case Form::Object:
        // Broken JSON parses to a discarded value, which is no object either, so it gets the same
        // complaint and no exception.
        return unless(Values::parse(value, nullptr, /*allow_exceptions=*/false).is_object(), "a JSON object");
    }
    return std::nullopt;
}

}  // namespace

Values ServerTime(Context& context) {
    return {{"date", FormatTime(context.now)}};
}

Values Read(Context& context) {
    Values values;
    for (const Setting& setting : kSettings) {
        values[std::string(setting.key)] = setting.fallback;
    }
    // Set before the stored rows are read, so that the operator's own end replaces it. A stored
    // empty text replaces it too.
    values["ev_bingo_end"] = RollingEventEnd(context.now);
    for (const auto& [key, value] :
         context.sql.Rows<std::string, std::string>("SELECT name, value FROM config")) {
        values[key] = value;
    }
    return values;
}

void Set(Sql& sql, std::string_view key, std::string_view value) {
    const auto* const setting = std::ranges::find(kSettings, key, &Setting::key);
    if (setting == std::end(kSettings)) {
        throw std::invalid_argument(fmt::format("there is no configuration key \"{}\"", key));
    }
    if (const auto expectation = Complaint(setting->form, std::string(value))) {
        throw std::invalid_argument(fmt::format("\"{}\" must be {}", key, *expectation));
    }
    // A key has one row at most: setting it again overwrites the value.
    sql.Execute("INSERT INTO config VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                key, value);
}

}  // namespace backend::config
