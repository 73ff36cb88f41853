#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/render/atlas.h"
#include "engine/render/sprite.h"

namespace engine {

class DrawList;

ENGINE_ENUM(TextAlign, Left, Center, Right);
ENGINE_ENUM(TextAnchor, Top, Middle, Bottom);

// What decides where glyphs go. Lengths are in the local units of whoever draws the text.
struct TextStyle {
    float size = 36;
    TextAlign align = TextAlign::Center;
    // Multiplies the normal distance between lines, which is 1.2 times the size.
    float lineSpacing = 1;
    // Shows markup as it stands: for whatever players write.
    bool literal = false;

    bool operator==(const TextStyle&) const = default;
};

// What only decides how they look, and may change without a new layout.
struct TextPaint {
    // Of the text outside <color> tags. Its alpha fades everything, outline and sprites too.
    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 1};
    // Thickness as a share of the text's size; about 0.13 gives the game's ink outline.
    float outline = 0;
    TextAnchor anchor = TextAnchor::Middle;
};

// A text shaped and broken into lines, ready to measure and draw. Needs no window. Understands nested
// <color=#RRGGBB[AA]> or <color=name>, <b>, <br> and <sprite name="Coin">; other tags show as written.
class TextLayout {
public:
    TextLayout() = default;
    // With a width, lines wrap where the language allows it (inside a word only when it alone is too long).
    TextLayout(std::string_view text, const TextStyle& style, std::optional<float> wrapWidth = {});

    // The largest layout, from the style's size down to `minSize`, that fits the box.
    static TextLayout Fit(std::string_view text, TextStyle style, Vec2 box, bool wrap, float minSize);

    // The widest line by the height of all lines. An empty text is one line high.
    Vec2 size() const { return size_; }
    float fontSize() const { return style_.size; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Whether a word had to be cut because it was wider than the wrap width.
    bool cutsWords() const { return cutsWords_; }
    // Whether it can be drawn in the box without a word cut: the room above and below the letters may stick
    // out.
    bool FitsIn(Vec2 box) const;
    // Whether no font has a glyph for some character.
    bool lacksGlyphs() const;

    void Draw(DrawList& list, const Rect& box, const TextPaint& paint) const;
    // As Draw, with the outline and the letters in one picture, made once for each text, size and colour,
    // so that the device fills each pixel once rather than twice. A translucent paint fades the picture as
    // one. A text without outline, or with pictures in it, is drawn as Draw has it.
    void DrawAsOne(DrawList& list, const Rect& box, const TextPaint& paint) const;
    // The world may be drawn on several threads at once, and only the thread that owns the atlas may number
    // DrawAsOne's picture: a text without its number drawn elsewhere is drawn again on that thread.
    bool HasPictureNumber() const;
    void NumberPicture() const;

    // For editing literal text drawn in `box`: the caret (no width, one line high) before the byte at
    // `offset`, and the byte offset whose caret is nearest to a point.
    Rect CaretRect(std::size_t offset, const Rect& box, TextAnchor anchor) const;
    std::size_t OffsetAt(Vec2 point, const Rect& box, TextAnchor anchor) const;

private:
    struct Glyph {
        int font = 0;  // -1 for a control character, which is not drawn.
        std::uint32_t index = 0;
        Sprite sprite;           // Drawn in place of a glyph when set.
        std::size_t offset = 0;  // Of its character, in the text without markup.
        float x = 0;             // Of the pen, from the start of the line.
        float advance = 0;
        Vec2 shift;
        std::optional<Color> color;
        bool bold = false;
    };

    struct Line {
        std::size_t firstGlyph = 0;
        std::size_t endGlyph = 0;
        std::size_t firstOffset = 0;
        std::size_t endOffset = 0;
        float width = 0;  // Without trailing spaces.
    };

    void Shape(const struct MarkedText& text);
    void BreakLines(const std::string& text, std::optional<float> wrapWidth);
    void AvoidWidows(const std::string& text, const std::vector<bool>& chances, float wrapWidth,
                     std::vector<std::size_t>& ends, const std::vector<bool>& wrapped) const;
    void AddLine(const std::string& text, std::size_t firstGlyph, std::size_t endGlyph);
    float LineHeight() const;
    // The bottom left corner of a line.
    Vec2 LineOrigin(std::size_t line, const Rect& box, TextAnchor anchor) const;
    void DrawPass(DrawList& list, const Rect& box, const TextPaint& paint, bool outline) const;
    // Where the glyph's pen stands from the first line's, in the local units.
    Vec2 PenFromFirstLine(std::size_t line, const Glyph& glyph) const;

    TextStyle style_;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    Vec2 size_;
    bool cutsWords_ = false;
    // Whether a picture stands among the glyphs.
    bool hasPictures_ = false;
    mutable std::optional<std::uint32_t> pictureNumber_;
    // The look that DrawAsOne drew in last, and its number.
    struct OnePicture {
        std::optional<std::uint16_t> look;
        float outline = 0;
        Color color;
        Color outlineColor;
    };
    mutable OnePicture onePicture_;
    // What DrawAsOne drew last: most frames draw a text at the size of the frame before, and so its picture.
    struct KeptPicture {
        // The pixels to its em asked for, by their bits, and the raster size that they give.
        std::uint32_t pixelBits = 0;
        float rasterSize = 0;
        Atlas::Key key;
        // The atlas that keeps it, its generation that it was kept in, and the frame that it was last drawn
        // in.
        const Atlas* atlas = nullptr;
        std::uint32_t generation = 0;
        int frame = 0;
        Atlas::Kept kept;
    };
    mutable KeptPicture keptPicture_;
};

// The text as a reader sees it, without its tags.
std::string StripMarkup(std::string_view text);
// Makes what a player wrote safe to place inside a text that has markup.
std::string EscapeMarkup(std::string_view text);

// Han characters are drawn differently in each country: "ko", "ja", "zh-Hans" or "zh-Hant" picks the
// forms (any other language tag gives the simplified ones). Applies to texts laid out afterwards.
void SetTextLanguage(std::string_view tag);

}  // namespace engine
