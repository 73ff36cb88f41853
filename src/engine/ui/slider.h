#pragma once

#include "engine/core/signal.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace engine {

class Image;

// Picks a number by a finger along its width. It fills the gauge "track" and moves the node "knob".
class Slider : public Widget, public PointerHandler, public DragHandler {
public:
    void Load(const Element& element) override;

    float value() const { return value_; }
    // Tells `changed` when that is a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetRange(float min, float max);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    Signal<float> changed;

private:
    void ArrangeContent(const Rect& area) override;

    Handle<Image> track_;
    Handle<Node> knob_;
    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
