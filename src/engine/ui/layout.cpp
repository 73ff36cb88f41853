/*
 * Measures a tree of widgets and sets their places in two passes. `Refresh` walks the tree first,
 * rebuilds the child lists and drops stale measurements; `Arrange` then relies on those lists,
 * giving each child a box through `Place`, which arranges the child in turn. In between, the
 * wanted sizes are worked out on demand and stored in the widgets. Lengths passed between the
 * helpers include margins, and y grows upwards, so rows and columns start at the area's `max.y`
 * and count down.
 */
#include "engine/ui/layout.h"

#include <numeric>

#include "engine/scene/node.h"

namespace engine {
namespace {

// Three children with a gap of 10 have 20 between them. Zero is handled apart because `count - 1`
// is unsigned and would wrap round to a huge number.
float Gaps(size_t count, float gap) {
    return count == 0 ? 0 : gap * static_cast<float>(count - 1);
}

float Total(const std::vector<float>& lengths, float gap) {
    return std::accumulate(lengths.begin(), lengths.end(), Gaps(lengths.size(), gap));
}

Rect FromTopLeft(float left, float top, Vec2 size) {
    return {{left, top - size.y}, {left + size.x, top}};
}

}  // namespace

// One child's claim on the length of a row or column.
struct Layout::Share {
    // Not used for a filling child, which starts from `min` instead.
    float wanted = 0;
    float min = 0;
    float max = kMaxFloat;
    // Above 0 for a child that fills.
    float grow = 0;
    // Whether the child may be cut below `wanted`, down to `min`, when room is short.
    bool squeezable = false;
};

struct Layout::GridShape {
    size_t columns = 1;
    float cellWidth = 0;
    std::vector<float> rowHeights;
};

// Returns true when this widget or something below it changed, which makes the caller's widget
// dirty as well. That is how a change deep in the tree empties the measurements of every widget
// above it.
bool Layout::Refresh(Widget& widget) {
    size_t count = 0;
    Gather(widget, *widget.node(), count);
    // Gathering marks the widget dirty for a new or swapped child, but children lost from the end
    // show only as a lower count.
    if (!widget.dirty_ && count == widget.children_.size()) {
        return false;
    }
    widget.children_.resize(count);
    // Anchored children and blank ones that collapse take no part in the flow, yet they stay in
    // `children_`, where `Arrange` looks for the anchored ones.
    widget.flowChildren_ = widget.children_;
    std::erase_if(widget.flowChildren_, [](const Widget* child) {
        return child->anchor_ || (child->collapses_ && child->IsBlank());
    });
    widget.wantedWidth_.reset();
    widget.wantedHeight_.reset();
    widget.arranged_ = false;
    widget.dirty_ = false;
    return true;
}

// Rewrites the parent's list in place, so that a tree that has not changed costs one walk and no memory.
void Layout::Gather(Widget& parent, const Node& node, size_t& count) {
    for (const Node* child : node.children()) {
        if (!child->IsActiveSelf() || child->IsDestroyed()) {
            continue;
        }
        Widget* widget = child->TryGet<Widget>();
        if (!widget) {
            // A node without a widget is looked through: the widgets beneath it count as the
            // parent's own children, in the same order.
            Gather(parent, *child, count);
            continue;
        }
        if (count == parent.children_.size()) {
            // The empty slot differs from any widget, so the comparison below marks the parent
            // dirty.
            parent.children_.push_back(nullptr);
        }
        // `Refresh` has to stand first: behind the `||` it would be skipped for a child that is
        // new in its slot, and the child's own lists would stay stale.
        if (Refresh(*widget) || parent.children_[count] != widget) {
            parent.dirty_ = true;
        }
        parent.children_[count++] = widget;
    }
}

float Layout::WantedWidth(Widget& widget) {
    const Widget::Extent& rule = widget.width_;
    // Kept without the margins, which are added on return. The cache lasts until `Refresh` finds a
    // change in or below the widget.
    if (!widget.wantedWidth_) {
        widget.wantedWidth_ = rule.mode == Widget::Extent::Mode::Fixed
                                  ? rule.length
                                  : rule.Limit(widget.ContentWidth() + widget.padding_.Horizontal());
    }
    return *widget.wantedWidth_ + widget.margin_.Horizontal();
}

float Layout::WantedHeight(Widget& widget, float width) {
    const Widget::Extent& rule = widget.height_;
    if (rule.mode == Widget::Extent::Mode::Fixed) {
        return rule.length + widget.margin_.Vertical();
    }
    // A height holds only for the width it was measured at, so the two are stored together, width
    // in `x` and height in `y`. Asking for another width replaces the pair.
    if (!widget.wantedHeight_ || widget.wantedHeight_->x != width) {
        // With a width of 200, margins of 10 in all and padding of 20 in all, the content is
        // measured at 170. It never goes below 0, however narrow the box.
        const float inner =
            std::max(0.0f, width - widget.margin_.Horizontal() - widget.padding_.Horizontal());
        widget.wantedHeight_ = {width, rule.Limit(widget.ContentHeight(inner) + widget.padding_.Vertical())};
    }
    return widget.wantedHeight_->y + widget.margin_.Vertical();
}

// Settles the width a child gets in the given room. A filling child takes it all, and others take
// what they want up to the room. `fillsByDefault` matters only to a child whose mode is unset.
float Layout::WidthIn(Widget& widget, float room, bool fillsByDefault) {
    using Mode = Widget::Extent::Mode;
    const Mode mode = widget.width_.mode;
    // What is anchored stands outside its parent's size, so one told to be as wide as its content is, however
    // narrow the parent.
    if (mode == Mode::Fixed || (widget.anchor_ && mode == Mode::Content)) {
        return WantedWidth(widget);
    }
    const bool fills = mode == Mode::Fill || (mode == Mode::Unset && fillsByDefault);
    const float margin = widget.margin_.Horizontal();
    // The limits are about the widget without its margins, so these come off before `Limit` and go
    // back on after it.
    return widget.width_.Limit((fills ? room : std::min(room, WantedWidth(widget))) - margin) + margin;
}

float Layout::HeightIn(Widget& widget, float width, float room, bool fillsByDefault) {
    using Mode = Widget::Extent::Mode;
    const Mode mode = widget.height_.mode;
    const bool fills = mode == Mode::Fill || (mode == Mode::Unset && fillsByDefault);
    // Unlike in `WidthIn`, an anchored widget with an unset mode also keeps its wanted height
    // here, unless it fills by default.
    if (mode == Mode::Fixed || (widget.anchor_ && !fills)) {
        return WantedHeight(widget, width);
    }
    const float margin = widget.margin_.Vertical();
    return widget.height_.Limit((fills ? room : std::min(room, WantedHeight(widget, width))) - margin) +
           margin;
}

// In a centred column a child with an unset width fills the room. In one aligned to a side, a
// child that hugs its content keeps its own width, so that the alignment shows.
float Layout::WidthInColumn(const Widget& column, Widget& child, float room) {
    const bool toOneSide = column.align_ != 0.5f;
    return WidthIn(child, room, !(toOneSide && child.hugs_));
}

// Shares out a length in two ways. When the starting lengths are too long, squeezable children
// give up room; otherwise the filling ones divide what is left. The room must already be free of
// gaps.
std::vector<float> Layout::Divide(const std::vector<Share>& shares, float room) {
    std::vector<float> lengths;
    float left = room;
    float slack = 0;
    for (const Share& share : shares) {
        lengths.push_back(share.grow > 0 ? share.min : share.wanted);
        left -= lengths.back();
        slack += share.squeezable ? lengths.back() - share.min : 0;
    }
    if (left < 0) {
        // Each squeezable child loses the same fraction of what it can spare. Take a room of 120
        // and children wanting 100 and 60, both with a minimum of 40: they are 40 over and can
        // spare 60 + 20 = 80, so each gives up half, leaving 70 and 50. If the spare length is not
        // enough, the fraction stops at 1 and the result is longer than the room.
        const float squeeze = slack > 0 ? std::min(1.0f, -left / slack) : 0;
        for (size_t i = 0; i < shares.size(); ++i) {
            lengths[i] -= shares[i].squeezable ? (lengths[i] - shares[i].min) * squeeze : 0;
        }
        return lengths;
    }

    // A filling child whose share breaks one of its limits takes that limit, and the others divide the rest.
    std::vector<size_t> filling;
    float weight = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        if (shares[i].grow > 0) {
            filling.push_back(i);
            // The minimum was taken off above, so it goes back: `left` is now the whole length
            // that the filling children divide.
            left += shares[i].min;
            weight += shares[i].grow;
        }
    }
    // Also writes the length, including for a child that stays in the running. Where the limits
    // contradict each other, the minimum wins.
    const auto settlesAtLimit = [&](size_t i) {
        const float even = left * shares[i].grow / weight;
        lengths[i] = std::max(shares[i].min, std::min(even, shares[i].max));
        if (lengths[i] == even) {
            return false;
        }
        left -= lengths[i];
        weight -= shares[i].grow;
        return true;
    };
    // Each child that settles changes the share of the others, so passes repeat until none
    // settles. With 300 for three equal children, the last of them capped at 50, the first pass
    // gives 100, 100 and 50; the second divides the remaining 250 into 125 each.
    while (std::erase_if(filling, settlesAtLimit) > 0) {
    }
    return lengths;
}

// Used both for measuring the row's height and for placing its children, so that text is measured
// at the width it is then given.
std::vector<float> Layout::RowWidths(const Widget& row, float room) {
    std::vector<Share> shares;
    for (Widget* child : row.flowChildren_) {
        const Widget::Extent& rule = child->width_;
        const float margin = child->margin_.Horizontal();
        const bool fills = rule.mode == Widget::Extent::Mode::Fill;
        // Margins are added to the limits too, as `Divide` compares them with lengths that include
        // margins.
        shares.push_back({.wanted = fills ? 0 : WantedWidth(*child),
                          .min = rule.min + margin,
                          .max = rule.max + margin,
                          .grow = fills ? child->grow_ : 0,
                          .squeezable = rule.mode != Widget::Extent::Mode::Fixed});
    }
    return Divide(shares, room - Gaps(shares.size(), row.gap_.x));
}

// Works out columns, cell width and row heights for a given width. A set column count wins over
// what would fit, and there is at least one column even if a cell is wider than the grid.
Layout::GridShape Layout::ShapeGrid(const Widget& grid, float width) {
    GridShape shape;
    // The extra unit keeps rounding from costing a column that fits exactly.
    const float fitting = grid.columns_ > 0 ? static_cast<float>(grid.columns_)
                                            : (width + grid.gap_.x + 1) / (grid.cellSize_.x + grid.gap_.x);
    // The cast rounds down. Cells of 100 with gaps of 10 in a width of 320 give 331 / 110, a
    // little over 3, hence 3 columns.
    shape.columns = static_cast<size_t>(std::max(1.0f, fitting));
    shape.cellWidth = grid.cellSize_.x > 0
                          ? grid.cellSize_.x
                          : (width - Gaps(shape.columns, grid.gap_.x)) / static_cast<float>(shape.columns);
    for (size_t i = 0; i < grid.flowChildren_.size(); ++i) {
        if (i % shape.columns == 0) {
            // A new row starts at the set cell height. If there is none, the row grows below to
            // its tallest child, measured at the width it will have in the cell.
            shape.rowHeights.push_back(grid.cellSize_.y);
        }
        if (grid.cellSize_.y <= 0) {
            Widget& child = *grid.flowChildren_[i];
            const float height = WantedHeight(child, WidthIn(child, shape.cellWidth, true));
            shape.rowHeights.back() = std::max(shape.rowHeights.back(), height);
        }
    }
    return shape;
}

// A row needs the sum of its children, while stacks and columns need only the widest one.
float Layout::FlowWidth(const Widget& parent) {
    float sum = 0;
    float widest = 0;
    for (Widget* child : parent.flowChildren_) {
        sum += WantedWidth(*child);
        widest = std::max(widest, WantedWidth(*child));
    }
    const size_t count = parent.flowChildren_.size();
    if (parent.flow_ == Widget::Flow::Row) {
        return sum + Gaps(count, parent.gap_.x);
    }
    if (parent.flow_ == Widget::Flow::Grid) {
        // Without a set column count, the grid asks for enough width to put all its children in
        // one row. `ShapeGrid` breaks them into more rows if it gets less.
        const size_t columns = parent.columns_ > 0 ? static_cast<size_t>(parent.columns_) : count;
        const float cell = parent.cellSize_.x > 0 ? parent.cellSize_.x : widest;
        return cell * static_cast<float>(columns) + Gaps(columns, parent.gap_.x);
    }
    return widest;
}

// Must choose each child's width as the arranging methods do. Otherwise wrapped text would be
// measured for one width and shown in another, and the cached heights would be thrown away between
// the passes.
float Layout::FlowHeight(const Widget& parent, float width) {
    const std::vector<Widget*>& children = parent.flowChildren_;
    float height = 0;
    switch (parent.flow_) {
    case Widget::Flow::Stack:
        for (Widget* child : children) {
            height = std::max(height, WantedHeight(*child, WidthIn(*child, width, true)));
        }
        break;
    case Widget::Flow::Row: {
        const std::vector<float> widths = RowWidths(parent, width);
        for (size_t i = 0; i < children.size(); ++i) {
            height = std::max(height, WantedHeight(*children[i], widths[i]));
        }
        break;
    }
    case Widget::Flow::Column:
        height = Gaps(children.size(), parent.gap_.y);
        for (Widget* child : children) {
            height += WantedHeight(*child, WidthInColumn(parent, *child, width));
        }
        break;
    case Widget::Flow::Grid:
        height = Total(ShapeGrid(parent, width).rowHeights, parent.gap_.y);
        break;
    }
    return height;
}

void Layout::ArrangeRow(const Widget& row, const Rect& area) {
    const Vec2 room = area.Size();
    const std::vector<float> widths = RowWidths(row, room.x);
    // `justify_` is the part of the spare length that goes before the first child: 0 packs the row
    // to the left, 1 to the right. If the children are longer than the row, the spare length is
    // negative, and at 0.5 they stick out equally on both sides.
    float x = area.min.x + (room.x - Total(widths, row.gap_.x)) * row.justify_;
    for (size_t i = 0; i < widths.size(); ++i) {
        Widget& child = *row.flowChildren_[i];
        const float height = HeightIn(child, widths[i], room.y, false);
        // An `align_` of 0 puts the child at the top of the row, and 1 at the bottom.
        Place(child, FromTopLeft(x, area.max.y - (room.y - height) * row.align_, {widths[i], height}));
        x += widths[i] + row.gap_.x;
    }
}

void Layout::ArrangeColumn(const Widget& column, const Rect& area) {
    const Vec2 room = area.Size();
    std::vector<Share> shares;
    for (Widget* child : column.flowChildren_) {
        const Widget::Extent& rule = child->height_;
        const float margin = child->margin_.Vertical();
        const bool fills = rule.mode == Widget::Extent::Mode::Fill;
        // Only what clips its content, such as a scroll view, can give up height unharmed.
        shares.push_back({.wanted = fills ? 0 : WantedHeight(*child, WidthInColumn(column, *child, room.x)),
                          .min = rule.min + margin,
                          .max = rule.max + margin,
                          .grow = fills ? child->grow_ : 0,
                          .squeezable = child->clips_ && rule.mode != Widget::Extent::Mode::Fixed});
    }
    const std::vector<float> heights = Divide(shares, room.y - Gaps(shares.size(), column.gap_.y));
    // As in a row, but from the top down: a `justify_` of 0 starts at the upper edge.
    float y = area.max.y - (room.y - Total(heights, column.gap_.y)) * column.justify_;
    for (size_t i = 0; i < heights.size(); ++i) {
        Widget& child = *column.flowChildren_[i];
        const float width = WidthInColumn(column, child, room.x);
        Place(child, FromTopLeft(area.min.x + (room.x - width) * column.align_, y, {width, heights[i]}));
        y -= heights[i] + column.gap_.y;
    }
}

void Layout::ArrangeGrid(const Widget& grid, const Rect& area) {
    const GridShape shape = ShapeGrid(grid, area.Size().x);
    const float step = shape.cellWidth + grid.gap_.x;
    float y = area.max.y;
    size_t first = 0;
    for (const float height : shape.rowHeights) {
        const size_t count = std::min(shape.columns, grid.flowChildren_.size() - first);
        // Five cells of 100 in three columns with gaps of 10 make a full row of 320 and a last row
        // of 210. In an area of 500 with a `justify_` of 0.5, the last row starts at 145 when rows
        // are centred, and otherwise at 90, in line with the columns above.
        const float rowWidth =
            step * static_cast<float>(grid.centerRows_ ? count : shape.columns) - grid.gap_.x;
        float x = area.min.x + (area.Size().x - rowWidth) * grid.justify_;
        for (size_t i = first; i < first + count; ++i) {
            PlaceWithin(*grid.flowChildren_[i], FromTopLeft(x, y, {shape.cellWidth, height}), {0.5f, 0.5f},
                        true);
            x += step;
        }
        y -= height + grid.gap_.y;
        first += count;
    }
}

void Layout::ArrangeFlow(const Widget& parent, const Rect& area) {
    switch (parent.flow_) {
    case Widget::Flow::Stack:
        for (Widget* child : parent.flowChildren_) {
            // Stacked children all get the whole area and so lie over one another, centred
            // vertically.
            PlaceWithin(*child, area, {parent.align_, 0.5f}, true);
        }
        break;
    case Widget::Flow::Row:
        ArrangeRow(parent, area);
        break;
    case Widget::Flow::Column:
        ArrangeColumn(parent, area);
        break;
    case Widget::Flow::Grid:
        ArrangeGrid(parent, area);
        break;
    }
}

void Layout::PlaceWithin(Widget& child, const Rect& area, Vec2 spot, bool fillsByDefault) {
    const Vec2 room = area.Size();
    const float width = WidthIn(child, room.x, fillsByDefault);
    const Vec2 size{width, HeightIn(child, width, room.y, fillsByDefault)};
    // The spare room is split by `spot`: a child 60 wide in an area of 100 starts 20 from the left
    // at 0.5 and 40 from it at 1.
    const Vec2 corner = area.min + Scaled(room - size, spot);
    Place(child, {corner, corner + size});
}

void Layout::Place(Widget& child, const Rect& box) {
    const Rect inner = child.margin_.Shrink(box);
    // The node sits at the widget's pivot. `offset_` is added after the layout has been decided,
    // so it shifts the widget without moving its neighbours.
    child.node()->SetOrigin(inner.min + Scaled(inner.Size(), child.pivot_) + child.offset_);
    Arrange(child, inner.Size());
}

void Layout::Arrange(Widget& widget, Vec2 size) {
    // A box that has only moved, as in scrolling, differs in size by rounding alone.
    constexpr float kRounding = 0.05f;
    // Stops the walk here when the size is the same and nothing below has changed. `Refresh`
    // clears `arranged_` for a changed widget and those above it, so the walk still reaches each
    // change.
    if (widget.arranged_ && Distance(size, widget.rect_.Size()) < kRounding) {
        return;
    }
    // The rectangle is relative to the pivot: 200 by 100 with a pivot in the middle runs from
    // (-100, -50) to (100, 50).
    const Vec2 corner = -Scaled(size, widget.pivot_);
    widget.rect_ = {corner, corner + size};
    widget.arranged_ = true;
    widget.ArrangeContent(widget.PaddedRect());
    for (Widget* child : widget.children_) {
        if (child->anchor_) {
            // Anchored children are placed against the full rectangle, padding included, and do
            // not fill unless told to.
            PlaceWithin(*child, widget.rect_, *child->anchor_, false);
        }
    }
}

}  // namespace engine
