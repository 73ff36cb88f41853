#pragma once

#include <typeinfo>
#include <vector>

#include "game/foundation/overlay.h"
#include "game/foundation/popups/ui_popup.h"

namespace game {

// Owns every popup: makes each from its template when it is first shown, keeps it across scenes, and knows
// which one is in front.
class PopUpManager : public Component {
public:
    static PopUpManager& instance();

    // The one way to show a popup from code. It returns the popup, to be filled once it is shown:
    //     PopUpManager::Show<Popup_Country>()->SetUi(...);
    // The popup is the one of the state named like its class. A class that serves several popups, each with a
    // template of its own, is told which, and so is code that only knows the state:
    //     PopUpManager::Show<Popup_AbilitySelect>(PopUpState::Popup_PetAbilitySelect);
    template <class Popup>
    static Popup* Show() {
        static const PopUpState state = StateOf(typeid(Popup));
        return Show<Popup>(state);
    }
    template <class Popup = UIPopUp>
    static Popup* Show(PopUpState state) {
        return instance().ShowState(state)->node()->template Get<Popup>();
    }
    // The state named like the class; throws for a class that is no popup's.
    static PopUpState StateOf(const std::type_info& type);
    // Shows the popup, or, if this version of the game does not have it, says so and returns null. The
    // lobby's buttons reach it as `click="Open:Popup_Quest"`.
    static UIPopUp* Open(PopUpState state);
    // Whether this version of the game has the popup at all.
    static bool IsAvailable(PopUpState state);
    // Does nothing to a popup that is not shown.
    static void ClosePopUp(PopUpState state);
    // The back key. Returns false when there is no popup to take it.
    static bool ClosePopUp();
    static void HideAll();
    // The overlay that blocks all input while the server is asked.
    static void Network(bool b, bool showImage = true);

    // Null when none is shown.
    static UIPopUp* GetFrontPopup();
    // Shown or not; null before its first showing.
    static UIPopUp* GetPopup(PopUpState state);
    // In the order of their creation.
    static std::vector<PopUpState> GetActivePopups();
    static bool IsAnyPopupShowing();
    static bool IsPopupShowing(PopUpState state);

    // Destroys every popup, so that the next showing makes it anew, in the current language.
    static void Release_Resource();

    // What the floors below ask of the popups, answered by this manager.
    static Overlay& AsOverlay();

    void Load(const Element& element) override;

private:
    UIPopUp* ShowState(PopUpState state);
    UIPopUp* CreatePopUp(PopUpState state);

    Handle<Node> _popups;
    std::vector<Handle<UIPopUp>> _popUpDic;
};

}  // namespace game
