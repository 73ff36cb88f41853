#pragma once

#include "engine/scene/timers.h"
#include "engine/ui/button.h"
#include "game/foundation/prelude.h"

namespace game {

// Every button of the kit announces its clicks with ButtonClicked and makes a sound. A template picks these
// with the attributes `btnType` and `sound`.
using UiButton = Button;

// The merge popups close at a click on any Normal button.
ENGINE_ENUM(BtnType, Normal, DoNotHidePopup, Mix);
ENGINE_ENUM(Sound_UI, Click, Close);

BtnType BtnTypeOf(const UiButton& button);
void Play_Sound(Sound_UI sound);

// Added to a button: holding it repeats the `longPress` handler ten times a second. Letting go still clicks.
class UiLongButton : public Component, public PointerHandler {
public:
    void Load(const Element& element) override;
    void OnHidden() override { Release(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override { Release(); }
    void OnPointerExit(const PointerEvent& event) override { Release(); }

    Signal<> _onLongPress;

private:
    void BeginRepeating();
    void Release() { timer_.Cancel(); }

    float requiredHoldTime = 2;
    Timer timer_;
};

// Lets a finger set how far the image on its node is filled: a slider without a knob.
class FillAmountController : public Component, public PointerHandler, public DragHandler {
public:
    void OnPointerDown(const PointerEvent& event) override { FillTo(event.position); }
    void OnDrag(const PointerEvent& event) override { FillTo(event.position); }

    Signal<float> OnFillAmountChanged;

private:
    void FillTo(Vec2 pointer);
};

}  // namespace game
