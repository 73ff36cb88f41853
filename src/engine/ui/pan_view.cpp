/*
 * Shows a movable window onto content that may be larger than the view in both directions.
 * Dragging, coasting, the wheel and gliding all end in `SetOffset`, which only records the offset
 * and asks for a new layout; `ArrangeContent` then moves the content. That same step tells the two
 * axes how far they can go, so code that needs the limits brings the layout up to date first. The
 * offset counts right and down from the content's top left corner, whereas y on screen grows
 * upwards, hence the flipped signs.
 */
#include "engine/ui/pan_view.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"

namespace engine {

REGISTER_COMPONENT(PanView);

void PanView::Load(const Element& element) {
    SetFlow(Flow::Stack);
    SetClips(true);
    Widget::Load(element);
    if (element.Has("content")) {
        content_ = element.Vector("content");
    }
    scrollable_ = element.Bool("scrollable", true);
}

void PanView::Tick() {
    const float seconds = Time::UnscaledDelta();
    // While a glide runs it alone sets the offset; coasting at the same time would pull against
    // it.
    if (seconds <= 0 || glide_.IsActive()) {
        return;
    }
    // During a drag the offset comes from `OnDrag`, and the axes are only told how much time has
    // passed.
    if (dragging_) {
        across_.Follow(seconds);
        down_.Follow(seconds);
    } else {
        SetOffset({across_.Coast(offset_.x, seconds), down_.Coast(offset_.y, seconds)});
    }
}

void PanView::OnHidden() {
    across_.SetVelocity(0);
    down_.SetVelocity(0);
    glide_.Complete();
}

Vec2 PanView::MaxOffset() {
    Ui::UpdateLayout();
    return {across_.max(), down_.max()};
}

void PanView::ScrollTo(Vec2 offset, float seconds) {
    // Ends the earlier glide first, or it would go on overwriting the new offset.
    glide_.Kill();
    // A hidden view is not laid out; its offset is checked against its content when it next is.
    const bool hidden = !node()->IsActive();
    const Vec2 target = hidden ? Vec2{std::max(0.0f, offset.x), std::max(0.0f, offset.y)} : Clamped(offset);
    if (hidden) {
        // The limits of a hidden view may be out of date, so they are raised to take in the
        // target. With a limit of 0 and a target of 300, the limit becomes 300 until the next
        // layout sets it properly.
        across_.SetMax(std::max(across_.max(), target.x), offset_.x, true);
        down_.SetMax(std::max(down_.max(), target.y), offset_.y, true);
    }
    across_.Stop(target.x);
    down_.Stop(target.y);
    if (seconds <= 0 || hidden) {
        SetOffset(target);
    } else {
        const Vec2 from = offset_;
        glide_ = Tween::Value(this, 0, 1, seconds,
                              [this, from, target](float done) { SetOffset(Lerp(from, target, done)); });
        glide_.SetEase(Ease::Linear).Unscaled();
    }
}

void PanView::ScrollToShow(Widget* widget, float seconds) {
    // Aims to bring the widget's centre to the view's centre. A widget 50 to the right and 80
    // below gives (50, -80), so the offset grows by 50 and 80. In a visible view the limits may
    // stop it short of the centre.
    const Vec2 away = ScreenToLocal(widget->ScreenRect().Centre()) - rect().Centre();
    ScrollTo(offset_ + Vec2{away.x, -away.y}, seconds);
}

Vec2 PanView::NormalizedPosition() {
    const Vec2 max = MaxOffset();
    // An axis with nothing to scroll reports 0, which also avoids dividing by zero.
    return {max.x > 0 ? Clamp01(offset_.x / max.x) : 0, max.y > 0 ? Clamp01(offset_.y / max.y) : 0};
}

void PanView::SetNormalizedPosition(Vec2 position, float seconds) {
    ScrollTo(Scaled(position, MaxOffset()), seconds);
}

void PanView::SetContentSize(Vec2 size) {
    content_ = size;
    Invalidate();
}

bool PanView::AcceptsDrag(const PointerEvent& event) const {
    if (!scrollable_ || (across_.max() <= 0 && down_.max() <= 0)) {
        return false;
    }
    // The content moves with the finger: a finger going right brings the left edge into sight.
    const Vec2 way = event.position - event.pressPosition;
    // The longer component of the movement decides the direction. A drag that pushes past an end
    // already reached is left to a scroll view further out, but only if that one accepts it.
    const bool outward = std::abs(way.x) > std::abs(way.y)
                             ? (way.x > 0 ? offset_.x <= 0 : offset_.x >= across_.max())
                             : (way.y < 0 ? offset_.y <= 0 : offset_.y >= down_.max());
    const auto* outer = node()->parent() ? node()->parent()->FindInParents<ScrollView>() : nullptr;
    return !(outward && outer && outer->AcceptsDrag(event));
}

void PanView::OnBeginDrag(const PointerEvent&) {
    glide_.Kill();
    dragging_ = true;
    across_.Grab(offset_.x);
    down_.Grab(offset_.y);
}

void PanView::OnDrag(const PointerEvent& event) {
    if (dragging_) {
        // The movement is turned into the view's own space, so the content keeps up with the
        // finger when the view is scaled or rotated.
        const Vec2 local = node()->WorldTransform().Inverse().Direction(event.delta);
        SetOffset({across_.Pull(-local.x), down_.Pull(local.y)});
    }
}

void PanView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

bool PanView::OnPressWithin() {
    if (dragging_) {
        return false;
    }
    // Both axes are caught before the results are combined; a direct `||` would leave the second
    // one moving.
    const bool across = across_.Catch();
    const bool down = down_.Catch();
    return across || down;
}

bool PanView::OnWheel(Vec2 notches) {
    if (!scrollable_ || dragging_ || notches == Vec2{} || MaxOffset() == Vec2{}) {
        return false;
    }
    ScrollTo(offset_ + Vec2{notches.x, -notches.y} * ScrollAxis::kWheelStep);
    return true;
}

void PanView::ArrangeContent(const Rect& area) {
    const Vec2 view = area.Size();
    Vec2 size = content_.value_or(Vec2{});
    if (!content_) {
        size.x = Widget::ContentWidth();
        size.y = Widget::ContentHeight(size.x);
    }
    // Content is at least as large as the view, so small content still has the whole view to lay
    // itself out in.
    size = {std::max(size.x, view.x), std::max(size.y, view.y)};
    // Content that sticks out by rounding alone does not move.
    const auto reach = [](float length, float window) {
        return length - window < 0.5f ? 0 : length - window;
    };
    // Written directly and not through `SetOffset`, which would invalidate the layout in the
    // middle of arranging. `scrolled` is therefore not raised for a correction made here. A view
    // of 300 over content of 500 can move by 200.
    offset_ = {across_.SetMax(reach(size.x, view.x), offset_.x, dragging_),
               down_.SetMax(reach(size.y, view.y), offset_.y, dragging_)};
    const Vec2 corner{area.min.x - offset_.x, area.max.y + offset_.y};
    Widget::ArrangeContent({{corner.x, corner.y - size.y}, {corner.x + size.x, corner.y}});
}

void PanView::SetOffset(Vec2 offset) {
    if (offset != offset_) {
        offset_ = offset;
        Invalidate();
        scrolled();
    }
}

Vec2 PanView::Clamped(Vec2 offset) {
    const Vec2 max = MaxOffset();
    return {std::clamp(offset.x, 0.0f, max.x), std::clamp(offset.y, 0.0f, max.y)};
}

}  // namespace engine
