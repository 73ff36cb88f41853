#pragma once

#include "engine/render/atlas.h"

namespace engine {

struct Artwork;

// The device has no shaders, so each effect on a sprite is a picture of its own.
enum class SpriteLook : std::uint16_t { Plain, Grey, Silhouette, Outline };

// Rasterised with at least `scale` pixels to the SVG unit. Its bounds are shares of the view box.
const AtlasRegion& SpriteRegion(Atlas& atlas, const Artwork& artwork, float scale, SpriteLook look);
// The same, kept for later frames (see Atlas::Keep).
Atlas::Kept KeepSpriteRegion(Atlas& atlas, const Artwork& artwork, float scale, SpriteLook look);
// A white disc of at least this radius in pixels. Its bounds are in radii, from the disc's centre.
const AtlasRegion& DiscRegion(Atlas& atlas, float radius);
const AtlasRegion& WhiteRegion(Atlas& atlas);

// A sprite's raster as SpriteRegion makes it: its size is a step of a quarter octave.
struct SpriteRaster {
    const Artwork* artwork = nullptr;
    std::int16_t step = 0;
    SpriteLook look = SpriteLook::Plain;
};

// Rasters can be made ahead of a screen that will need them, at a moment with time to spare: SpriteRegion
// then takes the one made for it instead of making it as it draws. The pictures are the same either way. A
// raster of a size that SpriteRegion never asks of that sprite is not made.
void PrepareSpriteRaster(const SpriteRaster& raster);
// Frees those that nothing took.
void ForgetPreparedSpriteRasters();
// From now on, notes each raster that SpriteRegion puts in an atlas, made or taken.
void NoteSpriteRasters();
// Those noted since, in order; and stops noting.
std::vector<SpriteRaster> TakeNotedSpriteRasters();

}  // namespace engine
