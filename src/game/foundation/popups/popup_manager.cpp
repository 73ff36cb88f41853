/*
 * Keeps one instance per popup state, made when it is first shown, and uses two records to answer
 * questions about them. Lookups by state go through `_popUpDic`, while the front popup is read
 * from the order of the nodes under `_popups`. Show leads to ShowState, which finds or makes the
 * popup and then calls its ShowUI. Popups stay in both records while hidden, so a later showing
 * reuses the same object with whatever state it kept.
 */
#include "game/foundation/popups/popup_manager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/scene/templates.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/sound_manager.h"

namespace game {

REGISTER_COMPONENT(PopUpManager);

namespace {

class PopupOverlay final : public Overlay {
    std::optional<PopUpState> Front() const override {
        const UIPopUp* front = PopUpManager::GetFrontPopup();
        return front ? std::optional(front->state()) : std::nullopt;
    }
    void HideAll() override { PopUpManager::HideAll(); }
    void Network(bool shown) override { PopUpManager::Network(shown); }
};

}  // namespace

PopUpManager& PopUpManager::instance() {
    static Handle<PopUpManager> _instance;
    if (!_instance) {
        _instance = Instantiate<PopUpManager>("PopupManager");
        _instance->node()->KeepAcrossScenes();
    }
    return *_instance;
}

void PopUpManager::Load(const Element& element) {
    _popups = node()->Find("popups");
    Expose("Open", Action([](const std::string& popup) { Open(ParseEnum<PopUpState>(popup)); }));
}

PopUpState PopUpManager::StateOf(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string_view className = name ? name.get() : type.name();
    // Strips the namespaces: in `game::Popup_Common` the last colon is at 5, so 6 characters go
    // and `Popup_Common` stays. Without a colon rfind gives npos, which plus 1 wraps to 0, and
    // nothing is removed. The view points into `name`, which must outlive it.
    className.remove_prefix(std::min(className.size(), className.rfind(':') + 1));
    const std::optional<PopUpState> state = FindEnum<PopUpState>(className);
    if (!state) {
        Fail("{} is not named like a popup", className);
    }
    return *state;
}

UIPopUp* PopUpManager::Open(PopUpState state) {
    if (!IsAvailable(state)) {
        ShowNotYetAvailable(EnumName(state));
        return nullptr;
    }
    return Show(state);
}

UIPopUp* PopUpManager::ShowState(PopUpState state) {
    UIPopUp* popup = GetPopup(state);
    if (!popup) {
        popup = CreatePopUp(state);
    }
    popup->ShowUI();
    return popup;
}

UIPopUp* PopUpManager::CreatePopUp(PopUpState state) {
    Node* created = Instantiate(EnumName(state), _popups);
    auto* popup = created->TryGet<UIPopUp>();
    if (!popup) {
        // The node already hangs under `_popups`. Switched off, it cannot be taken for the front
        // popup by GetFrontPopup.
        created->SetActive(false);
        created->Destroy();
        Fail("The template {} is not a popup", EnumName(state));
    }
    // The state must be set before the popup can be found, as GetPopup compares it.
    popup->SetPopup(state);
    _popUpDic.push_back(popup);
    return popup;
}

bool PopUpManager::IsAvailable(PopUpState state) {
    return Templates::Exists(EnumName(state));
}

void PopUpManager::ClosePopUp(PopUpState state) {
    // Also covers a popup that was never made, so GetPopup cannot return null below.
    if (IsPopupShowing(state)) {
        GetPopup(state)->HideUI();
    }
}

// True means that the key was used up, even if the popup refused to close and only the toast came.
bool PopUpManager::ClosePopUp() {
    UIPopUp* front = GetFrontPopup();
    if (!front) {
        return false;
    }
    if (front->Is_CloseByEsc()) {
        Sound_Manager::Play_Sound("No");
        front->CloseByBackKey();
    } else {
        ToastManager::SetText(Lan::Get("Str_CannotClose"));
    }
    return true;
}

void PopUpManager::HideAll() {
    // Walks a copy, because hiding can run callbacks that open a popup for the first time, and
    // CreatePopUp would then grow the list under the loop. A popup made that way is not in the
    // copy and stays open.
    for (const Handle<UIPopUp>& popup : std::vector(instance()._popUpDic)) {
        if (popup && popup->IsActive()) {
            popup->HideUI();
        }
    }
}

void PopUpManager::Network(bool b, bool showImage) {
    if (b) {
        Show(PopUpState::Popup_Network);
    } else {
        ClosePopUp(PopUpState::Popup_Network);
    }
}

UIPopUp* PopUpManager::GetFrontPopup() {
    const auto& popups = instance()._popups->children();
    // Later children count as further in front, so the search runs from the last one back.
    const auto front = std::find_if(popups.rbegin(), popups.rend(), std::mem_fn(&Node::IsActiveSelf));
    return front == popups.rend() ? nullptr : (*front)->Get<UIPopUp>();
}

UIPopUp* PopUpManager::GetPopup(PopUpState state) {
    for (const Handle<UIPopUp>& popup : instance()._popUpDic) {
        if (popup && popup->state() == state) {
            return popup;
        }
    }
    return nullptr;
}

std::vector<PopUpState> PopUpManager::GetActivePopups() {
    std::vector<PopUpState> states;
    for (const Handle<UIPopUp>& popup : instance()._popUpDic) {
        if (popup && popup->IsActive()) {
            states.push_back(popup->state());
        }
    }
    return states;
}

bool PopUpManager::IsAnyPopupShowing() {
    return GetFrontPopup() != nullptr;
}

bool PopUpManager::IsPopupShowing(PopUpState state) {
    const UIPopUp* popup = GetPopup(state);
    return popup && popup->IsActive();
}

void PopUpManager::Release_Resource() {
    // The list is emptied before the first node goes, so a lookup made meanwhile finds no popup
    // that is about to be destroyed. HideUI is not called here.
    for (const Handle<UIPopUp>& popup : std::exchange(instance()._popUpDic, {})) {
        if (popup) {
            popup->node()->SetActive(false);
            popup->node()->Destroy();
        }
    }
}

Overlay& PopUpManager::AsOverlay() {
    static PopupOverlay overlay;
    return overlay;
}

}  // namespace game
