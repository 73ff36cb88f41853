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
#include "engine/text/text_layout.h"

namespace engine {
namespace {

enum FontNumber { kLatin, kDevanagari, kSimplified, kTraditional, kJapanese, kKorean, kSymbols, kFontCount };

constexpr std::array<const char*, kFontCount> kPatterns{"Lato:style=Black",
                                                        "Noto Sans Devanagari:style=Bold",
                                                        "Noto Sans CJK SC:style=Bold",
                                                        "Noto Sans CJK TC:style=Bold",
                                                        "Noto Sans CJK JP:style=Bold",
                                                        "Noto Sans CJK KR:style=Bold",
                                                        "Noto Sans Symbols2"};

// FreeType counts in 64ths of a pixel.
constexpr float kSubpixels = 64;
constexpr float kSizeSteps = 4;
constexpr float kOutlineSteps = 100;
constexpr float kBoldGrowth = 0.025f;

int hanFont = kSimplified;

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

class Font {
public:
    explicit Font(const char* description) {
        const CPointer<FcPattern, FcPatternDestroy> wanted(
            FcNameParse(reinterpret_cast<const FcChar8*>(description)));
        FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
        FcDefaultSubstitute(wanted.get());
        FcResult result = FcResultNoMatch;
        const CPointer<FcPattern, FcPatternDestroy> match(FcFontMatch(nullptr, wanted.get(), &result));
        FcChar8* file = nullptr;
        int index = 0;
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
        const CPointer<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(path));
        const CPointer<hb_face_t, hb_face_destroy> shapes(
            hb_face_create(blob.get(), static_cast<unsigned>(index)));
        shaper_.reset(hb_font_create(shapes.get()));
    }

    FT_Face face() const { return face_.get(); }
    hb_font_t* shaper() const { return shaper_.get(); }
    bool Has(char32_t character) const { return FT_Get_Char_Index(face(), character) != 0; }

private:
    CPointer<FT_FaceRec, FT_Done_Face> face_;
    CPointer<hb_font_t, hb_font_destroy> shaper_;
};

const Font& GetFont(int number) {
    static std::array<std::optional<Font>, kFontCount> loaded;
    const auto index = static_cast<std::size_t>(number);
    if (!loaded.at(index)) {
        loaded[index].emplace(kPatterns[index]);
    }
    return *loaded[index];
}

bool ClingsToPrevious(char32_t character) {
    const hb_unicode_general_category_t category =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), character);
    return category == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
}

FT_Pos ToSubpixels(float pixels) {
    return std::lround(pixels * kSubpixels);
}

// `outline` is in pixels.
AtlasPicture MakeGlyph(FT_Face face, std::uint32_t index, float size, float outline, bool bold) {
    FT_Glyph glyph = nullptr;
    if (FT_Set_Char_Size(face, 0, ToSubpixels(size), 0, 0) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->outline.n_contours == 0) {
        return {};
    }
    if (bold) {
        FT_Outline_Embolden(&face->glyph->outline, ToSubpixels(size * kBoldGrowth));
    }
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return {};
    }
    if (FT_Stroker stroker = nullptr; outline > 0 && FT_Stroker_New(FreeType(), &stroker) == 0) {
        FT_Stroker_Set(stroker, ToSubpixels(outline), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_Stroke(&glyph, stroker, true);
        FT_Stroker_Done(stroker);
    }
    const FT_Error error = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true);
    const CPointer<FT_GlyphRec, FT_Done_Glyph> owner(glyph);
    if (error != 0) {
        return {};
    }
    const FT_BitmapGlyphRec& drawn = *reinterpret_cast<FT_BitmapGlyph>(glyph);
    // One transparent pixel all round keeps the edges smooth.
    Bitmap bitmap(static_cast<int>(drawn.bitmap.width) + 2, static_cast<int>(drawn.bitmap.rows) + 2);
    for (int y = 0; y < bitmap.height - 2; ++y) {
        for (int x = 0; x < bitmap.width - 2; ++x) {
            bitmap.At(x + 1, y + 1)[3] = drawn.bitmap.buffer[y * drawn.bitmap.pitch + x];
        }
    }
    const Vec2 min{static_cast<float>(drawn.left - 1), static_cast<float>(drawn.top + 1 - bitmap.height)};
    const Vec2 max = min + Vec2{static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    return {std::move(bitmap), {min / size, max / size}};
}

}  // namespace

void SetTextLanguage(std::string_view tag) {
    hanFont = tag == "ko" ? kKorean : tag == "ja" ? kJapanese : tag == "zh-Hant" ? kTraditional : kSimplified;
}

int fonts::ForCharacter(char32_t character, int previous) {
    if (character < 0x80) {
        return kLatin;
    }
    if (ClingsToPrevious(character)) {
        return previous;
    }
    for (const int font : std::array<int, 4>{kLatin, kDevanagari, hanFont, kSymbols}) {
        if (GetFont(font).Has(character)) {
            return font;
        }
    }
    return kLatin;
}

std::vector<fonts::ShapedGlyph> fonts::Shape(int font, std::string_view text, std::size_t begin,
                                             std::size_t end) {
    static const CPointer<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    hb_buffer_clear_contents(buffer.get());
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                       static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // The font already stands for the language; the user's locale must not change a layout.
    hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1));
    hb_buffer_guess_segment_properties(buffer.get());
    // Without ligatures a caret can stand between any two Latin letters.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, 0, std::numeric_limits<unsigned>::max()};
    hb_shape(GetFont(font).shaper(), buffer.get(), &noLigatures, font == kLatin ? 1 : 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    const auto ems = [unit = static_cast<float>(GetFont(font).face()->units_per_EM)](hb_position_t length) {
        return static_cast<float>(length) / unit;
    };
    std::vector<ShapedGlyph> glyphs;
    for (unsigned i = 0; i < count; ++i) {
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
    return std::clamp(std::round(pixels / step) * step, 4.0f, 400.0f);
}

const AtlasRegion& fonts::GlyphRegion(Atlas& atlas, int font, std::uint32_t index, float rasterSize,
                                      float outline, bool bold) {
    const int thickness = RoundToInt(Clamp01(outline) * kOutlineSteps);
    const Atlas::Key key{Atlas::Kind::Glyph, static_cast<std::uint32_t>(font) << 24 | index,
                         static_cast<std::int16_t>(rasterSize * kSizeSteps),
                         static_cast<std::uint16_t>(thickness * 2 + (bold ? 1 : 0))};
    return atlas.Get(key, [&] {
        const float pixels = static_cast<float>(thickness) / kOutlineSteps * rasterSize;
        return MakeGlyph(GetFont(font).face(), index, rasterSize, pixels, bold);
    });
}

}  // namespace engine
