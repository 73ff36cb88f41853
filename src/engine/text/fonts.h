#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Atlas;
struct AtlasRegion;

// The system fonts that the game writes in, by number. Each loads when a text first needs it.
namespace fonts {

// Lengths are in ems.
struct ShapedGlyph {
    std::uint32_t index = 0;
    std::size_t offset = 0;
    float advance = 0;
    Vec2 shift;
};

// The first font that has the character. Accents and joiners stay in `previous`, the font of their base.
int ForCharacter(char32_t character, int previous);
// Shapes the bytes from `begin` to `end`.
std::vector<ShapedGlyph> Shape(int font, std::string_view text, std::size_t begin, std::size_t end);

// The nearest size, in pixels to the em, at which glyphs are rasterised.
float RasterSize(float pixels);
// A white glyph, or with `outline` (in ems) the stroke round it. Its bounds are in ems from the pen.
const AtlasRegion& GlyphRegion(Atlas& atlas, int font, std::uint32_t index, float rasterSize, float outline,
                               bool bold);

}  // namespace fonts
}  // namespace engine
