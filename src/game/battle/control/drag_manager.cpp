/*
 * Turns the pointer's state in each frame into calls on one pressed IDrag, from the press until a
 * click, the end of a drag, an exit or a plain release. The pressed object is held through a
 * handle to its component and let go before its last callback runs. While a popup is shown, Tick
 * does nothing.
 */
#include "game/battle/control/drag_manager.h"

#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "game/battle/control/main_camera.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/overlay.h"

namespace game {

REGISTER_COMPONENT(DragManager);

namespace {

// A press within these limits, in screen pixels and seconds, is a click.
constexpr float kClickDistance = 20;
constexpr double kClickSeconds = 0.15;

}  // namespace

IDrag* DragManager::RayCast(Vec2 worldPoint) {
    static const Layer layerMask = Layer::Named("Dragging");
    const std::vector<Collider*> hits = Physics::OverlapPointAll(worldPoint, layerMask);
    // Nearness is measured to the position of the collider's node, not to the collider's edge.
    const auto nearest = std::ranges::min_element(hits, {}, [worldPoint](const Collider* hit) {
        return SqrDistance(hit->node()->position(), worldPoint);
    });
    return nearest == hits.end() ? nullptr : (*nearest)->node()->FindInParents<IDrag>();
}

bool DragManager::IsOnUI() {
    return MainUiHelper::IsOnUI();
}

void DragManager::OnCreate() {
    // Once the popup is up, Tick would not see the finger lift, so the press is ended here.
    EventManager::Add_Event<UEventType::ShowPopup>(this, [this] {
        if (IDrag* pressed = TakePressed()) {
            pressed->OnPointerUp();
        }
    });
}

// The handle is emptied first, so a press cannot be ended twice. The cast is needed because the
// handle stores a Component, and IDrag is not one.
IDrag* DragManager::TakePressed() {
    return dynamic_cast<IDrag*>(std::exchange(iDrag, nullptr).Get());
}

void DragManager::Tick() {
    if (Overlay::IsAnyShown()) {
        return;
    }
    const Vec2 pointer = Input::pointerPosition();
    if (Input::PointerPressed()) {
        Press(pointer);
    }
    // Comes after the press, so a tap that begins and ends within one frame still gets both calls.
    // It also clears the handle, so Hold is not run on a finished press.
    if (Input::PointerReleased()) {
        Release(pointer);
    }
    if (auto* pressed = dynamic_cast<IDrag*>(iDrag.Get()); pressed && Input::PointerHeld()) {
        Hold(*pressed, pointer);
    }
}

void DragManager::Press(Vec2 pointer) {
    vStart = pointer;
    fStart = Time::Now(Clock::Real);
    // A drag cut short by a popup may have left this set.
    isDragging = false;
    IDrag* pressed = RayCast(MainCamera::ScreenToWorld(pointer));
    iDrag = dynamic_cast<Component*>(pressed);
    if (pressed) {
        pressed->OnPointerDown();
    }
}

void DragManager::Release(Vec2 pointer) {
    const bool wasDragging = std::exchange(isDragging, false);
    IDrag* pressed = TakePressed();
    if (!pressed) {
        return;
    }
    if (wasDragging) {
        // A drag ends as a drag however short it was. Otherwise 10 pixels in 0.1 seconds is a
        // click, while 10 pixels in 0.3 seconds gets OnPointerUp.
        pressed->OnEndDrag();
    } else if (Distance(pointer, vStart) < kClickDistance &&
               Time::Now(Clock::Real) - fStart < kClickSeconds) {
        pressed->OnClick();
    } else {
        pressed->OnPointerUp();
    }
}

void DragManager::Hold(IDrag& pressed, Vec2 pointer) {
    if (isDragging) {
        const Vec2 point = MainCamera::ScreenToWorld(pointer);
        // The drag lasts while the pressed object is the nearest one under the pointer; another
        // one that is nearer ends it too.
        if (RayCast(point) == &pressed) {
            pressed.OnDrag(point);
        } else {
            TakePressed()->OnPointerExit();
        }
    } else if (Distance(pointer, vStart) > kClickDistance) {
        // OnDrag follows from the next frame on, if the pointer is still over the object.
        isDragging = true;
        pressed.OnBeginDrag();
    } else {
        pressed.OnNowButtonDown();
    }
}

}  // namespace game
