/*
 * Reads a widget's box, flow and surface from markup, paints the surface, and keeps the list of
 * canvases from which layout, drawing and hit testing start. Measuring and placing are handed to
 * Layout. Changing a length only alters the rule and marks the widget dirty, while asking for a
 * size or a place runs the layout first, so the answer includes earlier changes. Each root canvas
 * scales its node from design units to pixels and has its tree refreshed, then arranged.
 */
#include "engine/ui/widget.h"

#include <array>

#include "engine/core/strings.h"
#include "engine/platform/screen.h"
#include "engine/render/draw_list.h"
#include "engine/render/visual.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/property.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// Darker and richer, as a shadow in the game's palette is.
Color Shade(Color color) {
    // The square root pulls dim channels down more than bright ones, which makes the colour
    // richer: 1 becomes 0.88, but 0.25 becomes 0.11.
    const auto shade = [](float channel) { return 0.88f * channel * std::sqrt(channel); };
    return {shade(color.r), shade(color.g), shade(color.b), color.a};
}

Surface ReadSurface(const Element& element) {
    Surface surface;
    surface.face = element.Colour("bg", Color::Clear());
    surface.radius = element.Float("radius", 0);
    surface.border = element.Float("border", 0);
    surface.borderColor = element.Colour("borderColor", Color::Black());
    surface.lip = element.Float("lip", 0);
    surface.gloss = element.Float("gloss", 0);
    // Left unset, the lip is shaded from the face at each drawing and so follows a new background.
    if (element.Has("lipColor")) {
        surface.lipColor = element.Colour("lipColor");
    }
    return surface;
}

std::optional<Vec2> ReadAnchor(const Element& element) {
    if (!element.Has("anchor")) {
        return std::nullopt;
    }
    // The words run row by row from the bottom, so the index gives both parts: "top-left" is 6,
    // column 0 of row 2, which becomes (0, 1).
    const int spot =
        element.Choice("anchor", "bottom-left bottom bottom-right left center right top-left top top-right");
    const int row = spot / 3;
    return Vec2{static_cast<float>(spot % 3), static_cast<float>(row)} / 2;
}

float ReadAlignment(const Element& element, std::string_view name, float fallback) {
    // Indexed by the place of the word in the list below, so the two must stay in step: "center"
    // is fourth and gives 0.5.
    constexpr std::array kShares{0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f};
    if (!element.Has(name)) {
        return fallback;
    }
    return kShares[static_cast<size_t>(element.Choice(name, "start left top center end right bottom"))];
}

std::vector<Canvas*>& Canvases() {
    // Never destroyed, since the scene tree may outlast it when the process ends.
    static auto& canvases = *new std::vector<Canvas*>;
    return canvases;
}

// A plain widget with a preset flow, which a `layout` attribute can still replace. As it does not
// override Draw, it can promise to paint only its surface, which lets Ui choose it as the cover of
// the screen.
template <Widget::Flow kFlow>
class Container : public Widget {
public:
    Container() { SetFlow(kFlow); }
    bool DrawsSurfaceOnly() const override { return true; }
};

using Panel = Container<Widget::Flow::Stack>;
using Row = Container<Widget::Flow::Row>;
using Column = Container<Widget::Flow::Column>;
using Grid = Container<Widget::Flow::Grid>;

}  // namespace

REGISTER_COMPONENT(Panel);
REGISTER_COMPONENT(Row);
REGISTER_COMPONENT(Column);
REGISTER_COMPONENT(Grid);
REGISTER_COMPONENT(Canvas);

Color Desaturated(Color color) {
    const float light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // The slightly lower red and green leave a cool tint: white turns into (0.96, 0.95, 1).
    return {light * 0.96f, light * 0.95f, light, color.a};
}

// Paints whole slabs over each other, from the back: border, lip, face, gloss. A face without
// alpha hides all of them, the border too.
void Surface::Draw(DrawList& list, const Rect& rect, bool grey) const {
    if (face.a <= 0) {
        return;
    }
    const auto slab = [&](const Rect& box, float corner, Color color) {
        const Vec2 size = box.Size();
        // A border wider than half the box turns the inside over, and nothing is drawn then.
        if (size.x <= 0 || size.y <= 0) {
            return;
        }
        const Color shown = grey ? Desaturated(color) : color;
        if (corner <= 0) {
            list.Box(box, shown);
        } else {
            // A corner can take at most half the shorter side: a radius of 50 on a box of 200 by
            // 60 becomes 30.
            list.RoundedRect(box, std::min({corner, size.x / 2, size.y / 2}), shown);
        }
    };
    if (border > 0) {
        // Multiplied by the face's alpha, so that the border fades along with the background.
        slab(rect, radius, borderColor.WithAlpha(borderColor.a * face.a));
    }
    // Keeps the inner curve parallel to the outer one: radius 20 with a border of 4 leaves 16.
    // Zero or less means square corners.
    const float corner = radius - border;
    Rect inside{rect.min + Vec2{border, border}, rect.max - Vec2{border, border}};
    if (lip > 0) {
        // The lip fills the whole inside, and the face, raised by its height, then covers all but
        // the strip at the bottom.
        slab(inside, corner, lipColor.value_or(Shade(face)));
        inside.min.y += lip;
    }
    slab(inside, corner, face);
    if (gloss > 0) {
        // On a face 100 high the strip is 24 high and begins 7.2 below the top edge; from 125 up
        // it stays at 30.
        const float height = std::min(inside.Size().y * 0.24f, 30.0f);
        const float side = std::min(corner, inside.Size().y / 2) * 0.5f;
        const float top = inside.max.y - height * 0.3f;
        slab({{inside.min.x + side, top - height}, {inside.max.x - side, top}}, height / 2,
             Color::White().WithAlpha(gloss * face.a));
    }
}

Rect Widget::Insets::Shrink(const Rect& rect) const {
    const Vec2 min = rect.min + Vec2{left, bottom};
    // Insets larger than the rectangle give an empty one instead of one turned inside out: 0 to 10
    // with 8 on the left and 6 on the right becomes 8 to 8.
    return {min, {std::max(min.x, rect.max.x - right), std::max(min.y, rect.max.y - top)}};
}

Widget::Insets Widget::ReadInsets(const Element& element, std::string_view name) {
    const std::vector<float> values = element.Floats(name);
    switch (values.size()) {
    case 0:
        return {};
    case 1:
        return {values[0], values[0], values[0], values[0]};
    case 2:
        // Two numbers are horizontal, then vertical: "10 4" is 10 left and right, 4 above and
        // below.
        return {values[0], values[1], values[0], values[1]};
    case 4:
        return {values[0], values[1], values[2], values[3]};
    default:
        element.Fail(std::string(name) + " takes one, two or four numbers");
    }
}

// The suffix completes the names of the limits, as in `minWidth`. They are read whatever the mode,
// and a missing length leaves the mode unset.
Widget::Extent Widget::ReadExtent(const Element& element, std::string_view name, std::string_view suffix) {
    Extent extent;
    extent.min = element.Float("min" + std::string(suffix), 0);
    extent.max = element.Float("max" + std::string(suffix), kMaxFloat);
    const std::string text = element.String(name, "");
    if (text == "fill") {
        extent.mode = Extent::Mode::Fill;
    } else if (text == "auto") {
        extent.mode = Extent::Mode::Content;
    } else if (const std::optional<float> length = ParseFloat(text)) {
        extent.mode = Extent::Mode::Fixed;
        extent.length = *length;
    } else if (!text.empty()) {
        element.Fail(std::string(name) + " must be a number, fill or auto");
    }
    return extent;
}

std::function<void()> Widget::ReadHandler(const Element& element, std::string_view attribute) {
    return element.Handler(attribute, this);
}

void Widget::Load(const Element& element) {
    LoadBox(element);
    // Read after the box, so `size` wins over `width` and `height`.
    if (element.Has("size")) {
        SetSize(element.Vector("size"));
    }
}

void Widget::LoadBox(const Element& element) {
    if (node()->TryGet<Widget>() != this) {
        element.Fail("a node can be only one widget");
    }
    width_ = ReadExtent(element, "width", "Width");
    height_ = ReadExtent(element, "height", "Height");
    grow_ = element.Float("grow", 1);
    margin_ = ReadInsets(element, "margin");
    padding_ = ReadInsets(element, "padding");
    anchor_ = ReadAnchor(element);
    offset_ = element.Vector("offset", {});
    pivot_ = element.Vector("pivot", pivot_);
    collapses_ = element.Bool("collapse");
    LoadFlow(element);

    surface_ = ReadSurface(element);
    opacity_ = element.Float("opacity", 1);
    grey_ = element.Bool("grey");
    // The present value is the fallback, which keeps what a constructor chose through SetClips.
    clips_ = element.Bool("clip", clips_);
    passThrough_ = element.Bool("passThrough");
    // Stays unset when not given, as StopsFingers treats that differently from false.
    if (element.Has("blocks")) {
        blocks_ = element.Bool("blocks");
    }
}

void Widget::LoadFlow(const Element& element) {
    if (element.Has("layout")) {
        flow_ = static_cast<Flow>(element.Choice("layout", "stack row column grid"));
    }
    gap_ = element.Vector("gap", {});
    align_ = ReadAlignment(element, "align", 0.5f);
    // The fallback depends on the flow, so `layout` has to be read before this.
    justify_ = ReadAlignment(element, "justify", flow_ == Flow::Grid ? 0.5f : 0);
    if (flow_ == Flow::Grid) {
        columns_ = element.Int("columns", 0);
        cellSize_ = element.Vector("cellSize", {});
        centerRows_ = element.Bool("centerRows");
        if (columns_ <= 0 && cellSize_.x <= 0) {
            element.Fail("a grid needs columns or a cellSize");
        }
    }
}

// The accessors hold a bare pointer to this widget, so they must not be called after it is gone.
// Colour goes through the virtual pair, and so reaches whatever a subclass calls its main colour;
// writing a size makes both lengths fixed.
bool Widget::FindProperty(std::string_view name, Property& property) {
    if (name == "alpha") {
        property = Property::OfFloat([this] { return opacity_; }, [this](float value) { opacity_ = value; });
    } else if (name == "color") {
        property = Property::OfColor([this] { return color(); }, [this](Color value) { SetColor(value); });
    } else if (name == "size") {
        property = Property::OfVec2([this] { return Size(); }, [this](Vec2 value) { SetSize(value); });
    } else {
        return false;
    }
    return true;
}

// Copies what the public setters can change after loading. The cast is unchecked: the original has
// to be a widget.
void Widget::CopyFrom(const Component& original) {
    const auto& other = static_cast<const Widget&>(original);
    width_ = other.width_;
    height_ = other.height_;
    surface_ = other.surface_;
    opacity_ = other.opacity_;
    grey_ = other.grey_;
    passThrough_ = other.passThrough_;
}

Vec2 Widget::Size() {
    return LocalRect().Size();
}

Rect Widget::LocalRect() {
    Ui::UpdateLayout();
    return rect_;
}

Rect Widget::ScreenRect() {
    const Rect local = LocalRect();
    const Affine& toScreen = node()->WorldTransform();
    // The upright box around a possibly rotated widget: each side adds up the reach of both axes.
    // Turned by 90 degrees, 100 by 40 becomes 40 by 100.
    const Vec2 across = toScreen.xAxis * local.Size().x;
    const Vec2 up = toScreen.yAxis * local.Size().y;
    return Rect::Around(toScreen * local.Centre(),
                        {std::abs(across.x) + std::abs(up.x), std::abs(across.y) + std::abs(up.y)});
}

Vec2 Widget::ScreenToLocal(Vec2 pixels) {
    Ui::UpdateLayout();
    return node()->WorldTransform().Inverse() * pixels;
}

void Widget::SetWidth(float width) {
    width_.mode = Extent::Mode::Fixed;
    width_.length = width;
    Invalidate();
}

void Widget::SetHeight(float height) {
    height_.mode = Extent::Mode::Fixed;
    height_.length = height;
    Invalidate();
}

void Widget::SetSize(Vec2 size) {
    SetWidth(size.x);
    SetHeight(size.y);
}

void Widget::SetBackground(Color color) {
    surface_.face = color;
    // An explicit lip colour belonged to the old face; without it the lip is shaded from the new
    // one.
    surface_.lipColor.reset();
}

float Widget::ContentWidth() {
    return Layout::FlowWidth(*this);
}

float Widget::ContentHeight(float width) {
    return Layout::FlowHeight(*this, width);
}

void Widget::ArrangeContent(const Rect& area) {
    Layout::ArrangeFlow(*this, area);
}

void Widget::Draw(DrawList& list, bool grey) {
    surface_.Draw(list, rect_, grey);
}

Rect Widget::PaddedRect() const {
    return padding_.Shrink(rect_);
}

void Widget::Place(Widget& child, const Rect& box) {
    Layout::Place(child, box);
}

bool Widget::StopsFingers() const {
    // An explicit `blocks` decides either way. Otherwise a visible background or a handler on the
    // node stops fingers, and the handler does so even while the widget is disabled.
    if (blocks_) {
        return *blocks_;
    }
    return (IsEnabled() && surface_.face.a > 0) || node()->TryGet<PointerHandler>() ||
           node()->TryGet<DragHandler>();
}

Canvas::Canvas() {
    Canvases().push_back(this);
}

Canvas::~Canvas() {
    // The list holds plain pointers, so a canvas must leave it before it is gone.
    std::erase(Canvases(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    return Canvases();
}

void Canvas::Load(const Element& element) {
    Widget::Load(element);
    node()->Add<ScreenSpace>();
    order_ = element.Int("order", 0);
    SetOverrideSorting(element.Bool("overrideSorting"));
}

float Canvas::Scale() {
    // The smaller ratio makes the whole design size fit: a screen of 2160 by 2400 gives min(2,
    // 1.25) = 1.25, and the canvas is then 1728 by 1920 units.
    return std::min(Screen::size().x / kDesignSize.x, Screen::size().y / kDesignSize.y);
}

bool Canvas::IsRoot() const {
    // The search begins at the parent, so a canvas does not find itself.
    return !node()->parent() || !node()->parent()->FindInParents<Canvas>();
}

void Canvas::FitScreen() {
    const float scale = Scale();
    node()->SetOrigin(Screen::size() / 2);
    if (node()->localScale().x != scale) {
        node()->SetLocalScale(scale);
    }
    Layout::Refresh(*this);
    // Dividing by the scale turns pixels into the canvas's own units.
    Layout::Arrange(*this, Screen::size() / scale);
}

}  // namespace engine
