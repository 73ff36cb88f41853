#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace engine {

// Anything that is tapped. It dips under the finger; when it is not interactable it is grey and swallows
// taps.
class Button : public Widget, public PointerHandler {
public:
    // Run round every click of every button, for the game's events and sounds.
    static inline std::function<void(Button&)> beforeClick;
    static inline std::function<void(Button&)> afterClick;

    void Load(const Element& element) override;
    void CopyFrom(const Component& original) override;
    void OnHidden() override;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Sets the label named "text" below it.
    void SetText(std::string_view text);
    // Makes this the only thing that a click does, in place of the template's handler too.
    void SetEvent(const Tracked* owner, std::function<void()> action);
    // Does what a tap does.
    void Click();

    // The template's `sound` and `btnType`, for the two hooks.
    const std::string& sound() const { return sound_; }
    const std::string& btnType() const { return btnType_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    Signal<> clicked;
    Signal<> pressed;
    Signal<> released;
    Signal<> exited;

protected:
    // A subclass's own part of a click, before the listeners.
    virtual void Activate() {}
    float DrawScale() const override;

private:
    void SetDown(bool down);

    bool interactable_ = true;
    bool dips_ = true;
    bool down_ = false;
    // When `down_` last changed, on the real clock.
    double changedAt_ = -1;
    std::string sound_;
    std::string btnType_;
};

// A button with two looks, the nodes "oOn" and "oOff" below it. With `radio`, as on tabs, switching it on
// switches its siblings off, and a tap never switches it off.
class Toggle : public Button {
public:
    void Load(const Element& element) override;

    bool IsOn() const;
    // Tells `changed` when that is a change.
    void SetOn(bool on);
    void SetOnWithoutNotify(bool on);

    Signal<bool> changed;

private:
    void Activate() override;
    // A sibling of its radio group that is on; null when there is none.
    Toggle* ChosenRival() const;

    Handle<Node> onLook_;
    Handle<Node> offLook_;
    bool radio_ = false;
};

}  // namespace engine
