#pragma once

#include <functional>

#include "engine/animation/tween.h"
#include "engine/core/signal.h"
#include "game/foundation/base_component.h"
#include "game/foundation/popups/popup_state.h"

namespace game {

// A window over the scene. There is one of each, reused for the whole process: a caller shows it and then
// fills it, and ShowUI resets whatever one showing must not leave to the next.
//
// Its template may set `isScaling` and `closeByBackKey` to false, and its buttons may call "HideUI".
class UIPopUp : public BaseComponent {
public:
    void Load(const Element& element) override;

    // Brings the popup to the front and springs it open, also when it is already shown.
    virtual void ShowUI();
    // What springs open: the node named "frame", so that the backdrop stays still, or else the whole popup.
    virtual Node* GetTrScale();
    virtual void OnAnimFinished() {}
    virtual void HideUI();
    virtual void CloseByBackKey() { HideUI(); }

    // Runs once, at the next HideUI, unless its owner is gone by then.
    UIPopUp* AddCallBack(const Tracked* owner, std::function<void()> action);
    void SetPopup(PopUpState state) { _PopUpSate = state; }
    PopUpState state() const { return _PopUpSate; }
    bool Is_CloseByEsc() const { return _closeByBackKey; }

protected:
    void SetCloseByBackKey(bool closes) { _closeByBackKey = closes; }

private:
    PopUpState _PopUpSate = PopUpState::None;
    Signal<> _callBack;
    bool isScaling = true;
    bool _closeByBackKey = true;
    Tween opening_;
};

}  // namespace game
