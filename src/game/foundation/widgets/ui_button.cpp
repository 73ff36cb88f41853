/*
 * Gives buttons their click event and sound through two static hooks on Button, and adds two
 * components driven by the pointer. UiLongButton works with a single timer_: a press starts the
 * wait, BeginRepeating swaps it for the repeating timer, and letting go, leaving or hiding cancels
 * whichever is set. FillAmountController turns a pointer position into a fill from 0 to 1.
 */
#include "game/foundation/widgets/ui_button.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/sound_manager.h"

namespace game {
namespace {

void PlayButtonSound(const UiButton& button) {
    const bool closes = button.sound() == "close" || button.sound() == EnumName(Sound_UI::Close);
    Play_Sound(closes ? Sound_UI::Close : Sound_UI::Click);
}

// The lambda runs for its side effect, installing both hooks during static initialization; the
// bool only gives it something to initialize.
[[maybe_unused]] const bool kButtonsHooked = [] {
    Button::beforeClick = [](Button& button) {
        EventManager::Invoke_Event<UEventType::ButtonClicked>(button);
    };
    Button::afterClick = PlayButtonSound;
    return true;
}();

}  // namespace

REGISTER_COMPONENT(UiLongButton);
REGISTER_COMPONENT(FillAmountController);

BtnType BtnTypeOf(const UiButton& button) {
    return button.btnType().empty() ? BtnType::Normal : ParseEnum<BtnType>(button.btnType());
}

void Play_Sound(Sound_UI sound) {
    Sound_Manager::Play_Sound(sound == Sound_UI::Close ? "No" : "Okay");
}

void UiLongButton::Load(const Element& element) {
    requiredHoldTime = element.Float("requiredHoldTime", requiredHoldTime);
    if (std::function<void()> handler = element.Handler("longPress", this)) {
        _onLongPress.Add(this, std::move(handler));
    }
}

void UiLongButton::OnPointerDown(const PointerEvent& event) {
    Release();
    timer_ = Timer::After(this, requiredHoldTime, [this] { BeginRepeating(); });
}

void UiLongButton::BeginRepeating() {
    const UiButton& button = *node()->Get<UiButton>();
    if (_onLongPress.IsEmpty() || !button.IsInteractable()) {
        return;
    }
    constexpr float kRepeatSeconds = 0.1f;
    PlayButtonSound(button);
    // Set before the first call, so that a handler which hides this button cancels the timer
    // through Release. The other way round, repeating would start after the cancel.
    timer_ = Timer::Every(this, kRepeatSeconds, [this] { _onLongPress(); });
    _onLongPress();
}

void FillAmountController::FillTo(Vec2 pointer) {
    Image* image = node()->Get<Image>();
    const Rect bar = image->LocalRect();
    if (bar.Size().x <= 0) {
        return;
    }
    // With min.x at -50 and a width of 200, a local x of 0 gives 50 / 200 = 0.25; a finger past
    // either end gives 0 or 1.
    const float fill = Clamp01((image->ScreenToLocal(pointer).x - bar.min.x) / bar.Size().x);
    image->SetFill(fill);
    OnFillAmountChanged(fill);
}

}  // namespace game
