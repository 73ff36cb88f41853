#pragma once

#include <compare>

namespace game {

// Two whole numbers, mostly the column and row of a tile.
struct IntPair {
    int Item1 = 0;
    int Item2 = 0;

    auto operator<=>(const IntPair&) const = default;
};

}  // namespace game
