#pragma once

#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Label;
}

namespace game {

// The joystick hint and the build hint.
enum class InGameTutoType : int { MovePad, BuyShop };

// A hint of the first battle. It lets fingers through, and closes when the player does what it asks.
class Popup_Tuto : public UIPopUp {
public:
    Popup_Tuto* SetState(InGameTutoType type);

    void Load(const Element& element) override;
    void OnShown() override;
    void Tick() override;
    void OnHidden() override;

private:
    void CloseIf(bool done);

    Handle<Label> tExplain;
    Handle<Node> trTutoMove;  // the hand of the joystick hint, which draws a figure of eight
    InGameTutoType _tutoType = InGameTutoType::MovePad;
    float speed = 1;  // radians a second
    float size = 100;
    float timeCounter = 0;
};

}  // namespace game
