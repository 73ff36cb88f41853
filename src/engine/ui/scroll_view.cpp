#include "engine/ui/scroll_view.h"

#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// Speeds are in design units per second; rates are how fast something decays, per second.
constexpr float kFrictionRate = 2.4f;
constexpr float kOvershootBrakeRate = 30;
constexpr float kSpringRate = 12;
constexpr float kVelocityFollowRate = 20;
constexpr float kRestSpeed = 8;
// A list that moves faster than this is stopped by a press, which then is no click.
constexpr float kCatchSpeed = 200;
// The share of a finger's way that the content follows beyond its ends.
constexpr float kElasticity = 0.35f;
constexpr float kWheelStep = 180;

float Decay(float rate, float seconds) {
    return std::exp(-rate * seconds);
}

}  // namespace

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
    if (seconds <= 0 || glide_.IsActive()) {
        return;
    }
    if (dragging_) {
        const float speed = (pulled_ - std::exchange(lastPulled_, pulled_)) / seconds;
        velocity_ = Lerp(speed, velocity_, Decay(kVelocityFollowRate, seconds));
        return;
    }
    const float inside = std::clamp(offset_, 0.0f, maxOffset_);
    float excess = offset_ - inside;
    if (velocity_ == 0 && excess == 0) {
        return;
    }
    velocity_ *= Decay(excess != 0 ? kOvershootBrakeRate : kFrictionRate, seconds);
    velocity_ = std::abs(velocity_) < kRestSpeed ? 0 : velocity_;
    excess = std::abs(excess) < 0.5f ? 0 : excess * Decay(kSpringRate, seconds);
    SetOffset(inside + excess + velocity_ * seconds);
}

void ScrollView::OnHidden() {
    velocity_ = 0;
    glide_.Complete();
}

float ScrollView::MaxOffset() {
    Ui::UpdateLayout();
    return maxOffset_;
}

void ScrollView::ScrollTo(float offset, float seconds) {
    MoveTo(offset, seconds, Ease::Linear);
}

void ScrollView::MoveTo(float offset, float seconds, Ease ease) {
    glide_.Kill();
    velocity_ = 0;
    // A hidden view is not laid out; its offset is checked against its content when it next is.
    const bool hidden = !node()->IsActive();
    const float target = std::clamp(offset, 0.0f, hidden ? kMaxFloat : MaxOffset());
    if (hidden) {
        maxOffset_ = std::max(maxOffset_, target);
    }
    if (seconds <= 0 || hidden) {
        pulled_ = lastPulled_ = target;
        SetOffset(target);
    } else {
        glide_ = Tween::Value(this, offset_, target, seconds, [this](float value) { SetOffset(value); });
        glide_.SetEase(ease).Unscaled();
    }
}

void ScrollView::ScrollToShow(Widget* widget, float seconds) {
    const Vec2 away = ScreenToLocal(widget->ScreenRect().Centre()) - rect().Centre();
    ScrollTo(offset_ + (horizontal_ ? away.x : -away.y), seconds);
}

float ScrollView::NormalizedPosition() {
    return MaxOffset() > 0 ? Clamp01(offset_ / maxOffset_) : 0;
}

void ScrollView::SetNormalizedPosition(float position) {
    ScrollTo(position * MaxOffset());
}

bool ScrollView::AcceptsDrag(const PointerEvent& event) const {
    const Vec2 way = event.position - event.pressPosition;
    return scrollable_ && maxOffset_ > 0 && (std::abs(way.x) > std::abs(way.y)) == horizontal_;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    if (!scrollable_) {
        return;
    }
    glide_.Kill();
    dragging_ = true;
    velocity_ = 0;
    const float inside = std::clamp(offset_, 0.0f, maxOffset_);
    pulled_ = lastPulled_ = inside + (offset_ - inside) / kElasticity;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (dragging_) {
        pulled_ += Travel(event.delta);
        SetOffset(Lerp(std::clamp(pulled_, 0.0f, maxOffset_), pulled_, kElasticity));
    }
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    if (std::exchange(dragging_, false)) {
        Release(std::exchange(velocity_, 0));
    }
}

bool ScrollView::OnPressWithin() {
    return !dragging_ && std::abs(std::exchange(velocity_, 0)) > kCatchSpeed;
}

bool ScrollView::OnWheel(Vec2 notches) {
    // The ordinary wheel turns a horizontal list only when there is no vertical one round it.
    const auto* outer = node()->parent()->FindInParents<ScrollView>();
    const bool takesVertical = !horizontal_ || !outer || outer->horizontal_;
    const float turn = (takesVertical ? -notches.y : 0) + (horizontal_ ? notches.x : 0);
    if (!scrollable_ || dragging_ || maxOffset_ <= 0 || turn == 0) {
        return false;
    }
    ScrollTo(offset_ + turn * kWheelStep);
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
    if (std::exchange(maxOffset_, maxOffset) > maxOffset && !dragging_) {
        offset_ = std::min(offset_, maxOffset);
    }
    ArrangeCells(Span(area, -offset_, length));
}

void ScrollView::ArrangeCells(const Rect& content) {
    Widget::ArrangeContent(content);
}

Rect ScrollView::Span(const Rect& content, float start, float length) const {
    if (horizontal_) {
        return {{content.min.x + start, content.min.y}, {content.min.x + start + length, content.max.y}};
    }
    return {{content.min.x, content.max.y - start - length}, {content.max.x, content.max.y - start}};
}

void ScrollView::SetOffset(float offset) {
    if (offset != offset_) {
        offset_ = offset;
        Invalidate();
        scrolled();
    }
}

float ScrollView::Travel(Vec2 pixels) const {
    const Vec2 local = node()->WorldTransform().Inverse().Direction(pixels);
    return horizontal_ ? -local.x : local.y;
}

}  // namespace engine
