#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A program's arguments. Each option is taken out by whoever understands it; mistakes throw.
class CommandLine {
public:
    CommandLine(int count, const char* const* arguments);

    bool TakeFlag(std::string_view name);
    // The argument after `name`.
    std::optional<std::string> TakeValue(std::string_view name);
    // What is left: at most `most` arguments, none of them an option.
    std::vector<std::string> TakeRest(std::size_t most);

private:
    std::vector<std::string> arguments_;
};

}  // namespace game
