#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

// What a Sprite refers to: SVG text ready for the rasteriser. Lives as long as the process.
struct Artwork {
    std::uint32_t id = 0;
    std::string name;
    std::string svg;
    Vec2 size;
    SliceBorder border;
    // One part of a figure. It covers little of its view box, so its raster is cropped.
    bool isPart = false;
    // The longest side of its largest raster, in pixels; 0 for no limit of its own. A smooth gradient looks
    // the same stretched from a small raster, and a large one is slow to make.
    float largestRaster = 0;
};

// The picture that the atlas knows by this id; null for none.
const Artwork* FindArtwork(std::uint32_t id);

// A sprite file cut into its moving parts: the groups that have an id.
struct Rig {
    struct Part {
        std::string name;
        // An index into `parts`; -1 for the first.
        int parent = -1;
        // In the SVG's units, y down.
        Vec2 pivot;
        int level = 0;
        bool startsHidden = false;
        // The part's own shapes over the whole view box; none for an anchor.
        Sprite sprite;
    };

    // Throws if there is no such sprite.
    static const Rig& Find(std::string_view name);
    // The names found so far, in turn.
    static const std::vector<std::string>& Found();

    std::string name;
    Vec2 size;
    // In drawing order. The first holds the shapes outside all parts, and pivots where the figure stands.
    std::vector<Part> parts;
};

}  // namespace engine
