// The dates, times and numbers of MainUiHelper, as they are stored and as they are shown.

#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"

namespace game {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kNumberColor = "#FF7F50";

bool IsOverADay(TimeSpan span) {
    return span > TimeSpan::FromDays(1);
}

bool IsOverAnHour(TimeSpan span) {
    return span > TimeSpan::FromHours(1);
}

// The leading unit shifts with the length: 2 days, 3 hours and 4 minutes read "02:03:04", 1 hour,
// 5 minutes and 9 seconds "01:05:09", and 5 minutes and 9 seconds "05:09". The separator is passed
// last, so that the formats can name it twice.
std::string ClockText(TimeSpan span, std::string_view separator) {
    if (IsOverADay(span)) {
        return Format("{0:D2}{3}{1:D2}{3}{2:D2}", span.Days(), span.Hours(), span.Minutes(), separator);
    }
    if (IsOverAnHour(span)) {
        return Format("{0:D2}{3}{1:D2}{3}{2:D2}", span.Hours(), span.Minutes(), span.Seconds(), separator);
    }
    return Format("{0:D2}{2}{1:D2}", span.Minutes(), span.Seconds(), separator);
}

// Rebuilds the text with each run of digits as `rewrite` returns it. It is given the text before the run,
// the run, and the text after it.
template <class Rewrite>
std::string RewriteNumbers(std::string_view text, Rewrite rewrite) {
    std::string result;
    // Searches only what is left of the source text, so digits that `rewrite` adds, such as those
    // in a colour code, are never rewritten in turn.
    for (size_t start = text.find_first_of(kDigits); start != text.npos;
         start = text.find_first_of(kDigits)) {
        // A run that reaches the end of the text finds no further character; the cap turns that
        // npos into the text's length.
        const size_t end = std::min(text.find_first_not_of(kDigits, start), text.size());
        const std::string_view number = text.substr(start, end - start);
        result += text.substr(0, start);
        // Must come before the call, which expects `text` to start after the run. `number` stays
        // valid, as only the view moves and not the characters.
        text.remove_prefix(end);
        result += rewrite(result, number, text);
    }
    return result += text;
}

}  // namespace

std::string MainUiHelper::DateTimeToString(DateTime dt) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", dt.Month(), dt.Day(), dt.Year(), dt.Hour(),
                       dt.Minute(), dt.Second());
}

DateTime MainUiHelper::StringToDateTime(std::string_view lastDate) {
    constexpr std::string_view kShape = "00/00/0000 00:00:00";
    const auto fits = [](char letter, char shape) {
        return shape == '0' ? kDigits.find(letter) != kDigits.npos : letter == shape;
    };
    // Also fails on a text that is too short or too long, so every substr below is in range.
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
    return DateTime::IsValid(year, month, day, hour, minute, second)
               ? DateTime(year, month, day, hour, minute, second)
               : DateTime::MinValue();
}

DateTime MainUiHelper::GetNextDay(DateTime serverTime) {
    return serverTime.Date().AddDays(1);
}

DateTime MainUiHelper::GetSundayNight(DateTime serverTime) {
    // Saturday, 6, gives 1 day; Sunday, 0, gives 7 % 7 = 0 and so stays on the same day.
    const int daysToSunday = (7 - serverTime.DayOfWeek()) % 7;
    return GetNextDay(serverTime).AddDays(daysToSunday).AddSeconds(-1);
}

DateTime MainUiHelper::GetEndOfMonthMidnight(DateTime currentTime) {
    const int month = currentTime.Month();
    // The first moment of the next month. From December it is the 1st of January a year on.
    return {currentTime.Year() + month / 12, month % 12 + 1, 1};
}

std::pair<bool, TimeSpan> MainUiHelper::IsMidnightTime(DateTime time) {
    // Negative once the ten minutes are over; at exactly 00:10:00 it is zero and still counts.
    const TimeSpan left = time.Date().AddMinutes(10) - time;
    return {left >= TimeSpan::Zero(), left};
}

int MainUiHelper::ToMilliseconds(float time) {
    // Drops the fraction: 0.0625 gives 62, not 63.
    return static_cast<int>(time * 1000);
}

std::string MainUiHelper::GetTimeString(double seconds) {
    // The sign is dropped, so -75 reads "01:15" just as 75 does.
    const TimeSpan span = TimeSpan::FromSeconds(std::abs(seconds));
    // Both formats get the same three values; the short one leaves out the hours, so 3661 reads
    // "01:01:01".
    return Format(span.Hours() == 0 ? "{1:D2}:{2:D2}" : "{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(),
                  span.Seconds());
}

std::string MainUiHelper::GetLastLogin(TimeSpan ts) {
    if (IsOverADay(ts)) {
        return Lan::Format("Str_LastDateDH", ts.Days(), ts.Hours());
    }
    return IsOverAnHour(ts) ? Lan::Format("Str_LastDateH", ts.Hours())
                            : Lan::Format("Str_LastDateM", ts.Minutes());
}

std::string MainUiHelper::GetLeftDate(TimeSpan ts) {
    if (IsOverADay(ts)) {
        return Lan::Format("Str_LeftTime_DHM", ts.Days(), ts.Hours(), ts.Minutes());
    }
    return IsOverAnHour(ts) ? Lan::Format("Str_LeftTime_HMS", ts.Hours(), ts.Minutes(), ts.Seconds())
                            : Lan::Format("Str_LeftTime_MS", ts.Minutes(), ts.Seconds());
}

// Shows the largest unit alone and drops the rest: 2 days and 23 hours show as 2 days.
std::string MainUiHelper::GetLeftDateShort(TimeSpan ts) {
    if (IsOverADay(ts)) {
        return Lan::Format("Str_Day", ts.Days());
    }
    return IsOverAnHour(ts) ? Lan::Format("Str_Hour", ts.Hours()) : Lan::Format("Str_Minutes", ts.Minutes());
}

std::string MainUiHelper::GetLeftDate2(TimeSpan ts) {
    return ClockText(ts, " : ");
}

std::string MainUiHelper::GetLeftDate3(TimeSpan ts) {
    return ClockText(ts, ":");
}

std::string MainUiHelper::SimplifyNumber(std::int64_t number) {
    // Negative numbers also leave here, written out in full whatever their size.
    if (number < 1000) {
        return std::to_string(number);
    }
    constexpr std::string_view kSuffixes = "KMBT";
    // This first division already stands for K, which is why `suffix` starts at 0.
    double value = static_cast<double>(number) / 1000;
    size_t suffix = 0;
    // 1,234,567 goes from 1234.567 to 1.234567 and reads "1.2M". The second condition stops at the
    // last suffix, so 5,000,000,000,000,000 reads "5000.0T".
    for (; value >= 1000 && suffix + 1 < kSuffixes.size(); ++suffix) {
        value /= 1000;
    }
    return Format("{0:F1}", value) + kSuffixes[suffix];
}

std::string MainUiHelper::SimplifyNumber(float damage) {
    // Must stay ordered from largest to smallest, as the first unit that fits is taken: 2,500,000
    // gives "2.5M". Below 1000 no unit fits and the number is shown whole.
    static constexpr std::pair<float, std::string_view> kUnits[]{
        {1e15f, "Qa"}, {1e12f, "T"}, {1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"}};
    for (const auto& [unit, suffix] : kUnits) {
        if (damage >= unit) {
            return Format("{0:0.##}{1}", damage / unit, suffix);
        }
    }
    return Format("{0:N0}", damage);
}

// Colours the digits alone: in "+10%" both signs keep the text's colour, and "1.5" is coloured as
// two runs around a plain point.
std::string MainUiHelper::ConvertDigitToColor(std::string_view origin) {
    return RewriteNumbers(origin, [](const std::string&, std::string_view number, std::string_view) {
        return Colored(number, kNumberColor);
    });
}

std::string MainUiHelper::ConvertDigitToColor2(std::string_view origin) {
    return RewriteNumbers(origin, [](const std::string& before, std::string_view number,
                                     std::string_view after) {
        // The angle brackets are already in the text, so "<3>" becomes <sprite name="3">. Tested
        // first, since such a number would otherwise be coloured inside its tag.
        if (before.ends_with('<') && after.starts_with('>')) {
            return fmt::format("sprite name=\"{}\"", number);
        }
        // A number before a quotation mark may be the value of a tag, as in size="20", where
        // colour tags would break it. One that ends the text stays plain too.
        return after.empty() || after.starts_with('"') ? std::string(number) : Colored(number, kNumberColor);
    });
}

}  // namespace game
