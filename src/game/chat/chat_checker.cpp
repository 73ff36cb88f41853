/*
 * Remembers the last line sent and its time, and puts a new line to the shared spam rule against
 * them. Asking changes nothing, so a line that goes out must be noted with ReceiveMessage
 * afterwards.
 */
#include "game/chat/chat_checker.h"

namespace game {

namespace spam = backend::chat::spam;

std::u16string ChatChecker::ToUtf16(std::string_view text) {
    return spam::ToUtf16(text);
}

bool ChatChecker::IsSpamming(std::string_view text, double now) const {
    return hasSent && spam::IsSpam(lastMessageContent, now - lastMessageTime, text);
}

void ChatChecker::ReceiveMessage(std::string_view text, double now) {
    lastMessageTime = now;
    // This copies the text, so the caller's buffer may go away afterwards.
    lastMessageContent = text;
    hasSent = true;
}

int ChatChecker::GetSimilarity(std::string_view a, std::string_view b) {
    return spam::Similarity(a, b);
}

int ChatChecker::ComputeLevenshteinDistance(std::string_view a, std::string_view b) {
    return spam::EditDistance(a, b);
}

}  // namespace game
