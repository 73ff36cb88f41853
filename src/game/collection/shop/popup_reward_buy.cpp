/*
 * Lets the player set one quantity by slider, typing or steps, and hands it to the caller's
 * action. Every input route changes `cur` and ends in SetPrice, which redraws the field, the cost
 * and the gauge from it. The SetUi that takes the texts also resets the button's label, so
 * SetAction has to come after it.
 */
#include "game/collection/shop/popup_reward_buy.h"

#include <charconv>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/display/reward_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/ui_button.h"

namespace game {

REGISTER_COMPONENT(Popup_RewardBuy);

void Popup_RewardBuy::Load(const Element& element) {
    UIPopUp::Load(element);
    tTitle = node()->Find<Label>("title");
    tExplain = node()->Find<Label>("tExplain");
    iconReward = node()->Find<Image>("iconReward");
    iconPrice = node()->Find<Image>("iconPrice");
    _inputField = node()->Find<InputField>("_inputField");
    gauge = node()->Find<Image>("gauge");
    tCost = node()->Find<Label>("tCost");
    buy = node()->Find<Button>("buy");
    node()->Find<FillAmountController>("gauge")->OnFillAmountChanged.Add(
        this, [this](float fill) { HandleFillAmountChanged(fill); });
    _inputField->editEnded.Add(this, [this](const std::string& text) { InputFieldEndEdit(text); });
    Expose("OnClick_Plus", &Popup_RewardBuy::OnClick_Plus);
    Expose("OnClick_Minus", &Popup_RewardBuy::OnClick_Minus);
    Expose("OnClick_Purchase", &Popup_RewardBuy::OnClick_Purchase);
}

Popup_RewardBuy* Popup_RewardBuy::SetUi(const std::string& title, const std::string& explain,
                                        std::string_view sprite) {
    buy->SetText(Lan::Get("Str_Purchase"));
    tTitle->SetText(title);
    tExplain->SetText(explain);
    iconReward->SetSprite(sprite);
    return this;
}

Popup_RewardBuy* Popup_RewardBuy::SetAction(std::string_view text) {
    buy->SetText(text);
    return this;
}

Popup_RewardBuy* Popup_RewardBuy::SetUi(int maximum, int unitPrice, int step, RewardType priceType,
                                        std::function<void(int)> action) {
    cur = maximum;
    max = maximum;
    price = unitPrice;
    tick = step;
    onClicked = std::move(action);
    iconPrice->SetSprite(RewardDisplay::GetRewardIcon(priceType));
    SetPrice();
    return this;
}

void Popup_RewardBuy::HandleFillAmountChanged(float fill) {
    // Halves go to the even neighbour, so a slider half way along 5 gives 2.
    cur = static_cast<int>(std::nearbyint(static_cast<float>(max) * fill));
    SetPrice();
}

// The whole text must be a number from 1 to `max`: with 20 as the maximum, "12" is taken, while
// "12a", "0" and "21" are not. SetPrice runs either way, so a refused entry is overwritten with
// the last amount.
void Popup_RewardBuy::InputFieldEndEdit(const std::string& text) {
    int amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (error == std::errc() && end == text.data() + text.size() && amount >= 1 && amount <= max) {
        cur = amount;
    }
    SetPrice();
}

// A step that would pass the maximum is ignored, not shortened: at 8 of 10 with a step of 5, the
// amount stays 8.
void Popup_RewardBuy::OnClick_Plus() {
    if (cur + tick <= max) {
        cur += tick;
        SetPrice();
    }
}

void Popup_RewardBuy::OnClick_Minus() {
    if (cur - tick >= 0) {
        cur -= tick;
        SetPrice();
    }
}

// The slider and minus can both reach 0; the button then does nothing and the dialog stays open.
void Popup_RewardBuy::OnClick_Purchase() {
    if (cur <= 0) {
        return;
    }
    // The action may open the next popup, so it runs on a copy.
    const std::function<void(int)> action = onClicked;
    const int amount = cur;
    if (action) {
        action(amount);
    }
    HideUI();
}

void Popup_RewardBuy::SetPrice() {
    // With nothing to buy, dashes stand in for the numbers, and the gauge's division by zero is
    // avoided.
    if (max == 0) {
        _inputField->SetText("-");
        tCost->SetText("-");
        gauge->SetFill(0);
        return;
    }
    _inputField->SetText(std::to_string(cur));
    // Multiplied in 64 bits: 3000000 times 1000 would overflow an int.
    tCost->SetText(std::to_string(std::int64_t{price} * cur));
    gauge->SetFill(static_cast<float>(cur) / static_cast<float>(max));
}

}  // namespace game
