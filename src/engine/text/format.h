#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// One argument of Format: a text, a whole number (enumerations count as their number) or a real number.
struct FormatArgument {
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}
    FormatArgument(const char* text) : value(std::string_view(text)) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}
    template <class T>
    requires std::integral<T> || std::is_enum_v<T> FormatArgument(T number)
        : value(static_cast<std::int64_t>(number)) {}

    std::variant<std::string_view, std::int64_t, float, double> value;
};

// One value in one format, written the same way in every language:
//   ""      a whole number in full; the shortest text that reads back as the same real number
//   "F1"    that many decimals        "N0"    the same, with commas between thousands
//   "D2"    at least that many digits "0.##"  '0' is a digit always shown, '#' one shown when needed
// Halves round away from zero. Throws on any other format. A text ignores the format.
std::string FormatValue(const FormatArgument& argument, std::string_view format = {});

std::string FormatList(std::string_view pattern, const FormatArgument* arguments, std::size_t count);

// Fills "{0}" and "{1:F2}" in a pattern; "{{" and "}}" are plain braces. Throws on a malformed pattern
// or a missing argument; unused arguments are fine.
template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments) {
    const std::initializer_list<FormatArgument> list{FormatArgument(arguments)...};
    return FormatList(pattern, list.begin(), list.size());
}

}  // namespace engine
