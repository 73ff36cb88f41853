#pragma once

#include <functional>

#include "game/foundation/popups/common_dialogs.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class UiAbility;

// What one node of the ability grid gives and costs, with a button that learns it. It lets taps through to
// the grid, and any button pressed closes it.
class Popup_AbilityInfo : public UIPopUp {
public:
    void SetUi(const UiAbility& shown, const Tracked* owner, std::function<void()> learn);
    void OnClick_Learn();

    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;

private:
    void ButtonClicked(Button& button) { HideUI(); }

    Handle<Label> tExplain;
    Handle<Label> tPoint;
    Handle<Label> tGold;
    Handle<Node> oBtnLearn;
    Handle<const Tracked> learnOwner_;
    std::function<void()> onClickLearn;
};

// The yes and no of the grid's path tool, shown while the player picks the nodes of a path.
class Popup_AbilityHelper : public Popup_Common {};

}  // namespace game
