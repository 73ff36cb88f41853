#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A quad of a frame's drawing, or the fan of triangles of a picture drawn round what can show of it, in the
// device's pixels from the top left.
struct DrawnPart {
    // Of its indices; below 0 for a part that may hide others but is itself never left out.
    int firstIndex = 0;
    // What it may touch.
    Rect bounds;
    // What it surely paints with opaque pixels; empty when nothing.
    Rect opaque;
    // Six for a quad.
    int indexCount = 6;
};

// Finds the parts that cannot show: those whose every pixel a later part paints opaque, or that touch no
// pixel of the screen. Only parts that paint at least a 64th of the screen opaque, such as panels, are asked
// to hide others: there are few of them, and the many small ones hide next to nothing.
class HiddenParts {
public:
    // Only parts that paint at least this share of the screen opaque hide others.
    static constexpr float kLargeShare = 64;

    // Puts the first indices of the hidden parts in `hidden`, lowest first.
    void Find(Vec2 screenSize, std::span<const DrawnPart> parts, std::vector<int>& hidden);

private:
    // What the large opaque parts after the one at hand paint: the whole pixels within each rectangle, which
    // reach on beyond the screen's edges where they reach them.
    std::vector<Rect> painted_;
};

}  // namespace engine
