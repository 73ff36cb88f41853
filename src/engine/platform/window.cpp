/*
 * Opens an SDL window and feeds its events to Input in the game's own coordinates. PumpEvents
 * first matches SDL's text input to the field that Input reports, then drains the queue through
 * Handle. UpdateSize works out the scale and the corner of the game's area on each change of size,
 * and ToScreen and UpdateTextInput rely on both to convert between SDL's units, which run down
 * from the window's top left, and screen pixels, which run up from the area's bottom left.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/c_pointer.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

// Negative, so that they never equal a touch's id, which Handle masks to zero or more.
constexpr int kLeftButtonFinger = -1;
constexpr int kRightButtonFinger = -2;
// Width over height.
constexpr float kDesignShape = 9.0f / 16;
constexpr float kWidestShape = 3.0f / 4;
constexpr float kNarrowestShape = 9.0f / 21;

Window* current = nullptr;

Vec2 ToVec2(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

SDL_Point SizeForDesktop() {
    // Leaves room for the title bar.
    constexpr float kShare = 0.92f;
    // These bounds stand if SDL cannot tell the real ones.
    SDL_Rect desktop{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &desktop);
    const Vec2 room = ToVec2(desktop.w, desktop.h) * kShare;
    // The tightest of three limits wins. A desktop of 1920 by 1080 leaves room for 1766 by 993.6,
    // so the height decides and the window becomes 559 by 994.
    const float height = std::min({room.y, room.x / kDesignShape, 1920.0f});
    return {RoundToInt(height * kDesignShape), RoundToInt(height)};
}

void HandleKey(const SDL_KeyboardEvent& event) {
    static const std::map<SDL_Scancode, Key> byPosition{{SDL_SCANCODE_ESCAPE, Key::Escape},
                                                        {SDL_SCANCODE_AC_BACK, Key::Escape},
                                                        {SDL_SCANCODE_RETURN, Key::Enter},
                                                        {SDL_SCANCODE_KP_ENTER, Key::Enter},
                                                        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
                                                        {SDL_SCANCODE_DELETE, Key::Delete},
                                                        {SDL_SCANCODE_TAB, Key::Tab},
                                                        {SDL_SCANCODE_SPACE, Key::Space},
                                                        {SDL_SCANCODE_LEFT, Key::Left},
                                                        {SDL_SCANCODE_RIGHT, Key::Right},
                                                        {SDL_SCANCODE_UP, Key::Up},
                                                        {SDL_SCANCODE_DOWN, Key::Down},
                                                        {SDL_SCANCODE_HOME, Key::Home},
                                                        {SDL_SCANCODE_END, Key::End},
                                                        {SDL_SCANCODE_LSHIFT, Key::Shift},
                                                        {SDL_SCANCODE_RSHIFT, Key::Shift},
                                                        {SDL_SCANCODE_W, Key::W},
                                                        {SDL_SCANCODE_A, Key::A},
                                                        {SDL_SCANCODE_S, Key::S},
                                                        {SDL_SCANCODE_D, Key::D},
                                                        {SDL_SCANCODE_L, Key::L}};
    // Looked up by the letter that the layout gives, while the map above goes by the key's place
    // on the keyboard, so that W, A, S and D stay together on any layout.
    static const std::map<SDL_Keycode, Key> withControl{
        {SDLK_c, Key::Copy}, {SDLK_x, Key::Cut}, {SDLK_v, Key::Paste}, {SDLK_a, Key::SelectAll}};

    const bool down = event.state == SDL_PRESSED;
    const auto shortcut = withControl.find(event.keysym.sym);
    // Only presses count as shortcuts. A release goes on to the lookup by position, so an A held
    // before Ctrl went down is still let go.
    if (down && (event.keysym.mod & KMOD_CTRL) != 0 && shortcut != withControl.end()) {
        // Pressed and released at once, since Ctrl may come up before the letter and no matching
        // release would follow.
        Input::InjectKey(shortcut->second, true);
        Input::InjectKey(shortcut->second, false);
    } else if (const auto key = byPosition.find(event.keysym.scancode); key != byPosition.end()) {
        Input::InjectKey(key->second, down);
    }
}

}  // namespace

Window::Window(const std::string& title, int width, int height, bool hidden) {
    // The game treats the mouse as a finger itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // If one press came as both kinds of event, Handle would inject it twice, under two finger
    // ids.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // With its handlers on, SDL turns an interrupt or termination signal into SDL_QUIT; a hidden
    // window leaves signals their usual effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, hidden ? "1" : "0");
    if (hidden) {
        // The override beats the SDL_VIDEODRIVER environment variable, whereas the default
        // priority below gives way to it.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // Left to itself, SDL would settle for a window that nobody can see.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
    }
    // The driver is chosen here, so its hint has to be set by now.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("there is no display to play on ({})", SDL_GetError());
    }
    // Asking for the desktop's bounds needs the video subsystem, so this cannot move above the
    // initialisation.
    const SDL_Point size = width > 0 && height > 0 ? SDL_Point{width, height} : SizeForDesktop();
    const Uint32 flags = hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               flags);
    if (!window_) {
        Fail("cannot open a window: {}", SDL_GetError());
    }
    // A hidden window does not become the current one and leaves Screen's size alone.
    if (!hidden) {
        current = this;
        SDL_SetWindowMinimumSize(window_, 270, 480);
        // SDL may start with text input on; UpdateTextInput turns it on when a field wants it.
        SDL_StopTextInput();
        UpdateSize();
    }
}

void Window::SetIcon(const std::string& svg) {
    constexpr int kIconPixels = 128;
    // Reads straight from the caller's string without copying it, which is enough as the picture
    // is drawn before this returns.
    const CPointer<SDL_RWops, SDL_RWclose> source(
        SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())));
    // A height of 0 lets SDL_image derive it from the width and the picture's shape.
    const CPointer<SDL_Surface, SDL_FreeSurface> icon(IMG_LoadSizedSVG_RW(source.get(), kIconPixels, 0));
    if (icon) {
        SDL_SetWindowIcon(window_, icon.get());
    } else {
        Log::Warning("cannot draw the window's icon: {}", IMG_GetError());
    }
}

Window::~Window() {
    if (current == this) {
        current = nullptr;
    }
    if (haptic_) {
        SDL_HapticClose(*haptic_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window* Window::Current() {
    return current;
}

void Window::PumpEvents() {
    UpdateTextInput();
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        Handle(event);
    }
}

void Window::WaitForEvents() const {
    // Given null, SDL leaves the event in the queue, where PumpEvents finds it.
    SDL_WaitEvent(nullptr);
}

void Window::Rumble() {
    constexpr float kStrength = 0.6f;
    constexpr Uint32 kMilliseconds = 200;
    if (!haptic_) {
        const bool found = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0;
        // Storing null also sets the optional, so a machine without a device is searched only
        // once.
        haptic_ = found ? SDL_HapticOpen(0) : nullptr;
    }
    if (*haptic_ && SDL_HapticRumbleInit(*haptic_) == 0) {
        SDL_HapticRumblePlay(*haptic_, kStrength, kMilliseconds);
    }
}

void Window::Handle(const SDL_Event& event) {
    const auto touch = [&](auto inject) {
        // SDL's ids have 64 bits; the mask keeps the low 31, so the result fits an int and is not
        // negative.
        const auto id = static_cast<int>(event.tfinger.fingerId & std::numeric_limits<int>::max());
        // SDL gives a finger's place as a fraction of the window: 0.5 across 800 units is 400.
        inject(id, ToScreen(Scaled({event.tfinger.x, event.tfinger.y}, size_)));
    };
    const auto click = [&](auto inject) {
        const SDL_MouseButtonEvent& button = event.button;
        if (button.button == SDL_BUTTON_LEFT || button.button == SDL_BUTTON_RIGHT) {
            inject(button.button == SDL_BUTTON_LEFT ? kLeftButtonFinger : kRightButtonFinger,
                   ToScreen(ToVec2(button.x, button.y)));
        }
    };
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window.event);
        break;
    case SDL_FINGERDOWN:
        touch(Input::InjectTouchDown);
        break;
    case SDL_FINGERMOTION:
        touch(Input::InjectTouchMove);
        break;
    case SDL_FINGERUP:
        touch(Input::InjectTouchUp);
        break;
    case SDL_MOUSEBUTTONDOWN:
        click(Input::InjectTouchDown);
        break;
    case SDL_MOUSEBUTTONUP:
        click(Input::InjectTouchUp);
        break;
    case SDL_MOUSEMOTION: {
        const Vec2 position = ToScreen(ToVec2(event.motion.x, event.motion.y));
        Input::InjectHover(position);
        // The state is a mask, so with both buttons held one motion moves both fingers.
        if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
            Input::InjectTouchMove(kLeftButtonFinger, position);
        }
        if ((event.motion.state & SDL_BUTTON_RMASK) != 0) {
            Input::InjectTouchMove(kRightButtonFinger, position);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        Input::InjectWheel({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key);
        break;
    case SDL_TEXTINPUT:
        Input::InjectText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        Input::InjectComposition(event.edit.text);
        break;
    default:
        break;
    }
}

void Window::HandleWindowEvent(int type) {
    if (type == SDL_WINDOWEVENT_SIZE_CHANGED) {
        UpdateSize();
    } else if (type == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The release of a finger or button may not reach a window without focus, which would
        // leave the touch down for good.
        Input::InjectCancelTouches();
    }
    // Asked afresh after any window event, so no separate handling of minimising and restoring is
    // needed.
    minimised_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::UpdateSize() {
    SDL_Point units;
    SDL_Point pixels;
    SDL_GetWindowSize(window_, &units.x, &units.y);
    SDL_GetWindowSizeInPixels(window_, &pixels.x, &pixels.y);
    size_ = ToVec2(units.x, units.y);
    const Vec2 room = ToVec2(pixels.x, pixels.y);
    // On a high-density display a window 600 units high may have 1200 pixels, which gives 2.
    pixelsPerUnit_ = room.y / size_.y;
    // A window of 1920 by 1080 pixels is too wide, so the game gets 810 by 1080; one of 400 by
    // 1000 is too narrow and gives 400 by 933.
    Screen::SetSize(RoundToInt(std::min(room.x, room.y * kWidestShape)),
                    RoundToInt(std::min(room.y, room.x / kNarrowestShape)));
    // Reads back the size just set, so it has to follow SetSize. Halving as integers keeps the
    // corner on a whole pixel: 1920 less 810 gives 555.
    corner_ = ToVec2((pixels.x - Screen::width()) / 2, (pixels.y - Screen::height()) / 2);
}

void Window::UpdateTextInput() {
    const std::optional<Rect> field = Input::textInputField();
    // Stores the new field while comparing it with the old, so SDL is called only on a change.
    if (field == std::exchange(textField_, field)) {
        return;
    }
    if (!field) {
        return SDL_StopTextInput();
    }
    // The reverse of ToScreen. The field's top is its max.y: on a screen 960 high, 300 becomes 660
    // down from the area's top, before the corner and the scale are applied.
    const Vec2 topLeft = (corner_ + Vec2{field->min.x, Screen::size().y - field->max.y}) / pixelsPerUnit_;
    const Vec2 size = field->Size() / pixelsPerUnit_;
    const SDL_Rect place{RoundToInt(topLeft.x), RoundToInt(topLeft.y), RoundToInt(size.x),
                         RoundToInt(size.y)};
    SDL_SetTextInputRect(&place);
    // Moving from one field to another only moves the rectangle; text input stays on.
    if (!SDL_IsTextInputActive()) {
        SDL_StartTextInput();
    }
}

Vec2 Window::ToScreen(Vec2 point) const {
    // Scales before taking off the corner, which is in pixels. With a corner of (555, 0), a scale
    // of 1 and a height of 1080, the point (960, 100) becomes (405, 980). Points beside the game's
    // area are not clamped and fall outside the screen's range.
    const Vec2 pixels = point * pixelsPerUnit_ - corner_;
    return {pixels.x, Screen::size().y - pixels.y};
}

}  // namespace engine
