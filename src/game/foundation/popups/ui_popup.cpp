#include "game/foundation/popups/ui_popup.h"

#include "engine/scene/element.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(UIPopUp);

void UIPopUp::Load(const Element& element) {
    isScaling = element.Bool("isScaling", true);
    _closeByBackKey = element.Bool("closeByBackKey", true);
    Expose("HideUI", &UIPopUp::HideUI);
}

void UIPopUp::ShowUI() {
    constexpr float kOpeningSeconds = 0.2f;
    SetAsLastSibling();
    if (isScaling) {
        opening_.Kill();
        GetTrScale()->SetLocalScale(0.01f);
        opening_ = Tween::Scale(GetTrScale(), 1, kOpeningSeconds)
                       .SetEase(Ease::OutBack)
                       .Unscaled()
                       .OnComplete([this] { OnAnimFinished(); });
    }
    node()->SetActive(true);
    EventManager::Invoke_Event<UEventType::ShowPopup>(_PopUpSate, true);
}

Node* UIPopUp::GetTrScale() {
    Node* frame = node()->TryFind("frame");
    return frame ? frame : node();
}

void UIPopUp::HideUI() {
    node()->SetActive(false);
    // Taken out first: an action may show the popup again and add actions for the next time.
    std::exchange(_callBack, {})();
    EventManager::Invoke_Event<UEventType::ShowPopup>(_PopUpSate, false);
}

UIPopUp* UIPopUp::AddCallBack(const Tracked* owner, std::function<void()> action) {
    if (action) {
        _callBack.Add(owner, std::move(action));
    }
    return this;
}

}  // namespace game
