#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// Something on the field that can be tapped or dragged. It needs a collider on the layer "Dragging", on its
// node or below it.
class IDrag {
public:
    virtual ~IDrag() = default;

    virtual void OnPointerDown() {}
    // Released, but too late or too far away for a click.
    virtual void OnPointerUp() {}
    // The drag has left it.
    virtual void OnPointerExit() {}
    virtual void OnDrag(Vec2 worldPoint) {}
    virtual void OnBeginDrag() {}
    virtual void OnEndDrag() {}
    virtual void OnClick() {}
    // Every frame in which the finger rests on it.
    virtual void OnNowButtonDown() {}
    virtual Vec2 GetDragPos() const = 0;
};

// Hands presses, clicks and drags to the thing on the field under the finger, while no popup is open.
class DragManager : public Component {
public:
    // The nearest of those under the point; null when there is none.
    static IDrag* RayCast(Vec2 worldPoint);
    static bool IsOnUI();

    void OnCreate() override;
    void Tick() override;

private:
    // What was pressed, if anything, which then no longer is.
    IDrag* TakePressed();
    void Press(Vec2 pointer);
    void Release(Vec2 pointer);
    void Hold(IDrag& pressed, Vec2 pointer);

    Handle<Component> iDrag;
    Vec2 vStart;        // on the screen
    double fStart = 0;  // on the real clock
    bool isDragging = false;
};

}  // namespace game
