#pragma once

#include <string>
#include <string_view>

#include "backend/rules/chat.h"

namespace game {

// Keeps a player from flooding the chat: nothing within half a second of the last line, and within five
// seconds only short lines that differ enough from it. Lengths and differences are counted in UTF-16 units.
// The rule is the service's own, which refuses such a line again as it arrives.
class ChatChecker {
public:
    static constexpr double SpamThreshold = backend::chat::spam::kLeastGap;
    static constexpr double QuietAfter = backend::chat::spam::kQuietAfter;
    static constexpr std::size_t LongLine = backend::chat::spam::kLongLine;
    static constexpr int SimilarityThreshold = backend::chat::spam::kMostAlike;

    // `now` is in seconds of game time.
    bool IsSpamming(std::string_view text, double now) const;
    // Notes a line that was sent.
    void ReceiveMessage(std::string_view text, double now);

    // 0 to 100: how much of the longer text the shorter one keeps.
    static int GetSimilarity(std::string_view a, std::string_view b);
    static int ComputeLevenshteinDistance(std::string_view a, std::string_view b);
    static std::u16string ToUtf16(std::string_view text);

    double lastMessageTime = 0;
    std::string lastMessageContent;
    // Before the first line there is nothing to repeat, however soon after the start it comes.
    bool hasSent = false;
};

}  // namespace game
