/*
 * Formats durations and numbers for display, and marks up the digits inside longer texts. Apart
 * from GetTimeString, the duration functions choose their units by whether the span exceeds a day
 * or an hour; the worded ones take their pattern from Lan, the digital ones from ClockText. Both
 * ConvertDigitToColor functions run on RewriteNumbers and differ only in the callback that decides
 * what replaces a run of digits.
 */
#include "game/display/ui_texts.h"

#include "game/foundation/lan.h"
#include "game/foundation/text_format.h"

#include <algorithm>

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

// The size of the span decides the units: 1 day 2 h 3 min gives "01:02:03" without seconds, 2 h 3
// min 4 s gives "02:03:04", and 3 min 4 s gives "03:04".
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
    for (size_t start = text.find_first_of(kDigits); start != text.npos;
         start = text.find_first_of(kDigits)) {
        // A run that reaches the end of the text yields npos, which the minimum turns into the
        // text's length.
        const size_t end = std::min(text.find_first_not_of(kDigits, start), text.size());
        const std::string_view number = text.substr(start, end - start);
        // The text before the run must be added first, since `rewrite` may look at the end of
        // `result`. Cutting the run off `text` means that digits in a replacement, such as those
        // of a colour code, are never scanned again.
        result += text.substr(0, start);
        text.remove_prefix(end);
        result += rewrite(result, number, text);
    }
    return result += text;
}

}  // namespace

std::string UiTexts::GetTimeString(double seconds) {
    // The sign is dropped, so -75 and 75 both give "01:15".
    const TimeSpan span = TimeSpan::FromSeconds(std::abs(seconds));
    return Format(span.Hours() == 0 ? "{1:D2}:{2:D2}" : "{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(),
                  span.Seconds());
}

std::string UiTexts::GetLastLogin(TimeSpan ts) {
    if (IsOverADay(ts)) {
        return Lan::Format("Str_LastDateDH", ts.Days(), ts.Hours());
    }
    return IsOverAnHour(ts) ? Lan::Format("Str_LastDateH", ts.Hours())
                            : Lan::Format("Str_LastDateM", ts.Minutes());
}

std::string UiTexts::GetLeftDate(TimeSpan ts) {
    if (IsOverADay(ts)) {
        return Lan::Format("Str_LeftTime_DHM", ts.Days(), ts.Hours(), ts.Minutes());
    }
    return IsOverAnHour(ts) ? Lan::Format("Str_LeftTime_HMS", ts.Hours(), ts.Minutes(), ts.Seconds())
                            : Lan::Format("Str_LeftTime_MS", ts.Minutes(), ts.Seconds());
}

std::string UiTexts::GetLeftDateShort(TimeSpan ts) {
    if (IsOverADay(ts)) {
        return Lan::Format("Str_Day", ts.Days());
    }
    return IsOverAnHour(ts) ? Lan::Format("Str_Hour", ts.Hours()) : Lan::Format("Str_Minutes", ts.Minutes());
}

std::string UiTexts::GetLeftDate2(TimeSpan ts) {
    return ClockText(ts, " : ");
}

std::string UiTexts::GetLeftDate3(TimeSpan ts) {
    return ClockText(ts, ":");
}

std::string UiTexts::SimplifyNumber(std::int64_t number) {
    if (number < 1000) {
        return std::to_string(number);
    }
    constexpr std::string_view kSuffixes = "KMBT";
    double value = static_cast<double>(number) / 1000;
    size_t suffix = 0;
    // 2000000 starts as 2000 K and becomes 2.0 M. The bound on `suffix` stops at T, so
    // 5000000000000000 shows as "5000.0T".
    for (; value >= 1000 && suffix + 1 < kSuffixes.size(); ++suffix) {
        value /= 1000;
    }
    return Format("{0:F1}", value) + kSuffixes[suffix];
}

std::string UiTexts::SimplifyNumber(float damage) {
    static constexpr std::pair<float, std::string_view> kUnits[]{
        {1e15f, "Qa"}, {1e12f, "T"}, {1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"}};
    // The units run from large to small, so the first that fits is the largest. Anything below
    // 1000, negatives included, falls through to a whole number.
    for (const auto& [unit, suffix] : kUnits) {
        if (damage >= unit) {
            return Format("{0:0.##}{1}", damage / unit, suffix);
        }
    }
    return Format("{0:N0}", damage);
}

std::string UiTexts::ConvertDigitToColor(std::string_view origin) {
    // A decimal such as 1.5 is two runs, so its point stays uncoloured.
    return RewriteNumbers(origin, [](const std::string&, std::string_view number, std::string_view) {
        return Colored(number, kNumberColor);
    });
}

std::string UiTexts::ConvertDigitToColor2(std::string_view origin) {
    return RewriteNumbers(origin, [](const std::string& before, std::string_view number,
                                     std::string_view after) {
        // Only the number is replaced; the brackets already stand in the surrounding text and
        // complete the sprite tag.
        if (before.ends_with('<') && after.starts_with('>')) {
            return fmt::format("sprite name=\"{}\"", number);
        }
        // A number right before a quote stays plain, so that colour markup does not break an
        // attribute such as name="icon_5". One at the very end of the text stays plain too.
        return after.empty() || after.starts_with('"') ? std::string(number) : Colored(number, kNumberColor);
    });
}

}  // namespace game
