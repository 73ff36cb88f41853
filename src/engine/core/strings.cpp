/*
 * Cuts text into views and turns it into numbers. Trim, Split and Words copy no characters, so
 * their results are valid only while the caller's text lives. The number parsers share
 * ParseNumber, which trims first and returns nothing rather than a partial or out-of-range value.
 */
#include "engine/core/strings.h"

#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus, so one plus is dropped here; "+-5" keeps its plus and
    // is refused.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator, possibly nothing: "a," gives "a" and an empty piece.
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // Trimming before each cut keeps a word from being empty, so the text shrinks on every pass
    // and the loop ends.
    for (text = Trim(text); !text.empty(); text = Trim(text.substr(words.back().size()))) {
        words.push_back(text.substr(0, text.find_first_of(kBlanks)));
    }
    return words;
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

}  // namespace engine
