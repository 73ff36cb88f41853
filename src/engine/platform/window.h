#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;
struct _SDL_Haptic;
union SDL_Event;

namespace engine {

// The desktop window. It keeps Screen's size up to date and turns the system's events into Input. When it is
// not shaped like a phone, the game gets the middle of it.
class Window {
public:
    // A size of zero fits the desktop. A hidden window needs no display, and serves only to draw pictures.
    Window(const std::string& title, int width, int height, bool hidden);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // The visible window; null when there is none.
    static Window* Current();

    void SetIcon(const std::string& svg);
    void PumpEvents();
    // Sleeps until there is something to pump.
    void WaitForEvents() const;
    void Rumble();

    SDL_Window* handle() const { return window_; }
    // Of the game's area, in pixels from the window's top left.
    Vec2 corner() const { return corner_; }
    bool isClosed() const { return closed_; }
    bool isMinimised() const { return minimised_; }

private:
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(int type);
    void UpdateSize();
    void UpdateTextInput();
    // From the window's own units to screen pixels.
    Vec2 ToScreen(Vec2 point) const;

    SDL_Window* window_ = nullptr;
    std::optional<_SDL_Haptic*> haptic_;  // Unset until first wanted; null when there is none.
    std::optional<Rect> textField_;
    Vec2 size_;
    Vec2 corner_;
    float pixelsPerUnit_ = 1;
    bool closed_ = false;
    bool minimised_ = false;
};

}  // namespace engine
