/*
 * Turns touch or keys into one stream of begin, drag and end events for steering. A touch runs
 * through OnBeginDrag, OnDrag and EndDrag, and finger holds its id meanwhile; the keys are polled
 * in Tick, which stands back while a finger steers. Touch drags carry an offset in screen pixels
 * but key drags a vector of length 1, so listeners cannot compare the lengths of the two.
 */
#include "game/battle/control/move_pad.h"

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/widget.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(MovePad);

namespace {

// In screen pixels.
constexpr float kDeadZone = 10;
constexpr float kOpacityInUse = 0.2f;

Handle<MovePad> current;

// Gives -1, 0 or 1; opposite keys held together cancel out.
float Axis(Key less, Key more) {
    return static_cast<float>(Input::KeyHeld(more)) - static_cast<float>(Input::KeyHeld(less));
}

}  // namespace

MovePad* MovePad::instance() {
    return current;
}

void MovePad::EnableCollider(bool on) {
    // Needs a pad in the scene, unlike IsDragging, which answers false without one.
    current->oCollider->SetActive(on);
}

bool MovePad::IsDragging() {
    return current && current->finger;
}

void MovePad::Load(const Element& element) {
    padType = element.Enum("padType", padType);
    oCollider = node()->Find("oCollider");
    trImage = node()->Find<Widget>("trImage");
    ball = node()->Find("ball");
    trRadius = node()->Find("trRadius");
}

void MovePad::OnCreate() {
    current = this;
    EventManager::Add_Event<UEventType::HeroDead>(this, [] { EnableCollider(false); });
    EventManager::Add_Event<UEventType::ReviveHero>(this, [] { EnableCollider(true); });
    EventManager::Add_Event<UEventType::GameStateChanged>(
        this, [this](GameState state, GameStateDetail detail) {
            // The two card states end a drag only as they begin, BuffSelect on any change that
            // reports it.
            const bool takesCard =
                (state == GameState::TowerBuild || state == GameState::CardAction) && detail.begins;
            if (takesCard || state == GameState::BuffSelect) {
                EndDrag();
            }
        });
}

void MovePad::OnBegin() {
    // On the very first battle the ring is visible before any touch. The end of the first drag
    // hides it there too.
    trImage->SetOpacity(GameManager::_outGameData().IsTuto() ? 1 : 0);
}

// Measured after the ring may have been moved, so trRadius has to move along with trImage for the
// result to hold.
float MovePad::Radius() const {
    return Distance(trImage->node()->position(), trRadius->position());
}

void MovePad::OnBeginDrag(const PointerEvent& event) {
    finger = event.id;
    if (padType != PadType::Fixed) {
        trImage->node()->SetPosition(event.pressPosition);
    }
    ball->SetLocalPosition({});
    trImage->SetOpacity(kOpacityInUse);
    EventManager::Invoke_Event<UEventType::PadBeginDrag>();
}

// An empty finger differs from any id, so once EndDrag has run, further moves of the same touch
// are ignored.
void MovePad::OnDrag(const PointerEvent& event) {
    if (finger != event.id) {
        return;
    }
    const float radius = Radius();
    const Vec2 centre = trImage->node()->position();
    Vec2 offset = event.position - centre;
    // Zero inside the ring. With a radius of 100 and the finger 130 to the right, it is 30 to the
    // right.
    const Vec2 beyondRing = offset.Normalized() * std::max(offset.Length() - radius, 0.0f);
    if (padType != PadType::Mobility) {
        // Holds the ball on the ring's edge: 130 - 30 = 100.
        offset -= beyondRing;
    } else if (beyondRing != Vec2{}) {
        const Vec2 trailed = centre + beyondRing;
        // The ring trails by the excess, so the finger is on its edge again. Only sideways is it
        // kept a full radius from the screen's borders.
        trImage->node()->SetPosition(
            {std::max(radius, std::min(trailed.x, Screen::size().x - radius)), trailed.y});
    }
    ball->SetPosition(centre + offset);
    // Within the dead zone the ball still moves, but nothing is sent.
    if (offset.Length() > kDeadZone) {
        EventManager::Invoke_Event<UEventType::PadDrag>(offset);
    }
}

void MovePad::OnEndDrag(const PointerEvent& event) {
    if (finger == event.id) {
        EndDrag();
    }
}

void MovePad::EndDrag() {
    // Lets a game state and the later lifting of the finger both call this, with just one
    // PadEndDrag sent.
    if (!finger) {
        return;
    }
    // Cleared before the event goes out, so listeners already see IsDragging as false.
    finger.reset();
    ball->SetLocalPosition({});
    trImage->node()->SetLocalPosition({});
    trImage->SetOpacity(0);
    EventManager::Invoke_Event<UEventType::PadEndDrag>();
}

void MovePad::Tick() {
    // isMoving is kept during a pause, so a key released meanwhile sends its PadEndDrag on the
    // first tick after it.
    if (finger || Time::scale() == 0) {
        return;
    }
    const Vec2 direction{Axis(Key::A, Key::D), Axis(Key::S, Key::W)};
    const bool wasMoving = std::exchange(isMoving, direction != Vec2{});
    if (isMoving) {
        if (!wasMoving) {
            EventManager::Invoke_Event<UEventType::PadBeginDrag>();
        }
        // Normalized, so that two keys at once, as in (1, 1), do not give a longer vector than
        // one.
        EventManager::Invoke_Event<UEventType::PadDrag>(direction.Normalized());
    } else if (wasMoving) {
        EventManager::Invoke_Event<UEventType::PadEndDrag>();
    }
}

}  // namespace game
