/*
 * Gives popups their common life: Load reads the template's switches, ShowUI brings the window up,
 * and HideUI takes it down and runs the actions that AddCallBack collected. Both tell the event
 * bus with ShowPopup, true or false, together with the popup's state. Between the two the popup
 * listens for ServerDataSaved and passes it to OnRecordSaved.
 */
#include "game/foundation/popups/ui_popup.h"

#include "engine/scene/element.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(UIPopUp);

void UIPopUp::Load(const Element& element) {
    isScaling = element.Bool("isScaling", true);
    _closeByBackKey = element.Bool("closeByBackKey", true);
    // The choice is an index into the listed words, so "keep" is 1 and "change" is 0.
    topBar_.keep = element.Choice("bar", "change keep") == 1;
    topBar_.over = element.Bool("barOver", false);
    if (element.Has("barCurrencies")) {
        // The list starts with Gold and Dia; a template that names its own currencies replaces
        // them instead of adding to them.
        topBar_.currencies.clear();
        for (const std::string& name : element.Words("barCurrencies")) {
            const std::optional<RewardType> currency = FindEnum<RewardType>(name);
            if (!currency) {
                element.Fail(fmt::format("barCurrencies: \"{}\" is not a reward type", name));
            }
            topBar_.currencies.push_back(*currency);
        }
    }
    Expose("HideUI", &UIPopUp::HideUI);
}

void UIPopUp::ShowUI() {
    constexpr float kOpeningSeconds = 0.2f;
    SetAsLastSibling();
    if (isScaling) {
        // A second showing restarts the spring, so the earlier tween must not go on scaling the
        // same node. Without isScaling there is no tween, and OnAnimFinished is not called from
        // here.
        opening_.Kill();
        GetTrScale()->SetLocalScale(0.01f);
        opening_ = Tween::Scale(GetTrScale(), 1, kOpeningSeconds)
                       .SetEase(Ease::OutBack)
                       .Unscaled()
                       .OnComplete([this] { OnAnimFinished(); });
    }
    node()->SetActive(true);
    // Signed up at each showing: a popup outlives the scenes, and each scene change empties the bus.
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, [this] { OnRecordSaved(); });
    EventManager::Invoke_Event<UEventType::ShowPopup>(_PopUpSate, true);
}

Node* UIPopUp::GetTrScale() {
    Node* frame = node()->TryFind("frame");
    return frame ? frame : node();
}

void UIPopUp::HideUI() {
    node()->SetActive(false);
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
    // Taken out first: an action may show the popup again and add actions for the next time.
    std::exchange(_callBack, {})();
    EventManager::Invoke_Event<UEventType::ShowPopup>(_PopUpSate, false);
}

UIPopUp* UIPopUp::AddCallBack(const Tracked* owner, std::function<void()> action) {
    // An empty action is dropped, because calling an empty std::function throws; the popup is
    // returned either way for chaining.
    if (action) {
        _callBack.Add(owner, std::move(action));
    }
    return this;
}

}  // namespace game
