#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Atlas;
struct AtlasPicture;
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

// The font for the character at `offset`, which it moves past: the first font that has it, but the emoji font
// for emoji, those shown as emoji by default and those that what follows makes emoji (the emoji selector, a
// skin tone, a keycap's frame), and what joins them. Accents and joiners stay in `previous`, the font of
// their base.
int ForCharacter(std::string_view text, std::size_t& offset, int previous);
// Whether the font's glyphs are pictures in their own colours, drawn neither tinted nor outlined.
bool IsColour(int font);
// Whether a text has needed the colour font yet: text without emoji never loads it.
bool ColourFontLoaded();
// Shapes the bytes from `begin` to `end`.
std::vector<ShapedGlyph> Shape(int font, std::string_view text, std::size_t begin, std::size_t end);

// The nearest size, in pixels to the em, at which glyphs are rasterised.
float RasterSize(float pixels);
// A white glyph, or with `outline` (in ems) the stroke round it; a colour glyph in its colours, never
// outlined or bold. Its bounds are in ems from the pen.
const AtlasRegion& GlyphRegion(Atlas& atlas, int font, std::uint32_t index, float rasterSize, float outline,
                               bool bold);

// A glyph of a text drawn as one picture.
struct PlacedGlyph {
    int font = 0;
    std::uint32_t index = 0;
    bool bold = false;
    // In pixels of the raster from the picture's origin, y up.
    Vec2 pen;
    // Not premultiplied.
    std::array<std::uint8_t, 4> color{};
};

// Glyphs filled in their colours over the stroke of `outline` ems round them all, in one picture, as a
// stroke pass and a fill pass over it would paint them. Its bounds are in ems from the origin.
AtlasPicture MakeOutlinedText(std::span<const PlacedGlyph> glyphs, float rasterSize, float outline,
                              std::array<std::uint8_t, 4> outlineColor);

}  // namespace fonts
}  // namespace engine
