#pragma once

#include <functional>

#include "engine/animation/tween.h"
#include "engine/core/signal.h"
#include "game/catalogue/reward_type.h"
#include "game/foundation/base_component.h"
#include "game/foundation/popup_state.h"

namespace game {

// A window over the scene. There is one of each, reused for the whole process: a caller shows it and then
// fills it, and ShowUI resets whatever one showing must not leave to the next.
//
// Its template may set `isScaling` and `closeByBackKey` to false, and its buttons may call "HideUI".
// It also says what the lobby's top bar shows while it is in front (`TopBar`).
class UIPopUp : public BaseComponent {
public:
    // The top bar over a popup: `bar="keep"` leaves it as it is (the small popups), `barOver="true"` draws it
    // over the popup, where it is only to be read, and `barCurrencies="Gold Dia"` names what it counts.
    struct TopBar {
        bool keep = false;
        bool over = false;
        std::vector<RewardType> currencies{RewardType::Gold, RewardType::Dia};
    };

    void Load(const Element& element) override;

    // Brings the popup to the front and springs it open, also when it is already shown.
    virtual void ShowUI();
    // What springs open: the node named "frame", so that the backdrop stays still, or else the whole popup.
    virtual Node* GetTrScale();
    virtual void OnAnimFinished() {}
    virtual void HideUI();
    virtual void CloseByBackKey() { HideUI(); }
    // Opens on one of its tabs, for the lobby's shortcuts and guides that lead to a part of a screen. A
    // popup without tabs ignores it.
    virtual void ShowTab(int tab) {}
    // Called while the popup is shown, each time the player's record has been saved, to redraw from it.
    virtual void OnRecordSaved() {}

    // Runs once, at the next HideUI, unless its owner is gone by then.
    UIPopUp* AddCallBack(const Tracked* owner, std::function<void()> action);
    void SetPopup(PopUpState state) { _PopUpSate = state; }
    PopUpState state() const { return _PopUpSate; }
    bool Is_CloseByEsc() const { return _closeByBackKey; }
    const TopBar& topBar() const { return topBar_; }

protected:
    void SetCloseByBackKey(bool closes) { _closeByBackKey = closes; }

private:
    PopUpState _PopUpSate = PopUpState::None;
    Signal<> _callBack;
    bool isScaling = true;
    bool _closeByBackKey = true;
    Tween opening_;
    TopBar topBar_;
};

}  // namespace game
