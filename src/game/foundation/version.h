#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace game {

// The numbers of a dotted version; a shorter list compares lower. None when the text is no version.
std::optional<std::vector<int>> ParseVersion(std::string_view text);

}  // namespace game
