/*
 * Keeps a value within a range and shows it as the fill of a track and the place of a knob.
 * Presses and drags become a value through OnDrag, and setting a value asks for a layout, in which
 * ArrangeContent updates both.
 */
#include "engine/ui/slider.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace engine {

REGISTER_COMPONENT(Slider);

void Slider::Load(const Element& element) {
    Widget::Load(element);
    track_ = node()->Find<Image>("track");
    knob_ = node()->Find("knob");
    whole_ = element.Bool("whole");
    value_ = element.Float("value", 0);
    // Also rounds and clamps the value just read, without notice.
    SetRange(element.Float("min", 0), element.Float("max", 1));
    Connect(element, "change", changed);
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compared after rounding, so a whole slider dragged from 2.3 to 2.4 reports nothing.
    if (value_ != before) {
        changed(value_);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = std::clamp(whole_ ? std::round(value) : value, min_, max_);
    Invalidate();
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    // Keeps max from falling below min, which std::clamp requires.
    max_ = std::max(min, max);
    SetValueWithoutNotify(value_);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    const float x = ScreenToLocal(event.position).x;
    const Rect area = PaddedRect();
    if (area.Size().x > 0) {
        SetValue(Lerp(min_, max_, (x - area.min.x) / area.Size().x));
    }
}

void Slider::ArrangeContent(const Rect& area) {
    Widget::ArrangeContent(area);
    const float share = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    track_->SetFill(share);
    // Measured from the middle: a share of 0.25 in a width of 200 gives -50.
    knob_->SetLocalPosition({area.Size().x * (share - 0.5f), 0});
}

}  // namespace engine
