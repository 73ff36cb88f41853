#include "engine/text/text_layout.h"

#include <linebreak.h>

#include <bit>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/text/fonts.h"
#include "engine/text/markup.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

// In ems.
constexpr float kLineHeight = 1.2f;
constexpr float kBaselineBelowMiddle = 0.35f;
constexpr float kSpriteHeight = 1.15f;

// Keeps a text that was measured at some width from wrapping when it is given just that width.
constexpr float kSlack = 0.01f;

bool IsBlank(char letter) {
    return letter == ' ' || letter == '\n' || letter == '\r' || letter == '\t';
}

bool IsHangulAt(const std::string& text, std::size_t offset) {
    const char32_t character = utf8::Decode(text, offset);
    return character >= 0xAC00 && character <= 0xD7A3;
}

// Japanese set strictly starts no line with a small kana or the prolonged sound mark, which read as the end
// of the sound before them ("カタルーニャ" never leaves its "ャ" alone). The line breaker lets a line start
// there, as looser Japanese does; closing punctuation and the other non-starters it already keeps back.
bool IsJapaneseNonStarter(char32_t character) {
    constexpr std::u32string_view kSmallKanaAndProlongedMark =
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶー";
    // Beside them: the small katakana for Ainu, the half-width small kana and prolonged mark, and the small
    // kana of the supplement.
    return kSmallKanaAndProlongedMark.find(character) != std::u32string_view::npos ||
           (character >= 0x31F0 && character <= 0x31FF) || (character >= 0xFF67 && character <= 0xFF70) ||
           character == 0x1B132 || (character >= 0x1B150 && character <= 0x1B152) || character == 0x1B155 ||
           (character >= 0x1B164 && character <= 0x1B167);
}

// For each byte, whether a line may start there.
std::vector<bool> BreakChances(const std::string& text) {
    std::vector<char> after(text.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), nullptr, after.data());
    std::vector<bool> chances(text.size());
    for (std::size_t offset = 1; offset < text.size(); ++offset) {
        if (after[offset - 1] != LINEBREAK_ALLOWBREAK) {
            continue;
        }
        std::size_t next = offset;
        // Korean may break between any two syllables, but reads better broken at spaces.
        chances[offset] = (IsBlank(text[offset - 1]) || !IsHangulAt(text, offset)) &&
                          !IsJapaneseNonStarter(utf8::Decode(text, next));
    }
    return chances;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, std::optional<float> wrapWidth)
    : style_(style) {
    const MarkedText marked = style.literal ? MarkedText::Literal(text) : MarkedText::Parse(text);
    Shape(marked);
    hasPictures_ =
        std::ranges::any_of(glyphs_, [](const Glyph& glyph) { return static_cast<bool>(glyph.sprite); });
    BreakLines(marked.text, wrapWidth);
    size_.y = style.size * kLineHeight + LineHeight() * static_cast<float>(lines_.size() - 1);
}

TextLayout TextLayout::Fit(std::string_view text, TextStyle style, Vec2 box, bool wrap, float minSize) {
    // Sizes come from a short ladder, so that shrunken labels share their glyphs.
    constexpr float kShrink = 0.93f;
    while (true) {
        TextLayout layout(text, style, wrap ? std::optional(box.x) : std::nullopt);
        if (layout.FitsIn(box) || style.size <= std::max(minSize, kSlack)) {
            return layout;
        }
        style.size = std::max(style.size * kShrink, minSize);
    }
}

bool TextLayout::FitsIn(Vec2 box) const {
    const float height = size_.y - style_.size * (kLineHeight - 1);
    return size_.x <= box.x + kSlack && height <= box.y + kSlack && !cutsWords_;
}

void TextLayout::Shape(const MarkedText& marked) {
    const std::string& text = marked.text;
    for (const MarkedText::Span& span : marked.spans) {
        if (!span.sprite.empty()) {
            const Sprite sprite = Sprite::Find(
                MarkedText::resolveSprite ? MarkedText::resolveSprite(span.sprite) : span.sprite);
            const float width = style_.size * kSpriteHeight * sprite.size().x / sprite.size().y;
            glyphs_.push_back({.sprite = sprite, .offset = span.begin, .advance = width});
            continue;
        }
        const auto shapeRun = [&](int font, std::size_t begin, std::size_t end) {
            for (const fonts::ShapedGlyph& shaped : fonts::Shape(font, text, begin, end)) {
                const bool control = static_cast<unsigned char>(text[shaped.offset]) < ' ';
                glyphs_.push_back({.font = control ? -1 : font,
                                   .index = shaped.index,
                                   .offset = shaped.offset,
                                   .advance = control ? 0 : shaped.advance * style_.size,
                                   .shift = shaped.shift * style_.size,
                                   .color = span.color,
                                   .bold = span.bold});
            }
        };
        int font = 0;
        std::size_t begin = span.begin;
        for (std::size_t next = begin; next < span.end;) {
            const std::size_t offset = next;
            const int needed = fonts::ForCharacter(text, next, font);
            if (needed != font && offset > begin) {
                shapeRun(font, std::exchange(begin, offset), offset);
            }
            font = needed;
        }
        shapeRun(font, begin, span.end);
    }
}

void TextLayout::BreakLines(const std::string& text, std::optional<float> wrapWidth) {
    const std::vector<bool> chances = wrapWidth ? BreakChances(text) : std::vector<bool>();
    // Where each line ends, and whether the width ended it rather than the text.
    std::vector<std::size_t> ends;
    std::vector<bool> wrapped;
    std::size_t first = 0;
    std::size_t wordStart = 0;
    std::size_t characterStart = 0;
    float width = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const std::size_t offset = glyphs_[i].offset;
        if (i == 0 || glyphs_[i - 1].offset != offset) {
            characterStart = i;
            wordStart = wrapWidth && chances[offset] ? i : wordStart;
        }
        width += glyphs_[i].advance;
        const bool overflows = wrapWidth && width > *wrapWidth + kSlack && !IsBlank(text[offset]);
        std::size_t end = first;
        if (text[offset] == '\n') {
            end = i + 1;
        } else if (overflows) {
            end = wordStart > first ? wordStart : std::max(characterStart, first);
            cutsWords_ = cutsWords_ || wordStart <= first;
        }
        if (end > first) {
            ends.push_back(end);
            wrapped.push_back(text[offset] != '\n');
            first = end;
            wordStart = end;
            width = 0;
            i = end - 1;
        }
    }
    ends.push_back(glyphs_.size());
    wrapped.push_back(false);
    if (wrapWidth) {
        AvoidWidows(text, chances, *wrapWidth, ends, wrapped);
    }
    first = 0;
    for (const std::size_t end : ends) {
        AddLine(text, first, end);
        first = end;
    }
}

// A paragraph that wraps should not end in a word alone on its line: the word before it goes down too, when
// the two fit there together.
void TextLayout::AvoidWidows(const std::string& text, const std::vector<bool>& chances, float wrapWidth,
                             std::vector<std::size_t>& ends, const std::vector<bool>& wrapped) const {
    const auto startsWord = [&](std::size_t glyph) {
        const std::size_t offset = glyphs_[glyph].offset;
        return glyph > 0 && glyphs_[glyph - 1].offset != offset && chances[offset] &&
               IsBlank(text[offset - 1]);
    };
    for (std::size_t line = 1; line < ends.size(); ++line) {
        const std::size_t previous = line >= 2 ? ends[line - 2] : 0;
        const std::size_t start = ends[line - 1];
        const std::size_t end = ends[line];
        // Only the last line of a paragraph, broken from the one before at a space.
        if (wrapped[line] || !wrapped[line - 1] || start >= end || !startsWord(start)) {
            continue;
        }
        bool oneWord = true;
        for (std::size_t glyph = start + 1; glyph < end && oneWord; ++glyph) {
            oneWord = !startsWord(glyph);
        }
        std::size_t moved = start;
        while (moved > previous + 1 && !startsWord(moved - 1)) {
            --moved;
        }
        --moved;
        if (!oneWord || moved <= previous || !startsWord(moved)) {
            continue;
        }
        float width = 0;
        float inked = 0;
        for (std::size_t glyph = moved; glyph < end; ++glyph) {
            width += glyphs_[glyph].advance;
            inked = IsBlank(text[glyphs_[glyph].offset]) ? inked : width;
        }
        if (inked <= wrapWidth + kSlack) {
            ends[line - 1] = moved;
        }
    }
}

void TextLayout::AddLine(const std::string& text, std::size_t firstGlyph, std::size_t endGlyph) {
    const auto offsetOf = [&](std::size_t glyph) {
        return glyph < glyphs_.size() ? glyphs_[glyph].offset : text.size();
    };
    Line line{firstGlyph, endGlyph, offsetOf(firstGlyph), offsetOf(endGlyph)};
    float x = 0;
    for (std::size_t i = firstGlyph; i < endGlyph; ++i) {
        glyphs_[i].x = x;
        x += glyphs_[i].advance;
        line.width = IsBlank(text[glyphs_[i].offset]) ? line.width : x;
    }
    size_.x = std::max(size_.x, line.width);
    lines_.push_back(line);
}

bool TextLayout::lacksGlyphs() const {
    return std::ranges::any_of(
        glyphs_, [](const Glyph& glyph) { return glyph.font >= 0 && !glyph.sprite && glyph.index == 0; });
}

float TextLayout::LineHeight() const {
    return style_.size * kLineHeight * style_.lineSpacing;
}

Vec2 TextLayout::LineOrigin(std::size_t line, const Rect& box, TextAnchor anchor) const {
    // Both enumerations count halves of the spare room.
    const float width = lines_.empty() ? 0 : lines_[line].width;
    const float left = box.min.x + (box.Size().x - width) * static_cast<float>(style_.align) / 2;
    const float top = box.max.y - (box.Size().y - size_.y) * static_cast<float>(anchor) / 2;
    return {left, top - style_.size * kLineHeight - LineHeight() * static_cast<float>(line)};
}

void TextLayout::Draw(DrawList& list, const Rect& box, const TextPaint& paint) const {
    // The paint's alpha fades every glyph and picture of it, so none shows.
    if (!list.Paints(paint.color.a)) {
        return;
    }
    if (paint.outline > 0) {
        DrawPass(list, box, paint, true);
    }
    DrawPass(list, box, paint, false);
}

void TextLayout::DrawPass(DrawList& list, const Rect& box, const TextPaint& paint, bool outline) const {
    const float em = style_.size;
    const float rasterSize = fonts::RasterSize(em * list.RasterScale());
    const Affine& transform = list.transform();
    const bool upright = transform.xAxis.y == 0 && transform.yAxis.x == 0;
    for (std::size_t number = 0; number < lines_.size(); ++number) {
        const Line& line = lines_[number];
        const Vec2 origin = LineOrigin(number, box, paint.anchor);
        if (!list.IsVisible({origin - Vec2{em, em}, origin + Vec2{line.width + em, 2 * em}})) {
            continue;
        }
        const float middle = origin.y + em * kLineHeight / 2;
        Vec2 baseline{origin.x, middle - em * kBaselineBelowMiddle};
        if (upright && transform.yAxis.y != 0) {
            // A baseline between two rows of pixels would blur the whole line.
            const float row = (transform * baseline).y;
            baseline.y += (std::round(row) - row) / transform.yAxis.y;
        }
        for (std::size_t i = line.firstGlyph; i < line.endGlyph; ++i) {
            const Glyph& glyph = glyphs_[i];
            if (glyph.sprite && !outline) {
                const Vec2 centre{origin.x + glyph.x + glyph.advance / 2, middle};
                list.Image(glyph.sprite, Rect::Around(centre, {glyph.advance, em * kSpriteHeight}),
                           Color::White().WithAlpha(paint.color.a));
            }
            // Emoji keep their own colours, and no outline.
            const bool colourGlyph = glyph.font >= 0 && fonts::IsColour(glyph.font);
            if (glyph.sprite || glyph.font < 0 || (colourGlyph && outline)) {
                continue;
            }
            Color color = colourGlyph ? Color::White()
                          : outline   ? paint.outlineColor
                                      : glyph.color.value_or(paint.color.WithAlpha(1));
            color.a *= paint.color.a;
            const AtlasRegion& region = fonts::GlyphRegion(list.atlas(), glyph.font, glyph.index, rasterSize,
                                                           outline ? paint.outline : 0, glyph.bold);
            const Vec2 pen = baseline + glyph.shift + Vec2{glyph.x, 0};
            list.Region(region, {pen + region.bounds.min * em, pen + region.bounds.max * em}, color);
        }
    }
}

Vec2 TextLayout::PenFromFirstLine(std::size_t line, const Glyph& glyph) const {
    // Lines stand apart by the same amounts in any box.
    const Vec2 start = LineOrigin(line, {}, TextAnchor::Middle) - LineOrigin(0, {}, TextAnchor::Middle);
    return start + glyph.shift + Vec2{glyph.x, 0};
}

namespace {

std::array<std::uint8_t, 4> BytesOf(Color color) {
    const auto byte = [](float channel) {
        return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// The number of the look of a text drawn as one picture: its letters' colour and its outline. Looks are few;
// their numbers are never given twice.
std::optional<std::uint16_t> LookNumber(std::array<std::uint8_t, 4> color,
                                        std::array<std::uint8_t, 4> outlineColor, float outline,
                                        bool readOnly) {
    using Look = std::tuple<std::array<std::uint8_t, 4>, std::array<std::uint8_t, 4>, float>;
    static std::map<Look, std::uint16_t> numbers;
    const Look look{color, outlineColor, outline};
    if (const auto found = numbers.find(look); found != numbers.end()) {
        return found->second;
    }
    if (readOnly || numbers.size() > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return numbers.emplace(look, static_cast<std::uint16_t>(numbers.size())).first->second;
}

}  // namespace

bool TextLayout::HasPictureNumber() const {
    return pictureNumber_.has_value();
}

// The same for the same glyphs in the same places, so that texts alike, such as damage numbers, share their
// pictures. Numbers are never given twice; the oldest are forgotten all at once when there are many, which
// only costs making their pictures again.
void TextLayout::NumberPicture() const {
    constexpr std::size_t kMostRemembered = 4096;
    static std::unordered_map<std::string, std::uint32_t> numbers;
    static std::uint32_t next = 0;
    if (pictureNumber_) {
        return;
    }
    std::string key;
    const auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(style_.size);
    for (std::size_t number = 0; number < lines_.size(); ++number) {
        for (std::size_t i = lines_[number].firstGlyph; i < lines_[number].endGlyph; ++i) {
            const Glyph& glyph = glyphs_[i];
            if (glyph.font >= 0 && !glyph.sprite) {
                add(glyph.font);
                add(glyph.index);
                add(glyph.bold);
                add(PenFromFirstLine(number, glyph));
                add(glyph.color.has_value());
                add(glyph.color.value_or(Color{}));
            }
        }
    }
    if (numbers.size() >= kMostRemembered) {
        numbers.clear();
    }
    const auto [found, added] = numbers.try_emplace(std::move(key), next);
    next += added ? 1 : 0;
    pictureNumber_ = found->second;
}

void TextLayout::DrawAsOne(DrawList& list, const Rect& box, const TextPaint& paint) const {
    if (!list.Paints(paint.color.a)) {
        return;
    }
    if (paint.outline <= 0 || lines_.empty() || hasPictures_) {
        return Draw(list, box, paint);
    }
    // On several threads at once, only the pictures made already can be drawn: the rest is drawn again on
    // the main thread.
    Atlas& atlas = list.atlas();
    if (!pictureNumber_) {
        if (atlas.shared()) {
            return Atlas::NoteMissed();
        }
        NumberPicture();
    }
    const float em = style_.size;
    KeptPicture& kept = keptPicture_;
    const float pixels = em * list.RasterScale();
    if (const auto pixelBits = std::bit_cast<std::uint32_t>(pixels);
        !kept.kept || pixelBits != kept.pixelBits) {
        kept.kept = {};
        kept.pixelBits = pixelBits;
        kept.rasterSize = fonts::RasterSize(pixels);
    }
    const float rasterSize = kept.rasterSize;
    // Where the first line's pen starts, its baseline on a row of pixels, as DrawPass has it.
    const Vec2 origin = LineOrigin(0, box, paint.anchor);
    Vec2 baseline{origin.x, origin.y + em * kLineHeight / 2 - em * kBaselineBelowMiddle};
    const Affine& transform = list.transform();
    if (transform.xAxis.y == 0 && transform.yAxis.x == 0 && transform.yAxis.y != 0) {
        const float row = (transform * baseline).y;
        baseline.y += (std::round(row) - row) / transform.yAxis.y;
    }
    const Color color = paint.color.WithAlpha(1);
    // Most frames draw in the look of the frame before.
    OnePicture& last = onePicture_;
    if (!last.look || last.outline != paint.outline || !(last.color == color) ||
        !(last.outlineColor == paint.outlineColor)) {
        const std::optional<std::uint16_t> look =
            LookNumber(BytesOf(color), BytesOf(paint.outlineColor), paint.outline, atlas.shared());
        if (!look) {
            return atlas.shared() ? Atlas::NoteMissed() : Draw(list, box, paint);
        }
        last = {look, paint.outline, color, paint.outlineColor};
    }
    const Atlas::Key key{Atlas::Kind::Text, *pictureNumber_, static_cast<std::int16_t>(rasterSize * 4),
                         *last.look};
    const auto make = [&] {
        std::vector<fonts::PlacedGlyph> glyphs;
        const float pixels = rasterSize / em;
        for (std::size_t number = 0; number < lines_.size(); ++number) {
            for (std::size_t i = lines_[number].firstGlyph; i < lines_[number].endGlyph; ++i) {
                const Glyph& glyph = glyphs_[i];
                if (glyph.font >= 0) {
                    glyphs.push_back({glyph.font, glyph.index, glyph.bold,
                                      PenFromFirstLine(number, glyph) * pixels,
                                      BytesOf(glyph.color.value_or(color))});
                }
            }
        }
        return fonts::MakeOutlinedText(glyphs, rasterSize, paint.outline, BytesOf(paint.outlineColor));
    };
    const AtlasRegion* found = nullptr;
    if (kept.kept && kept.key == key && kept.generation == atlas.generation()) {
        // The atlas keeps what each frame draws.
        found = kept.frame == atlas.frame() ? &kept.kept.region() : &atlas.Use(kept.kept);
        kept.frame = atlas.frame();
    } else {
        const std::uint32_t generation = atlas.generation();
        const Atlas::Kept picture = atlas.Keep(key, make);
        found = &picture.region();
        // A picture not packed yet, while the atlas is shared, is asked for again.
        if (picture) {
            kept.key = key;
            kept.generation = generation;
            kept.frame = atlas.frame();
            kept.kept = picture;
        }
    }
    const AtlasRegion& region = *found;
    const Rect rect{baseline + region.bounds.min * em, baseline + region.bounds.max * em};
    if (list.IsVisible(rect)) {
        list.Region(region, rect, Color::White().WithAlpha(paint.color.a));
    }
}

Rect TextLayout::CaretRect(std::size_t offset, const Rect& box, TextAnchor anchor) const {
    std::size_t number = 0;
    while (number + 1 < lines_.size() && lines_[number + 1].firstOffset <= offset) {
        ++number;
    }
    Vec2 foot = LineOrigin(number, box, anchor);
    if (!lines_.empty()) {
        for (std::size_t i = lines_[number].firstGlyph;
             i < lines_[number].endGlyph && glyphs_[i].offset < offset; ++i) {
            foot.x += glyphs_[i].advance;
        }
    }
    return {foot, foot + Vec2{0, style_.size * kLineHeight}};
}

std::size_t TextLayout::OffsetAt(Vec2 point, const Rect& box, TextAnchor anchor) const {
    if (lines_.empty()) {
        return 0;
    }
    std::size_t number = 0;
    while (number + 1 < lines_.size() && point.y < LineOrigin(number, box, anchor).y) {
        ++number;
    }
    const Line& line = lines_[number];
    const float x = point.x - LineOrigin(number, box, anchor).x;
    for (std::size_t i = line.firstGlyph; i < line.endGlyph; ++i) {
        // The offset after a line's last character belongs to the next line.
        const bool endsLine = i + 1 == line.endGlyph && number + 1 < lines_.size();
        if (endsLine || x < glyphs_[i].x + glyphs_[i].advance / 2) {
            return glyphs_[i].offset;
        }
    }
    return line.endOffset;
}

}  // namespace engine
