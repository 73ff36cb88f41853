/*
 * Draws plain boxes, ovals, gradients and two-coloured checker floors into a DrawList. Load takes
 * the look from an element, FindProperty lets a shape's size, radius and fill be read and set by
 * name, and Draw turns the fields, multiplied by the paint's tint, into list calls in the node's
 * own space. A stroked box keeps its outline path between draws and rebuilds it when its rectangle
 * or corner changes. Draw is const yet writes that outline, so one shape must not be drawn on two
 * threads at once.
 */
#include "engine/render/shapes.h"

#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "engine/scene/element.h"
#include "engine/scene/property.h"

namespace engine {
namespace {

constexpr int kStepsPerCorner = 5;

// A closed path round a rectangle, from the middle of its bottom edge, anticlockwise.
std::vector<Vec2> RoundedPath(const Rect& rect, float corner) {
    // The centres of the corner arcs lie this far from the middle, so the corner must be at most
    // half of either side; DrawRectangle sees to that.
    const Vec2 reach = rect.Size() / 2 - Vec2{corner, corner};
    // A sharp corner needs one point, a rounded one six. With the start, which is repeated at the
    // end to close the path, that makes 6 or 26 points.
    const int steps = corner > 0 ? kStepsPerCorner : 0;
    std::vector<Vec2> path{{rect.Centre().x, rect.min.y}};
    float angle = -90;
    for (const Vec2 side : {Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}, Vec2{-1, -1}}) {
        for (int step = 0; step <= steps; ++step) {
            const Vec2 direction =
                Vec2::FromAngle(angle + 90.0f * static_cast<float>(step) / kStepsPerCorner);
            path.push_back(rect.Centre() + Scaled(reach, side) + direction * corner);
        }
        angle += 90;
    }
    path.push_back(path.front());
    return path;
}

}  // namespace

REGISTER_COMPONENT_AS(ShapeRenderer, "Shape");
REGISTER_COMPONENT_AS(CheckerRenderer, "Checker");

void ShapeRenderer::Load(const Element& element) {
    Renderer::Load(element);
    isOval_ = element.Choice("kind", "box circle") == 1 || element.Has("radius");
    // Radius comes before size because SetRadius writes both sides: a size given as well wins, and
    // can turn the circle into an oval.
    SetRadius(element.Float("radius", radius()));
    size_ = element.Vector("size", size_);
    pivot_ = element.Vector("pivot", pivot_);
    corner_ = element.Float("corner", 0);
    SetFill(element.Float("fill", 1));
    inside_ = element.Colour("inside");
    if (element.Has("bottom")) {
        bottom_ = element.Colour("bottom");
    }
    stroke_ = element.Colour("stroke", stroke_);
    strokeWidth_ = element.Float("strokeWidth", strokeWidth_);
}

bool ShapeRenderer::FindProperty(std::string_view name, Property& property) {
    if (name == "radius") {
        // The functions hold this renderer's address, so the property must not be used once the
        // renderer is gone.
        property =
            Property::OfFloat([this] { return radius(); }, [this](float radius) { SetRadius(radius); });
    } else if (name == "size") {
        property = Property::OfVec2([this] { return size_; }, [this](Vec2 size) { size_ = size; });
    } else if (name == "fill") {
        property = Property::OfFloat([this] { return fill_; }, [this](float fill) { SetFill(fill); });
    } else {
        return Renderer::FindProperty(name, property);
    }
    return true;
}

void ShapeRenderer::CopyFrom(const Component& original) {
    Renderer::CopyFrom(original);
    // The cast is unchecked: the original must be a ShapeRenderer too.
    const auto& other = static_cast<const ShapeRenderer&>(original);
    size_ = other.size_;
    fill_ = other.fill_;
    stroke_ = other.stroke_;
}

void ShapeRenderer::Draw(DrawList& list, const Paint& paint) const {
    // The pivot lands on the node's origin, and the fill cuts from the right. A size of 2 by 1
    // with the pivot in the middle and a fill of 0.25 covers x from -1 to -0.5.
    const Vec2 min = -Scaled(size_, pivot_);
    const Rect rect{min, min + Vec2{size_.x * fill_, size_.y}};
    // An empty bar draws nothing, not even its stroke. DrawOval also relies on this, as it divides
    // by the width.
    if (rect.Size().x <= 0 || rect.Size().y <= 0) {
        return;
    }
    if (isOval_) {
        DrawOval(list, rect, inside_ * paint.tint, stroke_ * paint.tint);
    } else if (bottom_) {
        list.Gradient(rect, inside_ * paint.tint, *bottom_ * paint.tint);
    } else {
        DrawRectangle(list, rect, inside_ * paint.tint, stroke_ * paint.tint);
    }
}

void ShapeRenderer::DrawOval(DrawList& list, const Rect& rect, Color inside, Color edge) const {
    // A circle as wide as the rectangle, scaled in y to its height: 4 by 2 gives a radius of 2 and
    // a y scale of 0.5.
    const float radius = rect.Size().x / 2;
    list.SetTransform(list.transform() * Affine{{1, 0}, {0, rect.Size().y / rect.Size().x}, rect.Centre()});
    list.Circle({}, radius, inside);
    list.Ring({}, radius, strokeWidth_, edge);
}

void ShapeRenderer::DrawRectangle(DrawList& list, const Rect& rect, Color inside, Color edge) const {
    // A frame of one colour, such as a health bar's, is drawn with its line in one go.
    const bool framed = edge.a > 0 && inside == edge;
    if (!framed) {
        list.RoundedRect(rect, corner_, inside);
    }
    if (edge.a > 0 && list.IsVisible(rect)) {
        // Limited to half the shorter side, or the path would fold over itself: a bar of 2 by 0.1
        // with a corner of 0.2 gets 0.05.
        const float corner = std::min({corner_, rect.Size().x / 2, rect.Size().y / 2});
        // The kept corner starts at -1, so a first draw with a corner of 0 or more builds the
        // path. The line corners belong to the old path and are dropped with it.
        if (rect != outlineRect_ || corner != outlineCorner_) {
            outline_ = RoundedPath(rect, corner);
            outlineCorners_.corners.clear();
            outlineRect_ = rect;
            outlineCorner_ = corner;
        }
        if (framed) {
            // How far the rounded corners bulge out of the path's steps round them.
            const float bulge = corner * (1 - std::cos(std::numbers::pi_v<float> / (4 * kStepsPerCorner)));
            // Half a step round a corner is 90 / 5 / 2 = 9 degrees, so a corner of 1 bulges by
            // about 0.012.
            list.FramedBox(rect, corner_, outline_, bulge, strokeWidth_, edge, outlineCorners_);
        } else {
            list.Line(outline_, strokeWidth_, edge, outlineCorners_);
        }
    }
}

void CheckerRenderer::SetColors(Color light, Color dark) {
    light_ = light;
    dark_ = dark;
}

void CheckerRenderer::Load(const Element& element) {
    Renderer::Load(element);
    size_ = element.Vector("size", size_);
    cell_ = element.Float("cell", cell_);
    corner_ = element.Float("corner", 0);
    light_ = element.Colour("light");
    dark_ = element.Colour("dark");
    // Draw divides the size by the cell.
    if (cell_ <= 0) {
        element.Fail("cell must be above 0");
    }
}

void CheckerRenderer::CopyFrom(const Component& original) {
    Renderer::CopyFrom(original);
    const auto& other = static_cast<const CheckerRenderer&>(original);
    size_ = other.size_;
    SetColors(other.light_, other.dark_);
}

void CheckerRenderer::Draw(DrawList& list, const Paint& paint) const {
    const Rect floor = Rect::Around({}, size_);
    const Color light = light_ * paint.tint;
    const Color dark = dark_ * paint.tint;
    // Each square is filled once: the light ones fill the middle of the rounded floor, inside its rim.
    const Rect middle = list.RoundedRim(floor, corner_, light);
    // Or the frame's clear fills them, where nothing lies under the floor: the large boxes drawn before it
    // give its middle up first.
    const bool solid = light.a >= 1 && dark.a >= 1;
    // Tested after the tint: a floor faded by it goes through plain boxes instead. The same
    // condition guards the end of the clearable run below.
    if (solid) {
        list.Covered(middle);
        list.BeginClearable(middle, light);
    }
    // Rounded up, and the last square is cut off at the floor's edge: a width of 5 with cells of 2
    // gives 3 columns, the last one 1 wide.
    const int columns = static_cast<int>(std::ceil(size_.x / cell_));
    const int rows = static_cast<int>(std::ceil(size_.y / cell_));
    // Worked out from the floor's edge each time, not added up, so that neighbouring squares share
    // exactly the same edge.
    const auto edge = [&](int cells, float from, float to) {
        return std::min(from + static_cast<float>(cells) * cell_, to);
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Rect square{
                {edge(column, floor.min.x, floor.max.x), edge(row, floor.min.y, floor.max.y)},
                {edge(column + 1, floor.min.x, floor.max.x), edge(row + 1, floor.min.y, floor.max.y)}};
            const Rect inside{{std::max(square.min.x, middle.min.x), std::max(square.min.y, middle.min.y)},
                              {std::min(square.max.x, middle.max.x), std::min(square.max.y, middle.max.y)}};
            // A dark square rounded in a corner of the floor shows the light round its own corners.
            const bool inCorner = (row == 0 || row == rows - 1) && (column == 0 || column == columns - 1);
            const bool isDark = (row + column) % 2 == 1;
            if ((!isDark || (inCorner && corner_ > 0)) && inside.min.x < inside.max.x &&
                inside.min.y < inside.max.y) {
                if (solid) {
                    list.ClearableBox(inside);
                } else {
                    list.Box(inside, light);
                }
            }
            // This comes after the light box, which has to lie beneath a dark corner square.
            if (isDark) {
                // A square would stick out of a rounded corner.
                list.RoundedRect(square, inCorner ? corner_ : 0, dark);
            }
        }
    }
    if (solid) {
        list.EndClearable();
    }
}

}  // namespace engine
