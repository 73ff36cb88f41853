/*
 * Turns each frame's touches into the notices of PointerHandler and DragHandler. Route first moves
 * or lifts the fingers it already follows, then lands new ones. A finger keeps the audiences that
 * were told of its press and its drag, so that the same components hear of the end. An audience is
 * found by climbing from the node that was hit to the nearest one with willing handlers. A finger
 * starts as a press and may turn into a drag once, which rules out a click.
 */
#include "engine/ui/pointer_router.h"

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"

namespace engine {
namespace {

using Audience = PointerRouter::Audience;

// In design units: a finger that strays less than this is still tapping.
constexpr float kDragThreshold = 20;

Node* NodeAt(Vec2 point) {
    const Widget* widget = Ui::HitTest(point);
    return widget ? widget->node() : nullptr;
}

// The willing handlers of the nearest node that has any, from `node` upwards.
template <class Handler, class Willing>
Audience FindAudience(Node* node, Willing willing) {
    for (; node; node = node->parent()) {
        Audience audience{node, {}};
        // The size is read anew each round because `willing` may run a handler's own code, as with
        // OnPressWithin and OnWheel. The node's other running handlers are still asked after one
        // has agreed.
        for (size_t i = 0; i < node->components().size(); ++i) {
            Component* component = node->components()[i].get();
            auto* handler = dynamic_cast<Handler*>(component);
            if (handler && component->IsRunning() && willing(*handler)) {
                audience.components.emplace_back(component);
            }
        }
        if (!audience.components.empty()) {
            return audience;
        }
    }
    return {};
}

Audience FindPressAudience(Node* node) {
    return FindAudience<PointerHandler>(node, [](const PointerHandler&) { return true; });
}

template <class Handler>
void Tell(const Audience& audience, void (Handler::*notice)(const PointerEvent&), const PointerEvent& event) {
    // IsRunning was checked when the audience was found and is not checked again, so a component
    // hidden since still hears of the end.
    for (const Handle<Component>& component : audience.components) {
        if (auto* handler = dynamic_cast<Handler*>(component.Get())) {
            Guarded("a pointer event", [&] { (handler->*notice)(event); });
        }
    }
}

bool IsOver(const Audience& pressed, Vec2 point) {
    // Compares the nodes that take the press, not the widgets hit, so moving between two plain
    // children of a button stays on the button.
    return pressed.node && FindPressAudience(NodeAt(point)).node.Get() == pressed.node.Get();
}

}  // namespace

void PointerRouter::Route(const std::vector<Touch>& touches) {
    for (size_t i = 0; i < fingers_.size();) {
        // A touch that has just begun under a known id is a new finger: the old one counts as lost
        // here, and the new one lands below.
        const auto touch = std::ranges::find_if(touches, [&](const Touch& candidate) {
            return candidate.id == fingers_[i].event.id && candidate.phase != Touch::Phase::Began;
        });
        const bool lost = touch == touches.end() || touch->phase == Touch::Phase::Canceled;
        if (!lost) {
            Move(fingers_[i], touch->position);
        }
        if (lost || !touch->IsDown()) {
            Lift(fingers_[i], !lost);
            fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Comes after the lifts, so that a node released in this frame can be pressed again in the
    // same frame.
    for (const Touch& touch : touches) {
        if (touch.phase == Touch::Phase::Began) {
            Land(touch);
        }
    }
}

void PointerRouter::RouteWheel(Vec2 point, Vec2 notches) {
    Guarded("the wheel", [&] {
        // The search itself does the work: OnWheel is the test, and the climb ends at the first
        // node that uses the turn.
        FindAudience<DragHandler>(NodeAt(point),
                                  [&](DragHandler& handler) { return handler.OnWheel(notches); });
    });
}

void PointerRouter::Land(const Touch& touch) {
    Finger finger;
    finger.event = {touch.id, touch.position, {}, touch.position};
    finger.landedOn = NodeAt(touch.position);
    if (!finger.landedOn) {
        return;
    }
    // Asked before the press is told, so a press that stops a coasting list clicks nothing. The
    // finger is followed all the same and can still drag.
    const Audience caught = FindAudience<DragHandler>(
        finger.landedOn, [](DragHandler& handler) { return handler.OnPressWithin(); });
    const Audience pressed = FindPressAudience(finger.landedOn);
    if (!caught.node && !IsHeld(pressed.node, &Finger::pressed)) {
        finger.pressed = pressed;
    }
    fingers_.push_back(finger);
    Tell(finger.pressed, &PointerHandler::OnPointerDown, finger.event);
}

void PointerRouter::Move(Finger& finger, Vec2 position) {
    PointerEvent& event = finger.event;
    event.delta = position - event.position;
    event.position = position;
    if (event.delta == Vec2{}) {
        return;
    }
    // Positions are in pixels, so the threshold is scaled: at a scale of 2 the finger must stray
    // more than 40. While nobody takes the drag, each further move tries again.
    if (!finger.dragging && Distance(position, event.pressPosition) > kDragThreshold * Canvas::Scale()) {
        TryToDrag(finger);
    }
    Tell(finger.dragged, &DragHandler::OnDrag, event);

    const bool wasOver = std::exchange(finger.overPressed, IsOver(finger.pressed, position));
    if (wasOver && !finger.overPressed) {
        Tell(finger.pressed, &PointerHandler::OnPointerExit, event);
    }
}

void PointerRouter::TryToDrag(Finger& finger) {
    const Audience takers = FindAudience<DragHandler>(
        finger.landedOn, [&finger](const DragHandler& handler) { return handler.AcceptsDrag(finger.event); });
    if (!takers.node || IsHeld(takers.node, &Finger::dragged)) {
        return;
    }
    finger.dragged = takers;
    finger.dragging = true;
    // A node that takes both press and drag keeps its press until the finger lifts. Otherwise the
    // press ends here, and emptying it keeps Lift from telling OnPointerUp again.
    if (finger.pressed.node.Get() != takers.node.Get()) {
        Tell(std::exchange(finger.pressed, {}), &PointerHandler::OnPointerUp, finger.event);
    }
    Tell(finger.dragged, &DragHandler::OnBeginDrag, finger.event);
}

void PointerRouter::Lift(const Finger& finger, bool mayClick) {
    // Decided before OnPointerUp, whose handlers may change what lies under the finger.
    const bool clicks = mayClick && !finger.dragging && IsOver(finger.pressed, finger.event.position);
    Tell(finger.pressed, &PointerHandler::OnPointerUp, finger.event);
    if (clicks) {
        Tell(finger.pressed, &PointerHandler::OnPointerClick, finger.event);
    }
    Tell(finger.dragged, &DragHandler::OnEndDrag, finger.event);
}

bool PointerRouter::IsHeld(const Node* node, Audience Finger::*role) const {
    return std::ranges::any_of(fingers_,
                               [&](const Finger& finger) { return (finger.*role).node.Get() == node; });
}

}  // namespace engine
