/*
 * Collects injected input between frames and turns it into one consistent picture per frame. Keys,
 * text and wheel gather in `next`, which BeginFrame swaps into `current`; touch events wait in a
 * queue, and those that cannot share a frame stay there for a later one. The hover position and
 * the composition skip this and change at once. All of it lives in the one `state`, which the
 * getters read.
 */
#include "engine/platform/input.h"

namespace engine {
namespace {

struct TouchEvent {
    int id;
    Touch::Phase phase;
    Vec2 position;
};

// Everything but fingers, which happened since the last frame or belongs to the current one.
struct FrameEvents {
    std::set<Key> pressed;
    std::vector<Key> keystrokes;
    std::string text;
    Vec2 wheel;
};

// `keysDown` follows the injected events as they come, while `held` is the copy that stays fixed
// for a frame.
struct State {
    std::deque<TouchEvent> queue;
    FrameEvents next;
    FrameEvents current;
    std::set<Key> keysDown;
    std::set<Key> held;
    std::vector<Touch> touches;
    std::optional<int> primary;
    Vec2 pointer;
    std::string composition;
    std::optional<Rect> textField;
    bool multiTouch = true;
};

State state;

Touch* FindTouch(std::optional<int> id) {
    // An empty id equals no touch's id, so without a primary finger this gives null.
    const auto found = std::ranges::find(state.touches, id, &Touch::id);
    return found == state.touches.end() ? nullptr : &*found;
}

// False when the event must wait for the next frame, so that each press and release has a frame of its own.
bool Apply(const TouchEvent& event) {
    Touch* touch = FindTouch(event.id);
    // A finger that began or ended in this frame takes nothing more until the next. A quick tap
    // thus shows Began in one frame and Ended in the following one, even if both events were
    // queued together.
    if (touch && (touch->phase == Touch::Phase::Began || !touch->IsDown())) {
        return false;
    }
    if (event.phase == Touch::Phase::Began && !touch) {
        // When all the listed fingers have just lifted, a new one waits until they are gone. The
        // list is then empty, and it can become the primary.
        if (!state.touches.empty() && std::ranges::none_of(state.touches, &Touch::IsDown)) {
            return false;
        }
        if (state.touches.empty()) {
            state.primary = event.id;
        }
        // With multi-touch off, a further finger is used up here without being listed, so its
        // later moves and release find no touch and do nothing.
        if (state.touches.empty() || state.multiTouch) {
            state.touches.push_back({event.id, event.phase, event.position, {}, event.position});
        }
    } else if (event.phase != Touch::Phase::Began && touch) {
        if (event.phase != Touch::Phase::Canceled) {
            // Adds up over the frame: moves from x 10 to 14 and on to 19 give a delta of 4 + 5 =
            // 9.
            touch->delta += event.position - touch->position;
            touch->position = event.position;
        }
        touch->phase = event.phase;
    }
    return true;
}

}  // namespace

const std::vector<Touch>& Input::touches() {
    return state.touches;
}

bool Input::PointerPressed() {
    const Touch* touch = FindTouch(state.primary);
    return touch && touch->phase == Touch::Phase::Began;
}

bool Input::PointerHeld() {
    const Touch* touch = FindTouch(state.primary);
    return touch && touch->IsDown();
}

// A cancelled touch counts as released too.
bool Input::PointerReleased() {
    const Touch* touch = FindTouch(state.primary);
    return touch && !touch->IsDown();
}

Vec2 Input::pointerPosition() {
    return state.pointer;
}

Vec2 Input::wheel() {
    return state.current.wheel;
}

bool Input::KeyPressed(Key key) {
    return state.current.pressed.contains(key);
}

bool Input::KeyHeld(Key key) {
    return state.held.contains(key);
}

const std::vector<Key>& Input::keystrokes() {
    return state.current.keystrokes;
}

void Input::ConsumeKey(Key key) {
    // The key still counts as held and stays among the keystrokes.
    state.current.pressed.erase(key);
}

void Input::StartTextInput(const Rect& field) {
    state.textField = field;
}

void Input::StopTextInput() {
    state.textField.reset();
    state.composition.clear();
}

std::optional<Rect> Input::textInputField() {
    return state.textField;
}

const std::string& Input::typedText() {
    return state.current.text;
}

const std::string& Input::composition() {
    return state.composition;
}

void Input::SetMultiTouch(bool enabled) {
    state.multiTouch = enabled;
}

void Input::InjectTouchDown(int id, Vec2 position) {
    state.queue.push_back({id, Touch::Phase::Began, position});
}

void Input::InjectTouchMove(int id, Vec2 position) {
    state.queue.push_back({id, Touch::Phase::Moved, position});
}

void Input::InjectTouchUp(int id, Vec2 position) {
    state.queue.push_back({id, Touch::Phase::Ended, position});
}

void Input::InjectCancelTouches() {
    // Events not yet applied are dropped; a release that arrives later for a dropped press finds
    // no touch and is ignored.
    state.queue.clear();
    for (const Touch& touch : state.touches) {
        state.queue.push_back({touch.id, Touch::Phase::Canceled, {}});
    }
}

void Input::InjectHover(Vec2 position) {
    state.pointer = position;
}

void Input::InjectWheel(Vec2 notches) {
    state.next.wheel += notches;
}

void Input::InjectKey(Key key, bool down) {
    if (!down) {
        state.keysDown.erase(key);
        return;
    }
    state.next.keystrokes.push_back(key);
    // Only the first press enters `pressed`; a repeat finds the key already down and adds just a
    // keystroke.
    if (state.keysDown.insert(key).second) {
        state.next.pressed.insert(key);
    }
}

void Input::InjectText(std::string_view text) {
    state.next.text += text;
    state.composition.clear();
}

void Input::InjectComposition(std::string text) {
    state.composition = std::move(text);
}

void Input::BeginFrame() {
    state.current = std::exchange(state.next, {});
    state.held = state.keysDown;
    // A key pressed and released between two frames has already left `keysDown`, but still counts
    // as held for this one frame.
    state.held.insert(state.current.pressed.begin(), state.current.pressed.end());

    // When the primary finger lifts, the others do not take over: the next primary is the first
    // finger to land on an empty list.
    if (!PointerHeld()) {
        state.primary.reset();
    }
    // Lifted touches have had their last frame. This and the reset to Stationary must come before
    // the queue, or Apply would go on refusing events for these fingers.
    std::erase_if(state.touches, [](const Touch& touch) { return !touch.IsDown(); });
    for (Touch& touch : state.touches) {
        touch.phase = Touch::Phase::Stationary;
        touch.delta = {};
    }
    // Stops at the first event that must wait, and those behind it wait as well, which keeps their
    // order across fingers.
    while (!state.queue.empty() && Apply(state.queue.front())) {
        state.queue.pop_front();
    }
    if (const Touch* touch = FindTouch(state.primary)) {
        state.pointer = touch->position;
    }
}

void Input::Reset() {
    // Multi-touch goes back to on, and an open text field is forgotten.
    state = {};
}

}  // namespace engine
