// The dates of MainUiHelper, as the records store them.

#include "game/foundation/main_ui_helper.h"

#include "game/foundation/text_format.h"

#include <algorithm>

namespace game {
namespace {

constexpr std::string_view kDigits = "0123456789";

}  // namespace

std::string MainUiHelper::DateTimeToString(DateTime dt) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", dt.Month(), dt.Day(), dt.Year(), dt.Hour(),
                       dt.Minute(), dt.Second());
}

// Reads the month first, so "07/04/2025" is the 4th of July.
DateTime MainUiHelper::StringToDateTime(std::string_view lastDate) {
    constexpr std::string_view kShape = "00/00/0000 00:00:00";
    const auto fits = [](char letter, char shape) {
        return shape == '0' ? kDigits.find(letter) != kDigits.npos : letter == shape;
    };
    // Each 0 in the shape stands for any digit and the other characters must match exactly. Equal
    // length is part of the test, so the fixed offsets below stay inside the text and the
    // conversions meet nothing but digits.
    if (!std::ranges::equal(lastDate, kShape, fits)) {
        return DateTime::MinValue();
    }
    const auto number = [&](size_t at, size_t digits = 2) { return RequireInt(lastDate.substr(at, digits)); };
    const int year = number(6, 4);
    const int month = number(0);
    const int day = number(3);
    const int hour = number(11);
    const int minute = number(14);
    const int second = number(17);
    // The shape alone lets "02/30/2025" through, so the calendar is checked before a date is
    // built.
    return DateTime::IsValid(year, month, day, hour, minute, second)
               ? DateTime(year, month, day, hour, minute, second)
               : DateTime::MinValue();
}

DateTime MainUiHelper::GetNextDay(DateTime serverTime) {
    return serverTime.Date().AddDays(1);
}

DateTime MainUiHelper::GetSundayNight(DateTime serverTime) {
    // Sunday counts as 0, and the outer % 7 keeps it at 0 days instead of 7; Wednesday, 3, gives
    // 4.
    const int daysToSunday = (7 - serverTime.DayOfWeek()) % 7;
    return GetNextDay(serverTime).AddDays(daysToSunday).AddSeconds(-1);
}

DateTime MainUiHelper::GetEndOfMonthMidnight(DateTime currentTime) {
    const int month = currentTime.Month();
    // December gives 12 / 12 = 1 year more and month 12 % 12 + 1 = 1; May adds no year and gives
    // 6.
    return {currentTime.Year() + month / 12, month % 12 + 1, 1};
}

std::pair<bool, TimeSpan> MainUiHelper::IsMidnightTime(DateTime time) {
    // At 00:04 six minutes are left; at 01:00 the result is minus fifty, and the flag is false.
    const TimeSpan left = time.Date().AddMinutes(10) - time;
    return {left >= TimeSpan::Zero(), left};
}

int MainUiHelper::ToMilliseconds(float time) {
    return static_cast<int>(time * 1000);
}

}  // namespace game
