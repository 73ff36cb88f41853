#pragma once

#include "game/foundation/popups/ui_popup.h"

namespace game {

// The menu behind the top bar's button: options, account, mail, notice, leaderboard, story, community, quit.
class Popup_OptionCategory : public UIPopUp {
public:
    // Opens the invitation to the community that speaks the player's language.
    static void Discord();
    // That invitation's link; empty in a build that has none.
    static std::string CommunityLink();
    // Whether a visit to the community would pay its one-time bonus.
    static bool IsFeedBackBonus();

    void Load(const Element& element) override;
    void ShowUI() override;

private:
    // The buttons slide in from the right, one after the other.
    void AnimateGridChildren();
    void OnClick_Rank();
    void OnClick_FeedBack();
    void OnClick_Quit();

    Handle<Node> oFeedbackBonus;
    Handle<Node> trGrid;
};

}  // namespace game
