/*
 * Hands out arguments by removing them, so flags and values must be taken before TakeRest, which
 * rejects any option left over.
 */
#include "game/app/command_line.h"

#include "game/foundation/prelude.h"

namespace game {

CommandLine::CommandLine(int count, const char* const* arguments)
    : arguments_(arguments + std::min(count, 1), arguments + count) {}

bool CommandLine::TakeFlag(std::string_view name) {
    // Repeats of the flag go too.
    return std::erase(arguments_, name) > 0;
}

std::optional<std::string> CommandLine::TakeValue(std::string_view name) {
    const auto option = std::ranges::find(arguments_, name);
    if (option == arguments_.end()) {
        return std::nullopt;
    }
    if (option + 1 == arguments_.end()) {
        Fail("{} needs a value", name);
    }
    // Copied before the erase, which invalidates the iterator. Only the first occurrence is taken.
    std::string value = option[1];
    arguments_.erase(option, option + 2);
    return value;
}

std::vector<std::string> CommandLine::TakeRest(std::size_t most) {
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        if (i >= most || arguments_[i].starts_with("--")) {
            Fail("unexpected argument {} (--help lists the options)", arguments_[i]);
        }
    }
    return std::exchange(arguments_, {});
}

}  // namespace game
