#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class DrawList;

// A rounded slab of colour, from which the kit's panels, buttons and wells are made.
struct Surface {
    Color face = Color::Clear();
    float radius = 0;
    float border = 0;
    Color borderColor = Color::Black();
    // The height of a darker strip along the bottom; its colour follows the face unless it is given.
    float lip = 0;
    std::optional<Color> lipColor;
    // The strength of a pale strip along the top, 0 to 1.
    float gloss = 0;

    void Draw(DrawList& list, const Rect& rect, bool grey = false) const;
};

// The grey that stands for a colour on what is disabled.
Color Desaturated(Color color);

// A rectangle of the user interface: it sizes itself, lays out the widgets below it, may have a background,
// and is an opacity group. A node has at most one. Layout sets only the node's origin, so a local position of
// zero is "in its place" and tweens and clips move it freely. The world position of a widget's node is in
// screen pixels. Disabling a widget hides its own picture, not its children.
class Widget : public Component {
public:
    enum class Flow { Stack, Row, Column, Grid };

    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;
    void CopyFrom(const Component& original) override;

    // These four bring the layout up to date first. Sizes are in design units.
    Vec2 Size();
    Rect LocalRect();
    Rect ScreenRect();
    Vec2 ScreenToLocal(Vec2 pixels);

    void SetWidth(float width);
    void SetHeight(float height);
    void SetSize(Vec2 size);

    // Multiplies the alpha of this widget and all below it.
    float opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    Color background() const { return surface_.face; }
    void SetBackground(Color color);
    // The main colour: a label's text, an image's tint, a gauge's bar, and otherwise the background.
    virtual Color color() const { return background(); }
    virtual void SetColor(Color color) { SetBackground(color); }
    // Draws this widget and all below it without colour.
    void SetGrey(bool grey) { grey_ = grey; }
    // Lets fingers through this widget and all below it.
    void SetPassThrough(bool passThrough) { passThrough_ = passThrough; }
    // What a player reads on this very widget, markup included.
    virtual std::string VisibleText() const { return {}; }

protected:
    // How one side gets its length. Unset fills or fits, whichever is natural in the parent.
    struct Extent {
        enum class Mode { Unset, Content, Fill, Fixed };

        Mode mode = Mode::Unset;
        float length = 0;
        float min = 0;
        float max = kMaxFloat;

        float Limit(float value) const { return std::max(min, std::min(value, max)); }
    };

    // All of Load but the `size` shorthand.
    void LoadBox(const Element& element);
    // The attribute's handler, when it is given, hears the signal.
    template <class AnySignal>
    void Connect(const Element& element, std::string_view attribute, AnySignal& signal) {
        if (std::function<void()> handler = ReadHandler(element, attribute)) {
            signal.Add(this, [handler](auto&&...) { handler(); });
        }
    }
    void SetFlow(Flow flow) { flow_ = flow; }
    void SetClips(bool clips) { clips_ = clips; }
    // Keeps to the size of its content in a column that is aligned to one side.
    void SetHugsContent(bool hugs) { hugs_ = hugs; }
    // Has the layout redone, as the content's size may have changed.
    void Invalidate() { dirty_ = true; }

    // Whether it has nothing to show; with `collapse` it then takes no room.
    virtual bool IsBlank() const { return false; }
    // The room that the content wants, without padding.
    virtual float ContentWidth();
    virtual float ContentHeight(float width);
    // Places the children that are not anchored.
    virtual void ArrangeContent(const Rect& area);
    // In the node's own coordinates; `grey` is inherited.
    virtual void Draw(DrawList& list, bool grey);
    // Shrinks the picture of this subtree, but not where it can be hit.
    virtual float DrawScale() const { return 1; }
    // Whether Draw paints the surface and nothing else, so that an opaque one hides what lies under it.
    virtual bool DrawsSurfaceOnly() const { return false; }

    // As of the last layout.
    const Rect& rect() const { return rect_; }
    Rect PaddedRect() const;
    const Extent& widthRule() const { return width_; }
    const Extent& heightRule() const { return height_; }
    const Surface& surface() const { return surface_; }
    const std::vector<Widget*>& flowChildren() const { return flowChildren_; }
    // Puts a child in a box of its parent's coordinates, margins included.
    static void Place(Widget& child, const Rect& box);

private:
    friend class Canvas;
    friend class Layout;
    friend class Ui;

    struct Insets {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;

        float Horizontal() const { return left + right; }
        float Vertical() const { return top + bottom; }
        Rect Shrink(const Rect& rect) const;
    };

    std::function<void()> ReadHandler(const Element& element, std::string_view attribute);
    void LoadFlow(const Element& element);
    bool StopsFingers() const;
    static Insets ReadInsets(const Element& element, std::string_view name);
    static Extent ReadExtent(const Element& element, std::string_view name, std::string_view suffix);

    Extent width_;
    Extent height_;
    float grow_ = 1;
    Insets margin_;
    Insets padding_;
    // From (0, 0) at the bottom left to (1, 1).
    std::optional<Vec2> anchor_;
    Vec2 offset_;
    Vec2 pivot_{0.5f, 0.5f};

    Flow flow_ = Flow::Stack;
    Vec2 gap_;
    // Where children go across and along the flow: 0 is the left or top, 1 the right or bottom.
    float align_ = 0.5f;
    float justify_ = 0;
    int columns_ = 0;
    Vec2 cellSize_;
    bool centerRows_ = false;
    bool hugs_ = false;
    bool collapses_ = false;

    Surface surface_;
    float opacity_ = 1;
    bool grey_ = false;
    bool clips_ = false;
    std::optional<bool> blocks_;
    bool passThrough_ = false;

    // The active widgets below, good from one layout until the tree changes.
    std::vector<Widget*> children_;
    std::vector<Widget*> flowChildren_;
    bool dirty_ = true;
    bool arranged_ = false;
    // Drawn and hit in a turn of its own instead of with its parent.
    bool lifted_ = false;
    std::optional<float> wantedWidth_;
    // The last answer to "how high at this width", as (width, height).
    std::optional<Vec2> wantedHeight_;
    Rect rect_;
};

// Every widget is one; the name says what it is kept for.
using OpacityGroup = Widget;

// The root of a tree of widgets, as large as the screen and at least kDesignSize in its own units. Canvases
// are drawn by rising order. One inside another is an ordinary widget until it overrides the order.
class Canvas : public Widget {
public:
    static constexpr Vec2 kDesignSize{1080, 1920};

    Canvas();
    ~Canvas() override;

    void Load(const Element& element) override;

    // Screen pixels per design unit.
    static float Scale();

    int order() const { return order_; }
    void SetOrder(int order) { order_ = order; }
    bool overrideSorting() const { return lifted_; }
    void SetOverrideSorting(bool enabled) { lifted_ = enabled; }

private:
    friend class Ui;

    // In the order of their creation.
    static const std::vector<Canvas*>& All();
    bool IsRoot() const;
    void FitScreen();

    int order_ = 0;
};

}  // namespace engine
