/*
 * Turns texts into numbers, failing with the offending text in the message, and wraps texts in
 * colour tags.
 */
#include "game/foundation/text_format.h"

namespace game {

int RequireInt(std::string_view text) {
    // This tests whether parsing worked, not the value, so 0 is accepted.
    if (const std::optional<int> number = ParseInt(text)) {
        return *number;
    }
    Fail("'{}' is not a whole number", text);
}

float RequireFloat(std::string_view text) {
    if (const std::optional<float> number = ParseFloat(text)) {
        return *number;
    }
    Fail("'{}' is not a number", text);
}

std::string Colored(std::string_view text, std::string_view color) {
    return fmt::format("<color={}>{}</color>", color, text);
}

}  // namespace game
