/*
 * Turns pointer events into clicks, signals and a short dip in the drawn scale, and builds an
 * on/off switch on top of that. A tap and a call of Click take the same path, where a subclass
 * joins in through Activate. The switch keeps its state in which of its two look nodes is active,
 * and radio siblings find each other through their common parent.
 */
#include "engine/ui/button.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

constexpr float kDipSeconds = 0.07f;
constexpr float kDeepestDip = 0.08f;
// In design units, so that a wide row dips no further than a button does.
constexpr float kDipDistance = 24;

// In templates "Button" and "Toggle" are the kit's, with their looks; these are the bare components.
using TapArea = Button;
using ToggleArea = Toggle;

}  // namespace

REGISTER_COMPONENT(Button);
REGISTER_COMPONENT(TapArea);
REGISTER_COMPONENT(ToggleArea);

void Button::Load(const Element& element) {
    Widget::Load(element);
    if (!element.Bool("interactable", true)) {
        SetInteractable(false);
    }
    dips_ = element.Bool("dip", true);
    sound_ = element.String("sound", "");
    btnType_ = element.String("btnType", "");
    Connect(element, "click", clicked);
    Connect(element, "down", pressed);
    Connect(element, "up", released);
    Connect(element, "exit", exited);
}

void Button::CopyFrom(const Component& original) {
    Widget::CopyFrom(original);
    interactable_ = static_cast<const Button&>(original).interactable_;
}

// With `changedAt_` at -1 the dip counts as long finished, so a button hidden while held is drawn
// at full size when it is shown again.
void Button::OnHidden() {
    down_ = false;
    changedAt_ = -1;
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    SetGrey(!interactable);
}

void Button::SetText(std::string_view text) {
    node()->Find<Label>("text")->SetText(text);
}

void Button::SetEvent(const Tracked* owner, std::function<void()> action) {
    clicked.Set(owner, std::move(action));
}

// Activate comes before `clicked`, so a listener on a toggle already sees the new state. When not
// interactable, not even the hooks run.
void Button::Click() {
    if (!interactable_) {
        return;
    }
    if (beforeClick) {
        beforeClick(*this);
    }
    Activate();
    clicked();
    if (afterClick) {
        afterClick(*this);
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    if (interactable_) {
        SetDown(true);
        pressed();
    }
}

// Does not ask for `interactable_`, so a button that is disabled while held still comes back up.
void Button::OnPointerUp(const PointerEvent&) {
    SetDown(false);
    released();
}

void Button::OnPointerExit(const PointerEvent&) {
    SetDown(false);
    exited();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::SetDown(bool down) {
    // An exit after an up changes nothing here and so does not restart the dip.
    if (down != down_) {
        down_ = down;
        changedAt_ = Time::Now(Clock::Real);
    }
}

float Button::DrawScale() const {
    const float progress = Clamp01(static_cast<float>(Time::Now(Clock::Real) - changedAt_) / kDipSeconds);
    const float depth = down_ ? progress : 1 - progress;
    // At rest this returns before the division by the width.
    if (!dips_ || depth == 0) {
        return 1;
    }
    // A width of 100 dips by the full 0.08, as 24 / 100 is more; a width of 600 dips by 24 / 600 =
    // 0.04, to a scale of 0.96.
    return 1 - depth * std::min(kDeepestDip, kDipDistance / rect().Size().x);
}

void Toggle::Load(const Element& element) {
    Button::Load(element);
    onLook_ = node()->Find("oOn");
    offLook_ = node()->Find("oOff");
    radio_ = element.Bool("radio");
    const bool on = element.Bool("on");
    onLook_->SetActive(on);
    offLook_->SetActive(!on);
    Connect(element, "change", changed);
}

bool Toggle::IsOn() const {
    return onLook_->IsActiveSelf();
}

void Toggle::SetOn(bool on) {
    if (on == IsOn()) {
        return;
    }
    // Looked up before the switch, because afterwards the rival is already off. Both toggles have
    // their new state by the time either signal is raised.
    Toggle* replaced = on ? ChosenRival() : nullptr;
    SetOnWithoutNotify(on);
    if (replaced) {
        replaced->changed(false);
    }
    changed(on);
}

void Toggle::SetOnWithoutNotify(bool on) {
    // Each pass switches one rival off, so the loop also clears a group that was loaded with
    // several on.
    while (Toggle* rival = on ? ChosenRival() : nullptr) {
        rival->SetOnWithoutNotify(false);
    }
    onLook_->SetActive(on);
    offLook_->SetActive(!on);
}

Toggle* Toggle::ChosenRival() const {
    for (const Node* sibling : node()->parent()->children()) {
        Toggle* other = sibling->TryGet<Toggle>();
        // `radio_` is tested before IsOn because Load sets it after the look nodes, which IsOn
        // needs.
        if (radio_ && other && other != this && other->radio_ && other->IsOn()) {
            return other;
        }
    }
    return nullptr;
}

void Toggle::Activate() {
    SetOn(radio_ || !IsOn());
}

}  // namespace engine
