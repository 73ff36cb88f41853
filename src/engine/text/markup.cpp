/*
 * Turns tagged source into plain text and a list of styled spans, and offers the reverse helpers
 * for stripping and escaping. One Parser serves one call: it walks the source from the front, and
 * each piece is either a tag that changes the current bold and colour state or text appended under
 * that state. Spans hold byte offsets into the stripped text, not into the source.
 */
#include "engine/text/markup.h"

#include "engine/text/text_layout.h"

namespace engine {
namespace {

constexpr std::string_view kSpritePlaceholder = "\uFFFC";
constexpr std::string_view kWordJoiner = "\u2060";

std::optional<Color> ParseColor(std::string_view text) {
    static const std::map<std::string_view, std::uint32_t> named{
        {"black", 0x000000},  {"white", 0xFFFFFF},  {"grey", 0x808080},
        {"red", 0xFF0000},    {"green", 0x00FF00},  {"blue", 0x0000FF},
        {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0}};
    const auto found = named.find(text);
    return found != named.end() ? Color::Hex(found->second) : Color::Parse(text);
}

// What follows `prefix` in a tag, without quotes.
std::optional<std::string_view> ValueAfter(std::string_view tag, std::string_view prefix) {
    if (!tag.starts_with(prefix)) {
        return std::nullopt;
    }
    tag.remove_prefix(prefix.size());
    // The size check keeps a lone quote from counting as both its opening and closing one.
    const bool quoted = tag.size() >= 2 && tag.front() == tag.back() && (tag[0] == '"' || tag[0] == '\'');
    return quoted ? tag.substr(1, tag.size() - 2) : tag;
}

class Parser {
public:
    MarkedText Parse(std::string_view source) {
        while (!source.empty()) {
            // The first '>' ends the tag even inside quotes, so no value can contain one.
            const std::size_t close = source.front() == '<' ? source.find('>') : std::string_view::npos;
            if (close != std::string_view::npos && ApplyTag(source.substr(1, close - 1))) {
                source.remove_prefix(close + 1);
            } else {
                // Searching from 1 takes at least one byte, so the loop always advances past a
                // rejected '<'. In "<<b>x" the first '<' becomes text and "<b>" is still read as a
                // tag.
                const std::string_view plain = source.substr(0, source.find('<', 1));
                Append(plain);
                source.remove_prefix(plain.size());
            }
        }
        return std::move(result_);
    }

private:
    // False for what is no tag of ours.
    bool ApplyTag(std::string_view tag) {
        if (tag == "br") {
            Append("\n");
        } else if (tag == "b" || tag == "/b") {
            // Clamped so that a stray "</b>" cannot cancel a later "<b>".
            boldDepth_ = std::max(boldDepth_ + (tag == "b" ? 1 : -1), 0);
        } else if (tag == "/color") {
            colors_.resize(colors_.empty() ? 0 : colors_.size() - 1);
        } else if (const auto sprite = ValueAfter(tag, "sprite name="); sprite && !sprite->empty()) {
            Append(kSpritePlaceholder);
            // Append adds a span on every call, so the last one covers exactly the placeholder.
            result_.spans.back().sprite = *sprite;
        } else if (const auto color = ParseColor(ValueAfter(tag, "color=").value_or(""))) {
            colors_.push_back(*color);
        } else {
            return false;
        }
        return true;
    }

    void Append(std::string_view text) {
        // Each span begins where the text ended before, which keeps the spans in order and without
        // gaps.
        const std::size_t begin = result_.text.size();
        result_.text += text;
        const std::optional<Color> color = colors_.empty() ? std::nullopt : std::optional(colors_.back());
        result_.spans.push_back({begin, result_.text.size(), color, boldDepth_ > 0});
    }

    MarkedText result_;
    // Innermost last: closing a blue tag inside a red one brings red back.
    std::vector<Color> colors_;
    int boldDepth_ = 0;
};

}  // namespace

MarkedText MarkedText::Parse(std::string_view source) {
    return Parser().Parse(source);
}

MarkedText MarkedText::Literal(std::string_view source) {
    return {std::string(source), {{0, source.size()}}};
}

std::string StripMarkup(std::string_view text) {
    std::string plain = MarkedText::Parse(text).text;
    for (const std::string_view hidden : {kSpritePlaceholder, kWordJoiner}) {
        // The search resumes at the same offset, since erasing moves the following bytes there.
        for (std::size_t at = plain.find(hidden); at != std::string::npos; at = plain.find(hidden, at)) {
            plain.erase(at, hidden.size());
        }
    }
    return plain;
}

// An invisible character after each '<' spoils every tag.
std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    // Going byte by byte is sound, as UTF-8 never uses the value of '<' inside a longer character.
    for (const char letter : text) {
        escaped += letter;
        if (letter == '<') {
            escaped += kWordJoiner;
        }
    }
    return escaped;
}

}  // namespace engine
