/*
 * Finds, loads and shapes with the installed fonts, and draws their glyphs as pictures for the
 * atlas. Text passes through in stages: ForCharacter picks a font number for each character, Shape
 * turns a run of one font into glyph indexes and advances in ems, and GlyphRegion or
 * MakeOutlinedText draws those indexes. Fonts load on first use into a shared table, and hanFont,
 * set by SetTextLanguage, steers the choice for later calls. Ordinary glyphs are drawn from
 * outlines as coverage, while those of the emoji font are scaled from ready pictures and keep
 * their own colours.
 */
#include "engine/text/fonts.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftglyph.h>
#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>
#include <hb.h>

#include "engine/core/c_pointer.h"
#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/text/emoji.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

// These numbers index kPatterns and `loaded` and go into the atlas keys, so a new font needs its
// place in kPatterns at the same position.
enum FontNumber {
    kLatin,
    kDevanagari,
    kSimplified,
    kTraditional,
    kJapanese,
    kKorean,
    kSymbols,
    kEmoji,
    kFontCount
};

constexpr std::array<const char*, kFontCount> kPatterns{"Lato:style=Black",
                                                        "Noto Sans Devanagari:style=Bold",
                                                        "Noto Sans CJK SC:style=Bold",
                                                        "Noto Sans CJK TC:style=Bold",
                                                        "Noto Sans CJK JP:style=Bold",
                                                        "Noto Sans CJK KR:style=Bold",
                                                        "Noto Sans Symbols2",
                                                        "Noto Color Emoji"};

// FreeType counts in 64ths of a pixel.
constexpr float kSubpixels = 64;
// Raster sizes come in quarters of a pixel at the finest; the atlas key stores the size times this
// as a whole number.
constexpr float kSizeSteps = 4;
// Outlines are rounded to hundredths of an em, so that nearly equal widths share one picture.
constexpr float kOutlineSteps = 100;
// A share of the size: bold text at 40 pixels to the em is emboldened with a strength of 1 pixel.
constexpr float kBoldGrowth = 0.025f;

// The one CJK font that ForCharacter tries. The same character can look different in the four
// fonts, so the language has to decide.
int hanFont = kSimplified;

// Started on the first call and never shut down, so it outlives the faces in `loaded`, which need
// it when they are released.
FT_Library FreeType() {
    static const FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            Fail("cannot start FreeType");
        }
        return created;
    }();
    return library;
}

// One font file opened twice, by FreeType for drawing and by HarfBuzz for shaping. Both must open
// the same file and face index, since the glyph indexes that the shaper returns are handed to
// FreeType.
class Font {
public:
    explicit Font(const char* description) {
        const CPointer<FcPattern, FcPatternDestroy> wanted(
            FcNameParse(reinterpret_cast<const FcChar8*>(description)));
        // Both substitutions have to come before the match, which expects a completed pattern.
        FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
        FcDefaultSubstitute(wanted.get());
        FcResult result = FcResultNoMatch;
        const CPointer<FcPattern, FcPatternDestroy> match(FcFontMatch(nullptr, wanted.get(), &result));
        FcChar8* file = nullptr;
        int index = 0;
        // Fontconfig offers the closest font it has when the wanted one is absent, so reaching
        // this failure means that it found nothing usable. The string in `file` belongs to `match`
        // and must not be used after it.
        if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
            Fail("no font is installed for \"{}\"", description);
        }
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        const char* path = reinterpret_cast<const char*>(file);

        FT_Face face = nullptr;
        if (FT_New_Face(FreeType(), path, index, &face) != 0) {
            Fail("cannot read the font {}", path);
        }
        face_.reset(face);
        // HarfBuzz counts references: the font keeps the face, and the face the blob, so both may
        // be let go here.
        const CPointer<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(path));
        const CPointer<hb_face_t, hb_face_destroy> shapes(
            hb_face_create(blob.get(), static_cast<unsigned>(index)));
        shaper_.reset(hb_font_create(shapes.get()));
    }

    FT_Face face() const { return face_.get(); }
    hb_font_t* shaper() const { return shaper_.get(); }
    // Index 0 stands for the missing glyph.
    bool Has(char32_t character) const { return FT_Get_Char_Index(face(), character) != 0; }

private:
    CPointer<FT_FaceRec, FT_Done_Face> face_;
    CPointer<hb_font_t, hb_font_destroy> shaper_;
};

// By number; each loads when a text first needs it.
std::array<std::optional<Font>, kFontCount> loaded;

// The reference stays good after other fonts load, because the table has a fixed size. A number
// outside it makes at() throw.
const Font& GetFont(int number) {
    const auto index = static_cast<std::size_t>(number);
    if (!loaded.at(index)) {
        loaded[index].emplace(kPatterns[index]);
    }
    return *loaded[index];
}

// Whether the colour font is installed. Another font that fontconfig offers in its place would draw emoji as
// plain shapes, or not at all: without it, emoji take the other fonts' forms, or their boxes, rather than
// stop the game at a player's chat line.
bool HasColourFont() {
    static const bool installed = [] {
        const bool colour = FT_HAS_COLOR(GetFont(kEmoji).face());
        if (!colour) {
            Log::Warning("no colour font is installed for \"{}\": emoji show as the other fonts draw them",
                         kPatterns[kEmoji]);
        }
        return colour;
    }();
    return installed;
}

// Joiners, variation selectors and combining marks must stay in the font of the character before
// them. In a run of their own they would be shaped apart from it and could not combine.
bool ClingsToPrevious(char32_t character) {
    const hb_unicode_general_category_t category =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), character);
    return category == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// 1.5 pixels become 96.
FT_Pos ToSubpixels(float pixels) {
    return std::lround(pixels * kSubpixels);
}

// A glyph's coverage as a white picture, with its bounds in ems from the pen.
AtlasPicture FromCoverage(const FT_BitmapGlyphRec& drawn, float size) {
    // One transparent pixel all round keeps the edges smooth.
    Bitmap bitmap(static_cast<int>(drawn.bitmap.width) + 2, static_cast<int>(drawn.bitmap.rows) + 2);
    // Writes alpha alone, shifted by one pixel for the margin. Source rows are `pitch` bytes
    // apart, which can be more than the width.
    for (int y = 0; y < bitmap.height - 2; ++y) {
        for (int x = 0; x < bitmap.width - 2; ++x) {
            bitmap.At(x + 1, y + 1)[3] = drawn.bitmap.buffer[y * drawn.bitmap.pitch + x];
        }
    }
    // FreeType's `top` counts upwards from the baseline to the upper edge. With a top of 10 and 12
    // rows the bitmap is 14 high, so it spans from -3 to 11: the glyph's -2 to 10 and the margin.
    const Vec2 min{static_cast<float>(drawn.left - 1), static_cast<float>(drawn.top + 1 - bitmap.height)};
    const Vec2 max = min + Vec2{static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    return {std::move(bitmap), {min / size, max / size}};
}

// Calls `use` with the glyph's coverage, drawn `shift` pixels from the pen (which keeps its place between
// pixels). `outline` is in pixels. Returns whether there was anything to draw.
template <class Use>
bool DrawGlyph(FT_Face face, std::uint32_t index, float size, float outline, bool bold, Vec2 shift, Use use) {
    FT_Glyph glyph = nullptr;
    // A glyph without contours, such as a space, ends here and counts as nothing to draw.
    if (FT_Set_Char_Size(face, 0, ToSubpixels(size), 0, 0) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->outline.n_contours == 0) {
        return false;
    }
    // Emboldening changes the outline in the face's slot, so it must happen before FT_Get_Glyph
    // copies it.
    if (bold) {
        FT_Outline_Embolden(&face->glyph->outline, ToSubpixels(size * kBoldGrowth));
    }
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return false;
    }
    if (FT_Stroker stroker = nullptr; outline > 0 && FT_Stroker_New(FreeType(), &stroker) == 0) {
        FT_Stroker_Set(stroker, ToSubpixels(outline), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Replaces the glyph with a band that reaches `outline` pixels to either side of its
        // contour, and frees the old one. The inner half is there too, so a fill has to be drawn
        // over it.
        FT_Glyph_Stroke(&glyph, stroker, true);
        FT_Stroker_Done(stroker);
    }
    FT_Vector origin{ToSubpixels(shift.x), ToSubpixels(shift.y)};
    const FT_Error error = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, true);
    // Takes ownership only after the conversion, which on success frees the outline glyph and puts
    // a bitmap glyph in its place, and on failure leaves the old one. Either way this releases
    // what `glyph` now points to, so `use` must copy what it wants to keep.
    const CPointer<FT_GlyphRec, FT_Done_Glyph> owner(glyph);
    if (error != 0) {
        return false;
    }
    use(*reinterpret_cast<FT_BitmapGlyph>(glyph));
    return true;
}

// A colour glyph's pixels, with the whole pixels from the pen (x right, y up) that they fill.
struct ColourPixels {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    // Top row first: colour from 0 to 255 and alpha from 0 to 1, premultiplied.
    std::vector<std::array<float, 4>> pixels;
};

// Of a pixel, row by row.
std::size_t PixelIndex(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// For a resampling by areas along one axis: the source pixels that each pixel made covers, and their shares.
// Source pixel i spans from `start + i * scale` to the pixel after, in the pixels made, which start at
// `first`.
struct Footprint {
    int firstSource = 0;
    std::vector<float> shares;
};

// At a scale of 0.5 each pixel made covers two source pixels with a share of 0.5 each. The shares
// add up to 1 inside the picture and to less at its edges: with a start of 0.5, pixel 0 covers the
// sources from -1 to 1, of which only source 0 exists, so it gets 0.5 in all and comes out half
// transparent.
std::vector<Footprint> Footprints(float start, float scale, int sources, int first, int count) {
    std::vector<Footprint> footprints(static_cast<std::size_t>(count));
    for (int made = 0; made < count; ++made) {
        const float from = (static_cast<float>(first + made) - start) / scale;
        const float to = from + 1 / scale;
        Footprint& footprint = footprints[static_cast<std::size_t>(made)];
        footprint.firstSource = std::max(static_cast<int>(std::floor(from)), 0);
        for (int source = footprint.firstSource; source < std::min(static_cast<int>(std::ceil(to)), sources);
             ++source) {
            const float overlap =
                std::min(to, static_cast<float>(source + 1)) - std::max(from, static_cast<float>(source));
            footprint.shares.push_back(std::max(overlap, 0.0f) * scale);
        }
    }
    return footprints;
}

// The font's pictures come in a few sizes: the glyph from the nearest one at least as large, scaled to `size`
// pixels to the em, `shift` pixels from the pen.
std::optional<ColourPixels> DrawColourGlyph(FT_Face face, std::uint32_t index, float size, Vec2 shift) {
    // Walks through the sizes, whose y_ppem is in 64ths of a pixel. While the best so far is too
    // small, any larger one wins; once it is large enough, only a smaller one that still suffices
    // does. From 32, 64 and 128, a size of 48 picks 64, and a size of 200 ends with 128, which is
    // then enlarged.
    int strike = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const auto ppem = [&](int number) {
            return static_cast<float>(face->available_sizes[number].y_ppem);
        };
        const bool better = ppem(strike) < size * kSubpixels
                                ? ppem(i) > ppem(strike)
                                : ppem(i) >= size * kSubpixels && ppem(i) < ppem(strike);
        strike = better ? i : strike;
    }
    // The count is tested first, so that a font without ready pictures never has a size selected.
    // A glyph that is empty or not in colour gives nothing, and callers leave it out.
    if (face->num_fixed_sizes == 0 || FT_Select_Size(face, strike) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || face->glyph->bitmap.width == 0 ||
        face->glyph->bitmap.rows == 0) {
        return std::nullopt;
    }
    const FT_Bitmap& source = face->glyph->bitmap;
    // Pixels made for each source pixel: 0.25 when a picture of 128 to the em is drawn at 32.
    const float scale = size / (static_cast<float>(face->available_sizes[strike].y_ppem) / kSubpixels);
    const auto width = static_cast<int>(source.width);
    const auto rows = static_cast<int>(source.rows);
    // Across from the left, and down from the top.
    const float left = shift.x + static_cast<float>(face->glyph->bitmap_left) * scale;
    const float top = shift.y + static_cast<float>(face->glyph->bitmap_top) * scale;
    ColourPixels drawn;
    // Rounds outwards, so that edge pixels covered only in part are kept. A glyph from 1.25 to
    // 4.75 gets left 1 and width 4.
    drawn.left = static_cast<int>(std::floor(left));
    drawn.top = static_cast<int>(std::ceil(top));
    drawn.width = static_cast<int>(std::ceil(left + static_cast<float>(width) * scale)) - drawn.left;
    drawn.rows = drawn.top - static_cast<int>(std::floor(top - static_cast<float>(rows) * scale));
    const std::vector<Footprint> across = Footprints(left, scale, width, drawn.left, drawn.width);
    // The source's rows run downwards while `top` counts upwards, hence the negated start and
    // first row.
    const std::vector<Footprint> down = Footprints(-top, scale, rows, -drawn.top, drawn.rows);
    // Across first, each row of the source; then down.
    std::vector<std::array<float, 4>> narrowed(static_cast<std::size_t>(rows) *
                                               static_cast<std::size_t>(drawn.width));
    // `narrowed` has the width of the result but still the rows of the source. Both passes add to
    // their pixels, which relies on the vectors starting out as zeros.
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < drawn.width; ++x) {
            const Footprint& footprint = across[static_cast<std::size_t>(x)];
            std::array<float, 4>& into = narrowed[PixelIndex(x, y, drawn.width)];
            for (std::size_t i = 0; i < footprint.shares.size(); ++i) {
                // Blue, green, red and alpha.
                const unsigned char* pixel =
                    row + static_cast<std::ptrdiff_t>(footprint.firstSource + static_cast<int>(i)) * 4;
                const float share = footprint.shares[i];
                // Swaps FreeType's blue, green, red order. Its colours are already premultiplied,
                // so plain weighted sums are right, and transparent pixels do not tint their
                // neighbours.
                into[0] += share * static_cast<float>(pixel[2]);
                into[1] += share * static_cast<float>(pixel[1]);
                into[2] += share * static_cast<float>(pixel[0]);
                into[3] += share * static_cast<float>(pixel[3]) / 255;
            }
        }
    }
    drawn.pixels.resize(static_cast<std::size_t>(drawn.rows) * static_cast<std::size_t>(drawn.width));
    for (int y = 0; y < drawn.rows; ++y) {
        const Footprint& footprint = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < drawn.width; ++x) {
            std::array<float, 4>& into = drawn.pixels[PixelIndex(x, y, drawn.width)];
            for (std::size_t i = 0; i < footprint.shares.size(); ++i) {
                const std::array<float, 4>& from =
                    narrowed[PixelIndex(x, footprint.firstSource + static_cast<int>(i), drawn.width)];
                for (std::size_t channel = 0; channel < 4; ++channel) {
                    into[channel] += footprint.shares[i] * from[channel];
                }
            }
        }
    }
    return drawn;
}

// Drawn with the pen on a whole pixel, then turned from premultiplied to straight alpha. Returns
// an empty picture when the glyph cannot be drawn in colour.
AtlasPicture MakeColourGlyph(FT_Face face, std::uint32_t index, float size) {
    const std::optional<ColourPixels> drawn = DrawColourGlyph(face, index, size, {});
    if (!drawn) {
        return {};
    }
    // One transparent pixel all round keeps the edges smooth.
    Bitmap bitmap(drawn->width + 2, drawn->rows + 2);
    for (int y = 0; y < drawn->rows; ++y) {
        for (int x = 0; x < drawn->width; ++x) {
            const std::array<float, 4>& pixel = drawn->pixels[PixelIndex(x, y, drawn->width)];
            Bitmap::Pixel& out = bitmap.At(x + 1, y + 1);
            // The sum of the shares can come out slightly above 1 by rounding.
            const float alpha = std::min(pixel[3], 1.0f);
            for (std::size_t channel = 0; channel < 3; ++channel) {
                // Dividing by alpha undoes the premultiplication: a stored 60 at alpha 0.5 becomes
                // 120. Fully transparent pixels turn white, which also avoids dividing by zero.
                out[channel] =
                    alpha > 0
                        ? static_cast<std::uint8_t>(std::lround(std::min(pixel[channel] / alpha, 255.0f)))
                        : std::uint8_t{255};
            }
            out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    const Vec2 min{static_cast<float>(drawn->left - 1), static_cast<float>(drawn->top + 1 - bitmap.height)};
    const Vec2 max = min + Vec2{static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    return {std::move(bitmap), {min / size, max / size}};
}

// `outline` is in pixels.
AtlasPicture MakeGlyph(FT_Face face, std::uint32_t index, float size, float outline, bool bold) {
    // Stays empty when DrawGlyph finds nothing to draw, as for a space.
    AtlasPicture picture;
    DrawGlyph(face, index, size, outline, bold, {},
              [&](const FT_BitmapGlyphRec& drawn) { picture = FromCoverage(drawn, size); });
    return picture;
}

}  // namespace

// Draws a whole text into one picture, with bounds in ems from its origin. It first collects a
// layer for each stroke and fill, then finds the rectangle around them all, blends them in order
// and finally converts to straight alpha.
AtlasPicture fonts::MakeOutlinedText(std::span<const PlacedGlyph> glyphs, float rasterSize, float outline,
                                     std::array<std::uint8_t, 4> outlineColor) {
    // Each glyph's stroke, then each glyph's fill, in the glyphs' order, as coverage at whole pixels from
    // the origin (x right, y up).
    struct Layer {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> coverage;
        std::array<std::uint8_t, 4> color{};
        // A colour glyph's own pixels, premultiplied, in place of coverage and colour.
        std::vector<std::array<float, 4>> pixels;
    };
    // Kept apart so that all strokes are blended before the first fill. Otherwise the stroke of
    // one glyph would cover the edge of the glyph before it.
    std::vector<Layer> strokes;
    std::vector<Layer> fills;
    // The stroke's width as GlyphRegion has it.
    const float strokePixels =
        static_cast<float>(RoundToInt(Clamp01(outline) * kOutlineSteps)) / kOutlineSteps * rasterSize;
    for (const PlacedGlyph& glyph : glyphs) {
        // The whole part of the pen moves the finished layer, and the rest goes into the drawing,
        // which keeps the exact spacing. Floor keeps that rest from 0 up to 1 for negative pens
        // too: -0.25 becomes -1 and 0.75.
        const Vec2 whole{std::floor(glyph.pen.x), std::floor(glyph.pen.y)};
        // Makes the callback for DrawGlyph. It copies the coverage row by row, since the drawn
        // bitmap is freed when DrawGlyph returns, and leaves out the padding between rows.
        const auto take = [&](std::vector<Layer>& into, std::array<std::uint8_t, 4> color) {
            return [&into, color, whole](const FT_BitmapGlyphRec& drawn) {
                Layer& layer = into.emplace_back();
                layer.left = drawn.left + static_cast<int>(whole.x);
                layer.top = drawn.top + static_cast<int>(whole.y);
                layer.width = static_cast<int>(drawn.bitmap.width);
                layer.rows = static_cast<int>(drawn.bitmap.rows);
                layer.color = color;
                for (int y = 0; y < layer.rows; ++y) {
                    const unsigned char* row =
                        drawn.bitmap.buffer + static_cast<std::ptrdiff_t>(y) * drawn.bitmap.pitch;
                    layer.coverage.insert(layer.coverage.end(), row, row + layer.width);
                }
            };
        };
        const FT_Face face = GetFont(glyph.font).face();
        // Colour glyphs get no stroke and ignore the text's colour and bold. They join the fills,
        // so they keep their place in the glyphs' order.
        if (IsColour(glyph.font)) {
            if (std::optional<ColourPixels> drawn =
                    DrawColourGlyph(face, glyph.index, rasterSize, glyph.pen - whole)) {
                fills.push_back({.left = drawn->left + static_cast<int>(whole.x),
                                 .top = drawn->top + static_cast<int>(whole.y),
                                 .width = drawn->width,
                                 .rows = drawn->rows,
                                 .pixels = std::move(drawn->pixels)});
            }
            continue;
        }
        // With an outline of 0, DrawGlyph would draw the plain fill in the outline's colour.
        if (strokePixels > 0) {
            DrawGlyph(face, glyph.index, rasterSize, strokePixels, glyph.bold, glyph.pen - whole,
                      take(strokes, outlineColor));
        }
        DrawGlyph(face, glyph.index, rasterSize, 0, glyph.bold, glyph.pen - whole, take(fills, glyph.color));
    }
    // A text of spaces alone ends here; without any layer the bounds below would keep their
    // extreme starting values.
    if (strokes.empty() && fills.empty()) {
        return {};
    }
    // Since y runs upwards, a layer spans from `top - rows` to `top`, and the picture needs the
    // greatest top and the least bottom.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int top = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::max();
    for (const std::vector<Layer>* layers : {&strokes, &fills}) {
        for (const Layer& layer : *layers) {
            left = std::min(left, layer.left);
            right = std::max(right, layer.left + layer.width);
            top = std::max(top, layer.top);
            bottom = std::min(bottom, layer.top - layer.rows);
        }
    }
    // One transparent pixel all round keeps the edges smooth.
    --left;
    ++right;
    ++top;
    --bottom;
    const int width = right - left;
    const int height = top - bottom;
    const auto at = [](int x, int y, int rowLength) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(rowLength) +
               static_cast<std::size_t>(x);
    };
    // Premultiplied colour and alpha, as the layers blend one over another.
    std::vector<std::array<float, 4>> blended(static_cast<std::size_t>(width) *
                                              static_cast<std::size_t>(height));
    // A layer with pixels of its own goes through the first loop, and one with coverage through
    // the second. Rows count down from the top, so a layer's first row lands at `top - layer.top`.
    for (const std::vector<Layer>* layers : {&strokes, &fills}) {
        for (const Layer& layer : *layers) {
            const float alpha = static_cast<float>(layer.color[3]) / 255;
            for (int y = 0; y < layer.rows && !layer.pixels.empty(); ++y) {
                for (int x = 0; x < layer.width; ++x) {
                    const std::array<float, 4>& over = layer.pixels[at(x, y, layer.width)];
                    std::array<float, 4>& pixel =
                        blended[at(layer.left - left + x, top - layer.top + y, width)];
                    for (std::size_t channel = 0; channel < 4; ++channel) {
                        // The new layer is premultiplied, so its colour is added whole and only
                        // what lies beneath is dimmed.
                        pixel[channel] = over[channel] + pixel[channel] * (1 - over[3]);
                    }
                }
            }
            for (int y = 0; y < layer.rows && layer.pixels.empty(); ++y) {
                for (int x = 0; x < layer.width; ++x) {
                    // The colour's own alpha and the coverage multiply: half transparent at half
                    // coverage gives about 0.25.
                    const float cover =
                        alpha * static_cast<float>(layer.coverage[at(x, y, layer.width)]) / 255;
                    if (cover <= 0) {
                        continue;
                    }
                    std::array<float, 4>& pixel =
                        blended[at(layer.left - left + x, top - layer.top + y, width)];
                    for (std::size_t channel = 0; channel < 3; ++channel) {
                        // Premultiplies while blending: white at a cover of 0.5 over nothing
                        // stores 127.5 with alpha 0.5, which the division at the end turns back
                        // into 255.
                        pixel[channel] =
                            static_cast<float>(layer.color[channel]) * cover + pixel[channel] * (1 - cover);
                    }
                    pixel[3] = cover + pixel[3] * (1 - cover);
                }
            }
        }
    }
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::array<float, 4>& pixel = blended[at(x, y, width)];
            Bitmap::Pixel& out = bitmap.At(x, y);
            // Where nothing shows, the stroke's colour, so that filtering at the edge blends towards it.
            for (std::size_t channel = 0; channel < 3; ++channel) {
                out[channel] =
                    pixel[3] > 0
                        ? static_cast<std::uint8_t>(std::lround(std::min(pixel[channel] / pixel[3], 255.0f)))
                        : (strokes.empty() ? std::uint8_t{255} : outlineColor[channel]);
            }
            out[3] = static_cast<std::uint8_t>(std::lround(pixel[3] * 255));
        }
    }
    // These edges already include the margin, so the bounds match the bitmap exactly.
    const Vec2 min{static_cast<float>(left), static_cast<float>(bottom)};
    const Vec2 max{static_cast<float>(right), static_cast<float>(top)};
    return {std::move(bitmap), {min / rasterSize, max / rasterSize}};
}

// Tags are compared whole, so any but these three, "ja-JP" included, selects the simplified
// Chinese font. Font numbers that ForCharacter returned before the call do not change.
void SetTextLanguage(std::string_view tag) {
    hanFont = tag == "ko" ? kKorean : tag == "ja" ? kJapanese : tag == "zh-Hant" ? kTraditional : kSimplified;
}

// Moves `offset` past one character and returns the number of its font. `previous` is the font of
// the character before, which marks and joined emoji depend on, so a text has to be walked in
// order from its start.
int fonts::ForCharacter(std::string_view text, std::size_t& offset, int previous) {
    const std::size_t start = offset;
    const char32_t character = utf8::Decode(text, offset);
    const bool startsEmoji = emoji::StartsEmoji(text, start, offset - start, character);
    // Plain ASCII is settled without asking any font. The exception is a character such as a digit
    // that a keycap's frame turns into an emoji.
    if (character < 0x80 && !startsEmoji) {
        return kLatin;
    }
    if (ClingsToPrevious(character)) {
        return previous;
    }
    // The emoji font loads only once a text has an emoji, or a character that no other font has.
    const auto emojiHas = [character] { return HasColourFont() && GetFont(kEmoji).Has(character); };
    // Skin tones and characters after a joiner stay with the emoji before them, so that the shaper
    // sees the whole sequence in one run.
    const bool joined =
        previous == kEmoji && (emoji::IsModifier(character) || emoji::FollowsJoiner(text, start));
    const bool looksEmoji = startsEmoji || (emoji::HasEmojiPresentation(character) &&
                                            !emoji::TextFollows(text, start, offset - start));
    // If the emoji font lacks the character or is not in colour, the search goes on among the
    // other fonts.
    if ((joined || looksEmoji) && emojiHas()) {
        return kEmoji;
    }
    // The order matters, since the first font that has the character wins. Later fonts are not
    // even loaded when an earlier one will do.
    for (const int font : std::array<int, 4>{kLatin, kDevanagari, hanFont, kSymbols}) {
        if (GetFont(font).Has(character)) {
            return font;
        }
    }
    // When no font has the character, the Latin one stands in with its missing glyph.
    return emojiHas() ? kEmoji : kLatin;
}

bool fonts::IsColour(int font) {
    return font == kEmoji;
}

bool fonts::ColourFontLoaded() {
    return loaded[kEmoji].has_value();
}

// Shapes the bytes from `begin` to `end`, which should all belong to `font`. The one buffer is
// reused by each call, so two threads must not shape at once.
std::vector<fonts::ShapedGlyph> fonts::Shape(int font, std::string_view text, std::size_t begin,
                                             std::size_t end) {
    static const CPointer<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    hb_buffer_clear_contents(buffer.get());
    // Passes the whole text with the range inside it, so that the shaper knows the neighbouring
    // characters. The clusters therefore count bytes from the start of `text`, not from `begin`.
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                       static_cast<int>(end - begin));
    // Clearing the buffer also dropped these properties, so they are set on each call. The guess
    // further down fills in only what is still unset, here the script.
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // The font already stands for the language; the user's locale must not change a layout.
    hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1));
    hb_buffer_guess_segment_properties(buffer.get());
    // Without ligatures a caret can stand between any two Latin letters.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, 0, std::numeric_limits<unsigned>::max()};
    // Only the Latin font gets the feature; Devanagari, for one, keeps its ligatures.
    hb_shape(GetFont(font).shaper(), buffer.get(), &noLigatures, font == kLatin ? 1 : 0);

    unsigned count = 0;
    // Both arrays belong to the buffer and last only until it changes, so the results are copied
    // out.
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    // From the shaper's own font: a font of pictures alone tells FreeType no units to the em.
    const auto ems = [unit = static_cast<float>(hb_face_get_upem(hb_font_get_face(GetFont(font).shaper())))](
                         hb_position_t length) { return static_cast<float>(length) / unit; };
    std::vector<ShapedGlyph> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds the glyph's index in the font, no longer a character.
        glyphs.push_back({infos[i].codepoint,
                          infos[i].cluster,
                          ems(positions[i].x_advance),
                          {ems(positions[i].x_offset), ems(positions[i].y_offset)}});
    }
    return glyphs;
}

float fonts::RasterSize(float pixels) {
    // Small text must match its pixels closely to be sharp; large text shares fewer sizes.
    const float step = pixels < 32 ? 1 / kSizeSteps : pixels < 96 ? 1 : 8;
    // 20.3 becomes 20.25, 50.4 becomes 50, and 100 becomes 104, the nearest multiple of 8. The
    // upper limit also keeps the size times kSizeSteps, at most 1600, within the key's 16 bits.
    return std::clamp(std::round(pixels / step) * step, 4.0f, 400.0f);
}

const AtlasRegion& fonts::GlyphRegion(Atlas& atlas, int font, std::uint32_t index, float rasterSize,
                                      float outline, bool bold) {
    // Outline and bold do not affect a colour glyph, so the key leaves them at 0 and all requests
    // of one size share a picture.
    if (IsColour(font)) {
        const Atlas::Key key{Atlas::Kind::Glyph, static_cast<std::uint32_t>(font) << 24 | index,
                             static_cast<std::int16_t>(rasterSize * kSizeSteps), 0};
        return atlas.Get(key, [&] { return MakeColourGlyph(GetFont(font).face(), index, rasterSize); });
    }
    // The rounded thickness serves both the key and the drawing, so a picture does not depend on
    // which of several nearly equal outlines was asked for first.
    const int thickness = RoundToInt(Clamp01(outline) * kOutlineSteps);
    // Must hold everything that changes the picture, or different glyphs would share one. The font
    // takes the top 8 bits above a 24-bit glyph index, and bold the lowest bit beside the
    // thickness: 5 with bold gives 11.
    const Atlas::Key key{Atlas::Kind::Glyph, static_cast<std::uint32_t>(font) << 24 | index,
                         static_cast<std::int16_t>(rasterSize * kSizeSteps),
                         static_cast<std::uint16_t>(thickness * 2 + (bold ? 1 : 0))};
    return atlas.Get(key, [&] {
        // The outline is a share of the em: a thickness of 5 at a raster size of 40 is 2 pixels.
        const float pixels = static_cast<float>(thickness) / kOutlineSteps * rasterSize;
        return MakeGlyph(GetFont(font).face(), index, rasterSize, pixels, bold);
    });
}

}  // namespace engine
