/*
 * Lays out and draws a text in the room its widget gets. Measuring uses a layout of the text with
 * no width imposed, while drawing and the overflow test go through `In`, which takes that same
 * layout if it fits and otherwise a wrapped or shrunk one. Both layouts are kept until the text or
 * its size changes, so calling these methods again costs little. Colours are applied only in
 * drawing and leave the layouts alone.
 */
#include "engine/ui/label.h"

#include "engine/scene/element.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// Keeps rounding in the layout from wrapping or shrinking a text that was given just the room it asked for.
constexpr float kTolerance = 0.5f;

bool Fits(const TextLayout& layout, Vec2 box) {
    return layout.size().x <= box.x + kTolerance && layout.size().y <= box.y + kTolerance;
}

}  // namespace

REGISTER_COMPONENT(Label);

// The label's settings, and its text as laid out on its own and in its box.
struct Label::Typeset {
    TextStyle style;
    TextPaint paint;
    bool wrap = false;
    std::optional<float> minSize;

    // Built on first use. Whatever changes the text or the style must empty both through
    // `TextChanged`, or the old letters stay on screen.
    std::optional<TextLayout> natural;
    std::optional<TextLayout> fitted;
    Vec2 fittedBox;

    // The room that the outline takes on each side.
    float Rim() const { return paint.outline * style.size; }

    // Takes the outline's room off the left and right only. At size 40 with an outline of 0.1, the
    // box loses 4 units on each side and keeps its full height.
    Rect TextBox(const Rect& rect) const { return {rect.min + Vec2{Rim(), 0}, rect.max - Vec2{Rim(), 0}}; }

    const TextLayout& Natural(const std::string& text) {
        if (!natural) {
            natural.emplace(text, style);
        }
        return *natural;
    }

    // The result belongs to this struct and lasts until the caches are emptied or another box is
    // asked for. Only one fitted box is remembered, so alternating between two sizes fits the text
    // anew each time.
    const TextLayout& In(const std::string& text, Vec2 box) {
        if (Fits(Natural(text), box)) {
            return *natural;
        }
        if (!fitted || fittedBox != box) {
            fittedBox = box;
            // Without a `minSize`, half the style's size is the floor for shrinking.
            fitted = TextLayout::Fit(text, style, box + Vec2{kTolerance, kTolerance}, wrap,
                                     minSize.value_or(style.size / 2));
        }
        return *fitted;
    }
};

Label::Label() : typeset_(std::make_unique<Typeset>()) {
    SetHugsContent(true);
}

Label::~Label() = default;

void Label::Load(const Element& element) {
    LoadBox(element);
    TextStyle& style = typeset_->style;
    style.size = element.Float("size", style.size);
    if (element.Has("align")) {
        style.align = static_cast<TextAlign>(element.Choice("align", "left center right"));
    }
    style.lineSpacing = element.Float("lineSpacing", 1);
    style.literal = element.Bool("literal");

    TextPaint& paint = typeset_->paint;
    paint.color = element.Colour("color");
    paint.outline = element.Float("outline", 0);
    paint.outlineColor = element.Colour("outlineColor", Color::Black());
    if (element.Has("valign")) {
        paint.anchor = static_cast<TextAnchor>(element.Choice("valign", "top middle bottom"));
    }

    typeset_->wrap = element.Bool("wrap");
    if (element.Has("minSize")) {
        typeset_->minSize = element.Float("minSize");
    }
    SetText(element.Has("key") ? Ui::Translate(element.String("key"))
                               : Ui::ResolveText(element.String("text", "")));
}

void Label::CopyFrom(const Component& original) {
    Widget::CopyFrom(original);
    const auto& other = static_cast<const Label&>(original);
    // The layouts come along with the settings, which is right because the text they were made
    // from is copied too.
    text_ = other.text_;
    *typeset_ = *other.typeset_;
}

void Label::SetText(std::string_view text) {
    if (text != text_) {
        text_ = text;
        TextChanged();
    }
}

void Label::SetKey(std::string_view key) {
    SetText(Ui::Translate(key));
}

void Label::SetFontSize(float size) {
    typeset_->style.size = size;
    TextChanged();
}

Color Label::color() const {
    return typeset_->paint.color;
}

void Label::SetColor(Color color) {
    typeset_->paint.color = color;
}

bool Label::Overflows() {
    Ui::UpdateLayout();
    // Needs the layout brought up to date first, since the padded box is read from it.
    const Vec2 box = typeset_->TextBox(PaddedRect()).Size();
    // Judged as the shrinking judged it, which lets the room above and below the letters stick out.
    return !text_.empty() && !typeset_->In(text_, box).FitsIn(box + Vec2{kTolerance, kTolerance});
}

void Label::TextChanged() {
    typeset_->natural.reset();
    typeset_->fitted.reset();
    Invalidate();
}

float Label::ContentWidth() {
    return text_.empty() ? 0 : typeset_->Natural(text_).size().x + 2 * typeset_->Rim();
}

// The wrapped layout made here is not kept: it serves only to learn the height at this width. Text
// that fits on its natural lines skips it.
float Label::ContentHeight(float width) {
    const float room = width - 2 * typeset_->Rim() + kTolerance;
    const TextLayout& natural = typeset_->Natural(text_);
    if (!typeset_->wrap || natural.size().x <= room) {
        return natural.size().y;
    }
    return TextLayout(text_, typeset_->style, room).size().y;
}

void Label::Draw(DrawList& list, bool grey) {
    Widget::Draw(list, grey);
    if (text_.empty()) {
        return;
    }
    // A copy, so that greying does not stick to the label's own colours.
    TextPaint paint = typeset_->paint;
    if (grey) {
        paint.color = Desaturated(paint.color);
        paint.outlineColor = Desaturated(paint.outlineColor);
    }
    const Rect box = typeset_->TextBox(PaddedRect());
    typeset_->In(text_, box.Size()).Draw(list, box, paint);
}

}  // namespace engine
