#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "game/foundation/prelude.h"

#include <optional>

namespace engine {
class Widget;
}

namespace game {

// What the ring does: appear under each new touch, also trail a finger that leaves it, or stay where it is.
ENGINE_ENUM(PadType, Floating, Mobility, Fixed, Max);

// The joystick that steers the hero. A drag on its touch area, or the keys W, A, S and D, become the events
// PadBeginDrag, PadDrag and PadEndDrag.
class MovePad : public Component, public DragHandler {
public:
    static MovePad* instance();
    // Switches the touch area on or off.
    static void EnableCollider(bool on);
    // By touch.
    static bool IsDragging();

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;
    void Tick() override;

    bool AcceptsDrag(const PointerEvent& event) const override { return !finger; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    // In screen pixels, whatever the window's size is now.
    float Radius() const;
    void EndDrag();

    PadType padType = PadType::Floating;
    Handle<Node> oCollider;
    Handle<Widget> trImage;  // the ring
    Handle<Node> ball;
    Handle<Node> trRadius;      // a mark on the ring's edge
    std::optional<int> finger;  // the one that is steering
    bool isMoving = false;      // by the keys
};

}  // namespace game
