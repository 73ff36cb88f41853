#pragma once

#include "engine/core/math.h"

namespace engine {

// How a sprite is coloured. A plain Color converts to it.
struct Paint {
    Paint() = default;
    Paint(Color color) : tint(color) {}

    Color tint{1, 1, 1, 1};
    // Laid over the sprite's silhouette; its alpha is the strength.
    Color flash{1, 1, 1, 0};
    // A rim round the silhouette, shown when its alpha is above 0.
    Color outline{1, 1, 1, 0};
    bool grey = false;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
