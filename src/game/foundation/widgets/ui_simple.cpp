/*
 * Small cells that screens fill by hand: each Load looks up its named nodes once, and the setters
 * write straight to them. UiSimple and UiSimple2 share the click path of UiClickable, where the
 * exposed OnClick fires onClicked with the action given last. OnOff keeps no flag of its own but
 * reads its state back from a node.
 */
#include "game/foundation/widgets/ui_simple.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace game {

REGISTER_COMPONENT(UiSimple);
REGISTER_COMPONENT(UiSimple2);
REGISTER_COMPONENT(OnOff);

void UiClickable::Load(const Element& element) {
    Expose("OnClick", [this] { onClicked(); });
}

// Clearing first keeps at most one action in the signal, and an empty `action` just removes the
// old one.
void UiClickable::AddCallBack(const Tracked* owner, std::function<void()> action) {
    onClicked.Clear();
    if (action) {
        onClicked.Add(owner, std::move(action));
    }
}

void UiSimple::Load(const Element& element) {
    // Without this call OnClick would not be exposed and the cell's button would have nothing to
    // run.
    UiClickable::Load(element);
    text = node()->TryFind<Label>("text");
    image = node()->TryFind<Image>("image");
    oEtc = node()->TryFind("oEtc");
}

void UiSimple::SetUi(const std::string& label, std::string_view sprite) {
    SetUi(label);
    SetSprite(sprite);
}

// The handles come from TryFind and are not tested here or in the setters below, so a screen may
// call only those whose nodes its template has.
void UiSimple::SetUi(const std::string& label) {
    text->SetText(label);
}

void UiSimple::SetSprite(std::string_view sprite) {
    image->SetSprite(sprite);
}

void UiSimple::ShowImage(bool show) {
    image->SetEnabled(show);
}

void UiSimple::SetNativeSize() {
    image->SetNativeSize();
}

void UiSimple::ShowEtc(bool show) {
    oEtc->SetActive(show);
}

Image* UiSimple::GetImage() const {
    return image;
}

Label* UiSimple::GetTmp() const {
    return text;
}

void UiSimple2::Load(const Element& element) {
    UiClickable::Load(element);
    tExplain_1 = node()->TryFind<Label>("tExplain_1");
    tExplain_2 = node()->TryFind<Label>("tExplain_2");
    icon = node()->TryFind<Image>("icon");
    icon2 = node()->TryFind<Image>("icon2");
}

void UiSimple2::SetUi(const std::string& text_1, const std::string& text_2, std::string_view sprite) {
    tExplain_1->SetText(text_1);
    tExplain_2->SetText(text_2);
    SetSprite(sprite);
}

// Two strings mean two sprites here; the labels keep their text.
void UiSimple2::SetUi(std::string_view sprite_1, std::string_view sprite_2) {
    SetSprite(sprite_1);
    icon2->SetSprite(sprite_2);
}

void UiSimple2::SetSprite(std::string_view sprite) {
    icon->SetSprite(sprite);
}

void UiSimple2::EnableSprite(bool first, bool second) {
    icon->SetEnabled(first);
    icon2->SetEnabled(second);
}

void OnOff::Load(const Element& element) {
    oOn = node()->Find("oOn");
    oOff = node()->Find("oOff");
    etc = element.Int("etc", 0);
}

void OnOff::Set(bool on) {
    oOn->SetActive(on);
    oOff->SetActive(!on);
}

// Until the first Set this is whatever state oOn has from its template.
bool OnOff::IsOn() const {
    return oOn->IsActiveSelf();
}

}  // namespace game
