#pragma once

#include "engine/core/math.h"

namespace engine {

// One finger, in screen pixels from the bottom left.
struct PointerEvent {
    int id = 0;
    Vec2 position;
    // Since the event before.
    Vec2 delta;
    Vec2 pressPosition;
};

// For a component on a widget's node. A press goes to the nearest node with running handlers, from the widget
// that was hit upwards. Every OnPointerDown is followed by one OnPointerUp, even if the node was hidden
// since.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(const PointerEvent& event) {}
    // The finger was lifted, or another node took it as a drag.
    virtual void OnPointerUp(const PointerEvent& event) {}
    // The finger left the node while it was down.
    virtual void OnPointerExit(const PointerEvent& event) {}
    // After OnPointerUp, when the finger was lifted over the node and never became a drag.
    virtual void OnPointerClick(const PointerEvent& event) {}
};

// For a component on a widget's node. A finger that moves far enough is dragged by the nearest node that
// accepts it. Every OnBeginDrag is followed by one OnEndDrag, even if the node was hidden since.
class DragHandler {
public:
    virtual ~DragHandler() = default;

    virtual bool AcceptsDrag(const PointerEvent& event) const { return true; }
    virtual void OnBeginDrag(const PointerEvent& event) {}
    virtual void OnDrag(const PointerEvent& event) {}
    virtual void OnEndDrag(const PointerEvent& event) {}
    // A finger landed on this node or below it. Returning true uses the press up: it will be no click.
    virtual bool OnPressWithin() { return false; }
    // Returns whether it used the turn of the wheel.
    virtual bool OnWheel(Vec2 notches) { return false; }
};

}  // namespace engine
