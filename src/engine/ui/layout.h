#pragma once

#include <vector>

#include "engine/ui/widget.h"

namespace engine {

// Sizes and places widgets. Widths are settled from the top down, and heights follow from widths, which is
// what lets text wrap. Answers are cached: only a changed widget and its ancestors are measured again.
class Layout {
public:
    // Notices what has been added, hidden, moved or changed below a widget; returns whether anything was.
    static bool Refresh(Widget& widget);
    static void Arrange(Widget& widget, Vec2 size);
    static void Place(Widget& child, const Rect& box);

    // What the widget's flow children need, and their places in an area.
    static float FlowWidth(const Widget& parent);
    static float FlowHeight(const Widget& parent, float width);
    static void ArrangeFlow(const Widget& parent, const Rect& area);

private:
    struct Share;
    struct GridShape;

    static void Gather(Widget& parent, const Node& node, size_t& count);

    // All of these count the widget's margins in.
    static float WantedWidth(Widget& widget);
    static float WantedHeight(Widget& widget, float width);
    static float WidthIn(Widget& widget, float room, bool fillsByDefault);
    static float HeightIn(Widget& widget, float width, float room, bool fillsByDefault);
    static float WidthInColumn(const Widget& column, Widget& child, float room);

    static std::vector<float> Divide(const std::vector<Share>& shares, float room);
    static std::vector<float> RowWidths(const Widget& row, float room);
    static GridShape ShapeGrid(const Widget& grid, float width);

    static void ArrangeRow(const Widget& row, const Rect& area);
    static void ArrangeColumn(const Widget& column, const Rect& area);
    static void ArrangeGrid(const Widget& grid, const Rect& area);
    // `spot` runs from (0, 0) at the area's bottom left to (1, 1).
    static void PlaceWithin(Widget& child, const Rect& area, Vec2 spot, bool fillsByDefault);
};

}  // namespace engine
