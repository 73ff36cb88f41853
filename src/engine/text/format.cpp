/*
 * Turns arguments into text and fills them into patterns, working on decimal digits held as
 * strings rather than on binary fractions. FormatList finds the fields of a pattern and hands each
 * argument, with the format after its colon, to FormatValue, which returns texts unchanged. For
 * numbers, ToDecimal splits the digits at the point, ParseFormat reads the limits, and Write
 * rounds, trims, pads and groups in that order. No state is kept between calls.
 */
#include "engine/text/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

// A number as decimal digits, so that rounding acts on what a reader sees: 2.675f is "2.68".
struct Decimal {
    // Kept apart from the digits, so rounding acts on the magnitude: -2.5 without places becomes
    // -3.
    bool negative = false;
    std::string whole;
    std::string fraction;
};

template <class Number>
Decimal ToDecimal(Number number) {
    std::array<char, 400> buffer;  // The longest double in fixed notation has 327 characters.
    std::to_chars_result result;
    if constexpr (std::is_integral_v<Number>) {
        result = std::to_chars(buffer.begin(), buffer.end(), number);
    } else {
        // Float and double keep their own types up to here because the shortest digits depend on
        // the type: 2.675f widened to double would read 2.67499... and round down at two places.
        result = std::to_chars(buffer.begin(), buffer.end(), number, std::chars_format::fixed);
    }
    std::string_view text(buffer.data(), result.ptr);
    Decimal decimal;
    decimal.negative = text.starts_with('-');
    text.remove_prefix(decimal.negative ? 1 : 0);
    const std::size_t point = text.find('.');
    decimal.whole = text.substr(0, point);
    if (point != std::string_view::npos) {
        decimal.fraction = text.substr(point + 1);
    }
    return decimal;
}

// The first dropped digit alone decides the carry, which runs leftwards until a digit below 9
// takes it. For 9.96 at one place, the 6 carries, the 9 on each side of the point turns to 0, and
// the leftover carry puts a 1 in front: 10.0. Missing places are filled with zeros.
void Round(Decimal& decimal, std::size_t places) {
    bool carry = decimal.fraction.size() > places && decimal.fraction[places] >= '5';
    decimal.fraction.resize(places, '0');
    for (std::string* digits : {&decimal.fraction, &decimal.whole}) {
        for (auto digit = digits->rbegin(); carry && digit != digits->rend(); ++digit) {
            carry = *digit == '9';
            *digit = carry ? '0' : static_cast<char>(*digit + 1);
        }
    }
    if (carry) {
        decimal.whole.insert(0, 1, '1');
    }
}

struct NumberFormat {
    std::size_t minDigits = 1;
    std::size_t minPlaces = 0;
    // Unset means no rounding at all, while 0 rounds to a whole number.
    std::optional<std::size_t> maxPlaces;
    bool grouped = false;
};

// Accepts digits alone: an empty text, a sign, trailing characters or an overflow gives nullopt,
// so "F" without a count is refused.
std::optional<std::size_t> ParseCount(std::string_view text) {
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), count);
    return error == std::errc() && end == text.end() ? std::optional(count) : std::nullopt;
}

NumberFormat ParseFormat(std::string_view text) {
    NumberFormat format;
    if (text.empty()) {
        return format;
    }
    // In "#,##0.0#" the zeros give minDigits 1 and minPlaces 1, the two characters after the point
    // give maxPlaces 2, and the comma turns grouping on.
    if (text.find_first_not_of("0#,.") == std::string_view::npos) {
        const std::string_view whole = text.substr(0, text.find('.'));
        // Without a point, whole is the entire text; the min keeps the start in range, as substr
        // throws beyond the end.
        const std::string_view fraction = text.substr(std::min(whole.size() + 1, text.size()));
        format.minDigits = static_cast<std::size_t>(std::ranges::count(whole, '0'));
        format.minPlaces = static_cast<std::size_t>(std::ranges::count(fraction, '0'));
        format.maxPlaces = fraction.size();
        format.grouped = whole.find(',') != std::string_view::npos;
        return format;
    }
    constexpr std::size_t kLongest = 99;
    const std::optional<std::size_t> count = ParseCount(text.substr(1));
    if (!count || *count > kLongest || std::string_view("FND").find(text[0]) == std::string_view::npos) {
        throw std::invalid_argument("Unknown number format \"" + std::string(text) + "\"");
    }
    format.minDigits = text[0] == 'D' ? *count : 1;
    format.minPlaces = text[0] == 'D' ? 0 : *count;
    // For D this is 0, so a real number loses its fraction by rounding: 7.6 in "D2" gives 08.
    format.maxPlaces = format.minPlaces;
    format.grouped = text[0] == 'N';
    return format;
}

std::string Write(Decimal decimal, const NumberFormat& format) {
    if (format.maxPlaces) {
        Round(decimal, *format.maxPlaces);
    }
    while (decimal.fraction.size() > format.minPlaces && decimal.fraction.ends_with('0')) {
        decimal.fraction.pop_back();
    }
    std::string text = decimal.whole;
    // A whole part of zeros vanishes entirely here, and minDigits decides what returns: 0.5 is .5
    // in "#.##" but 0.5 in "0.##".
    text.erase(0, text.find_first_not_of('0'));
    // Tested after rounding, so that -0.04 in "F1" comes out as 0.0 without a minus.
    const bool zero = text.empty() && decimal.fraction.find_first_not_of('0') == std::string::npos;
    if (text.size() < format.minDigits) {
        text.insert(0, format.minDigits - text.size(), '0');
    }
    // Goes from right to left, so a comma never shifts the places still to come: 1234567 gets one
    // at 4, then one at 1. Padding zeros are grouped too.
    for (std::size_t end = text.size(); format.grouped && end > 3; end -= 3) {
        text.insert(end - 3, 1, ',');
    }
    if (!decimal.fraction.empty()) {
        text += '.' + decimal.fraction;
    }
    return decimal.negative && !zero ? '-' + text : text;
}

}  // namespace

std::string FormatValue(const FormatArgument& argument, std::string_view format) {
    const auto write = [format]<class Value>(Value value) -> std::string {
        if constexpr (std::is_same_v<Value, std::string_view>) {
            return std::string(value);
        } else {
            // NaN and infinities have no digits for ToDecimal to split, so they leave first,
            // before the format is even parsed.
            if (std::isnan(value)) {
                return "NaN";
            }
            if (std::isinf(value)) {
                return value < 0 ? "-Infinity" : "Infinity";
            }
            return Write(ToDecimal(value), ParseFormat(format));
        }
    };
    return std::visit(write, argument.value);
}

std::string FormatList(std::string_view pattern, const FormatArgument* arguments, std::size_t count) {
    const auto fail = [pattern](const char* problem) {
        throw std::invalid_argument(problem + (" in the text \"" + std::string(pattern) + "\""));
    };
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char letter = pattern[at];
        if (letter != '{' && letter != '}') {
            text += letter;
            continue;
        }
        if (at + 1 < pattern.size() && pattern[at + 1] == letter) {
            // Writes one brace and steps onto its twin, which the loop's own increment then
            // passes.
            text += pattern[at++];
            continue;
        }
        const std::size_t end = pattern.find('}', at);
        if (letter == '}' || end == std::string_view::npos) {
            fail("Unmatched brace");
        }
        const std::string_view field = pattern.substr(at + 1, end - at - 1);
        const std::size_t colon = field.find(':');
        const std::optional<std::size_t> index = ParseCount(field.substr(0, colon));
        // fail throws, so beyond this check the index holds a value below count.
        if (!index || *index >= count) {
            fail("No such argument");
        }
        // The inserted text is not scanned again, so braces within an argument stay as they are.
        text +=
            FormatValue(arguments[*index], colon == std::string_view::npos ? "" : field.substr(colon + 1));
        at = end;
    }
    return text;
}

}  // namespace engine
