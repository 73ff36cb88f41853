#pragma once

#include <functional>
#include <string>

#include "game/foundation/popups/ui_popup.h"
#include "game/player/reward.h"

namespace engine {
class Button;
class Image;
class InputField;
class Label;
}  // namespace engine

namespace game {

class FillAmountController;

// The quantity dialog: how many to buy or spend, by slider, by typing, or in steps. It checks no balance and
// asks nothing of the server; the caller's action does both. Every opening sets both halves, since the last
// opening's amount and action stay until then.
class Popup_RewardBuy : public UIPopUp {
public:
    Popup_RewardBuy* SetUi(const std::string& title, const std::string& explain, std::string_view sprite);
    // Starts at `max`; `tick` is the step of plus and minus.
    Popup_RewardBuy* SetUi(int max, int price, int tick, RewardType priceType,
                           std::function<void(int)> onClicked);

    // What the button does, for a dialog that spends without buying (a donation, say); "Str_Purchase" else.
    Popup_RewardBuy* SetAction(std::string_view text);

    int Amount() const { return cur; }
    void Load(const Element& element) override;

private:
    void HandleFillAmountChanged(float fill);
    void InputFieldEndEdit(const std::string& text);
    void OnClick_Plus();
    void OnClick_Minus();
    void OnClick_Purchase();
    void SetPrice();

    Handle<Label> tTitle;
    Handle<Label> tExplain;
    Handle<Image> iconReward;
    Handle<Image> iconPrice;
    Handle<InputField> _inputField;
    Handle<Image> gauge;
    Handle<Label> tCost;
    Handle<Button> buy;
    int max = 0;
    int price = 0;
    int cur = 0;
    int tick = 1;
    std::function<void(int)> onClicked;
};

}  // namespace game
