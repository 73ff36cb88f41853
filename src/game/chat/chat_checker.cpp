#include "game/chat/chat_checker.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace game {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLargestBmp = 0xFFFF;

// One code point from the UTF-8 text at `at`, which moves past it. A broken sequence is one replacement.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = 0;
    char32_t point = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        point = lead & 0x07U;
    } else if (lead >= 0xE0) {
        extra = 2;
        point = lead & 0x0FU;
    } else if (lead >= 0xC0) {
        extra = 1;
        point = lead & 0x1FU;
    } else if (lead >= 0x80) {
        return kReplacement;
    }
    for (; extra > 0; --extra) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0U) != 0x80) {
            return kReplacement;
        }
        point = (point << 6U) | (static_cast<unsigned char>(text[at++]) & 0x3FU);
    }
    return point;
}

}  // namespace

std::u16string ChatChecker::ToUtf16(std::string_view text) {
    std::u16string units;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t point = NextCodePoint(text, at);
        if (point <= kLargestBmp) {
            units.push_back(static_cast<char16_t>(point));
        } else {
            const char32_t above = point - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (above >> 10U)));
            units.push_back(static_cast<char16_t>(0xDC00 + (above & 0x3FFU)));
        }
    }
    return units;
}

bool ChatChecker::IsSpamming(std::string_view text, double now) const {
    if (!hasSent) {
        return false;
    }
    const double since = now - lastMessageTime;
    if (since < SpamThreshold) {
        return true;
    }
    if (since > QuietAfter) {
        return false;
    }
    if (ToUtf16(text).size() > LongLine) {
        return true;
    }
    return GetSimilarity(lastMessageContent, text) > SimilarityThreshold;
}

void ChatChecker::ReceiveMessage(std::string_view text, double now) {
    lastMessageTime = now;
    lastMessageContent = text;
    hasSent = true;
}

int ChatChecker::GetSimilarity(std::string_view a, std::string_view b) {
    const std::size_t longer = std::max(ToUtf16(a).size(), ToUtf16(b).size());
    if (longer == 0) {
        return 100;
    }
    const double distance = ComputeLevenshteinDistance(a, b);
    return static_cast<int>((1.0 - distance / static_cast<double>(longer)) * 100.0);
}

int ChatChecker::ComputeLevenshteinDistance(std::string_view a, std::string_view b) {
    const std::u16string first = ToUtf16(a);
    const std::u16string second = ToUtf16(b);
    // One row of the table at a time.
    std::vector<int> above(second.size() + 1);
    std::iota(above.begin(), above.end(), 0);
    std::vector<int> row(second.size() + 1);
    for (std::size_t i = 1; i <= first.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= second.size(); ++j) {
            const int change = first[i - 1] == second[j - 1] ? 0 : 1;
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + change});
        }
        std::swap(above, row);
    }
    return above[second.size()];
}

}  // namespace game
