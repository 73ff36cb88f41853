#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"

namespace engine {

// Escape is the phone's back key. The letters are keyboard positions (for steering); the shortcuts
// Copy, Cut, Paste and SelectAll follow the keyboard's layout.
ENGINE_ENUM(Key, Escape, Enter, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End, Shift, W, A,
            S, D, L, Copy, Cut, Paste, SelectAll);

// A finger in this frame. It is Began in its first frame and Ended (or Canceled) in a later, last one.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };

    int id = 0;
    Phase phase = Phase::Began;
    // Screen pixels from the bottom left.
    Vec2 position;
    Vec2 delta;
    Vec2 startPosition;

    bool IsDown() const { return phase != Phase::Ended && phase != Phase::Canceled; }
};

// This frame's touches, keys and typing. The left mouse button is a finger and the right one a second.
class Input {
public:
    // Oldest first.
    static const std::vector<Touch>& touches();

    // The primary pointer: the finger that landed while no other was down.
    static bool PointerPressed();
    static bool PointerHeld();
    static bool PointerReleased();
    // Where it is or last was; follows the mouse also while no button is down.
    static Vec2 pointerPosition();
    // In notches; positive y is away from the player.
    static Vec2 wheel();

    static bool KeyPressed(Key key);
    static bool KeyHeld(Key key);
    // This frame's presses in order, with the keyboard's auto-repeat: for editing text.
    static const std::vector<Key>& keystrokes();
    // Makes a key count as not pressed for the rest of the frame.
    static void ConsumeKey(Key key);

    // Opens the input method or on-screen keyboard beside a field, given in screen pixels.
    static void StartTextInput(const Rect& field);
    static void StopTextInput();
    static std::optional<Rect> textInputField();
    // What was typed in this frame, and what the input method is still composing.
    static const std::string& typedText();
    static const std::string& composition();

    // When off, further fingers are ignored while one is down.
    static void SetMultiTouch(bool enabled);

    // The window, the driver and tests all feed input through these. It takes effect at the next frame.
    static void InjectTouchDown(int id, Vec2 position);
    static void InjectTouchMove(int id, Vec2 position);
    static void InjectTouchUp(int id, Vec2 position);
    static void InjectCancelTouches();
    static void InjectHover(Vec2 position);
    static void InjectWheel(Vec2 notches);
    // A press of a key that is already held is an auto-repeat.
    static void InjectKey(Key key, bool down);
    static void InjectText(std::string_view text);
    static void InjectComposition(std::string text);

    // Turns what was injected into this frame's state. The app loop calls it.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
