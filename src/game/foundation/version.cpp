/*
 * Splits a dotted text into whole numbers and gives up at the first part that is not one.
 */
#include "game/foundation/version.h"

#include "game/foundation/text_format.h"

namespace game {

std::optional<std::vector<int>> ParseVersion(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string_view part : Split(text, '.')) {
        const std::optional<int> number = ParseInt(part);
        if (!number) {
            return std::nullopt;
        }
        // As numbers, "1.10" ranks above "1.9"; compared as plain text it would rank below.
        numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace game
