#pragma once

#include "engine/render/atlas.h"

namespace engine {

struct Artwork;

// The device has no shaders, so each effect on a sprite is a picture of its own.
enum class SpriteLook : std::uint16_t { Plain, Grey, Silhouette, Outline };

// Rasterised with at least `scale` pixels to the SVG unit. Its bounds are shares of the view box.
const AtlasRegion& SpriteRegion(Atlas& atlas, const Artwork& artwork, float scale, SpriteLook look);
// A white disc of at least this radius in pixels. Its bounds are in radii, from the disc's centre.
const AtlasRegion& DiscRegion(Atlas& atlas, float radius);
const AtlasRegion& WhiteRegion(Atlas& atlas);

}  // namespace engine
