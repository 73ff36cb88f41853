#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A quad of a frame's drawing, in the device's pixels from the top left.
struct DrawnPart {
    // Of its six indices; below 0 for a part that may hide others but is itself never left out.
    int firstIndex = 0;
    // What it may touch.
    Rect bounds;
    // What it surely paints with opaque pixels; empty when nothing.
    Rect opaque;
};

// Finds the parts that cannot show because the parts drawn after them paint every pixel they touch opaque,
// or because they touch no pixel of the screen. Coverage is kept in tiles of a few pixels: a tile counts as
// painted when all its pixels are, so what is left out is surely hidden, and some hidden parts stay.
class HiddenParts {
public:
    // Puts the first indices of the hidden parts in `hidden`, lowest first.
    void Find(Vec2 screenSize, std::span<const DrawnPart> parts, std::vector<int>& hidden);

private:
    // Whether every tile in the columns and rows from `low` to `high` (both included) is painted.
    bool IsPainted(int left, int right, int top, int bottom) const;
    void Paint(int left, int right, int top, int bottom);

    int columns_ = 0;
    int rows_ = 0;
    int wordsPerRow_ = 0;
    // A bit for each tile, row by row.
    std::vector<std::uint64_t> painted_;
};

}  // namespace engine
