/*
 * Moves a clipped run of cells along one axis. Finger, wheel, coasting and code all end in
 * SetOffset, which asks for a new layout; ArrangeContent then measures the content, tells the axis
 * its reach and places the cells shifted by the offset. In a frame, a glide goes before a drag,
 * and a drag before coasting. The axis holds the speed and the reach, while the offset is kept
 * here.
 */
#include "engine/ui/scroll_view.h"

#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "engine/ui/ui.h"

namespace engine {

REGISTER_COMPONENT(ScrollView);

void ScrollView::Load(const Element& element) {
    LoadAlong(element, element.Bool("horizontal"));
}

void ScrollView::LoadAlong(const Element& element, bool horizontal) {
    horizontal_ = horizontal;
    SetFlow(horizontal ? Flow::Row : Flow::Column);
    SetClips(true);
    Widget::Load(element);
    scrollable_ = element.Bool("scrollable", true);
}

void ScrollView::Tick() {
    const float seconds = Time::UnscaledDelta();
    // ScrollAxis::Follow divides by the seconds, so a frame without time must not get that far.
    if (seconds <= 0 || glide_.IsActive()) {
        return;
    }
    if (dragging_) {
        axis_.Follow(seconds);
    } else {
        SetOffset(axis_.Coast(offset_, seconds));
    }
}

void ScrollView::OnHidden() {
    axis_.SetVelocity(0);
    glide_.Complete();
}

float ScrollView::MaxOffset() {
    Ui::UpdateLayout();
    return axis_.max();
}

void ScrollView::ScrollTo(float offset, float seconds) {
    MoveTo(offset, seconds, Ease::Linear);
}

void ScrollView::MoveTo(float offset, float seconds, Ease ease) {
    glide_.Kill();
    axis_.SetVelocity(0);
    // A hidden view is not laid out; its offset is checked against its content when it next is.
    const bool hidden = !node()->IsActive();
    const float target = std::clamp(offset, 0.0f, hidden ? kMaxFloat : MaxOffset());
    if (hidden) {
        // Raises the reach to the target, so that the next layout sees it shrink and clamps the
        // offset. With a target of 500 and content that allows 300, SetMax goes from 500 to 300
        // and returns 300.
        axis_.SetMax(std::max(axis_.max(), target), offset_, true);
    }
    if (seconds <= 0 || hidden) {
        axis_.Stop(target);
        SetOffset(target);
    } else {
        glide_ = Tween::Value(this, offset_, target, seconds, [this](float value) { SetOffset(value); });
        glide_.SetEase(ease).Unscaled();
    }
}

void ScrollView::ScrollToShow(Widget* widget, float seconds) {
    // Where the widget lies once what was just added or shown is laid out.
    Ui::UpdateLayout();
    const Vec2 away = ScreenToLocal(widget->ScreenRect().Centre()) - rect().Centre();
    // Local y grows upwards but the offset grows downwards: a widget 100 below the middle has an
    // `away.y` of -100 and adds 100.
    ScrollTo(offset_ + (horizontal_ ? away.x : -away.y), seconds);
}

float ScrollView::NormalizedPosition() {
    // MaxOffset brings the layout up to date before the reach is read. The clamp hides the
    // overshoot at an elastic end.
    return MaxOffset() > 0 ? Clamp01(offset_ / axis_.max()) : 0;
}

void ScrollView::SetNormalizedPosition(float position) {
    ScrollTo(position * MaxOffset());
}

bool ScrollView::AcceptsDrag(const PointerEvent& event) const {
    const Vec2 way = event.position - event.pressPosition;
    // A view with nothing to scroll refuses, which leaves the drag to one around it. An exact
    // diagonal counts as vertical.
    return scrollable_ && axis_.max() > 0 && (std::abs(way.x) > std::abs(way.y)) == horizontal_;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    if (!scrollable_) {
        return;
    }
    glide_.Kill();
    dragging_ = true;
    // Grab undoes the elastic resistance, so content caught while overshooting does not jump: with
    // a reach of 300, an offset of 335 counts as a pull to 400, which shows as 335 again.
    axis_.Grab(offset_);
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (dragging_) {
        SetOffset(axis_.Pull(Travel(event.delta)));
    }
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    if (std::exchange(dragging_, false)) {
        const float velocity = axis_.velocity();
        // Cleared so that Release alone decides what the speed becomes; Carousel replaces it.
        axis_.SetVelocity(0);
        Release(velocity);
    }
}

bool ScrollView::OnPressWithin() {
    // During a drag, a second finger must not wipe the speed being measured. Slow content is
    // stopped too, but the press stays a tap.
    return !dragging_ && axis_.Catch();
}

bool ScrollView::OnWheel(Vec2 notches) {
    // The ordinary wheel turns a horizontal list only when there is no vertical one round it.
    const auto* outer = node()->parent()->FindInParents<ScrollView>();
    const bool takesVertical = !horizontal_ || !outer || outer->horizontal_;
    const float turn = (takesVertical ? -notches.y : 0) + (horizontal_ ? notches.x : 0);
    // Refusing passes the turn on to a handler further up. A view that can scroll uses the turn
    // even at its end.
    if (!scrollable_ || dragging_ || axis_.max() <= 0 || turn == 0) {
        return false;
    }
    ScrollTo(offset_ + turn * ScrollAxis::kWheelStep);
    return true;
}

float ScrollView::ContentLength(Vec2 view) {
    return horizontal_ ? Widget::ContentWidth() : Widget::ContentHeight(view.x);
}

void ScrollView::ArrangeContent(const Rect& area) {
    viewLength_ = Along(area.Size());
    const float length = std::max(ContentLength(area.Size()), viewLength_);
    // Content that sticks out by rounding alone does not scroll.
    const float maxOffset = length - viewLength_ < 0.5f ? 0 : length - viewLength_;
    // Set directly, so a clamp during layout does not raise `scrolled`.
    offset_ = axis_.SetMax(maxOffset, offset_, dragging_);
    ArrangeCells(Span(area, -offset_, length));
}

void ScrollView::ArrangeCells(const Rect& content) {
    Widget::ArrangeContent(content);
}

Rect ScrollView::Span(const Rect& content, float start, float length) const {
    if (horizontal_) {
        return {{content.min.x + start, content.min.y}, {content.min.x + start + length, content.max.y}};
    }
    // The top is at max.y: in content from 0 to 500, a start of 100 and a length of 50 span 350 to
    // 400.
    return {{content.min.x, content.max.y - start - length}, {content.max.x, content.max.y - start}};
}

void ScrollView::SetOffset(float offset) {
    // Tick comes here in frames at rest too; without this check each would cause a new layout.
    if (offset != offset_) {
        offset_ = offset;
        Invalidate();
        scrolled();
    }
}

float ScrollView::Travel(Vec2 pixels) const {
    const Vec2 local = node()->WorldTransform().Inverse().Direction(pixels);
    // Content follows the finger, so moving left or up raises the offset.
    return horizontal_ ? -local.x : local.y;
}

}  // namespace engine
