/*
 * Shows one of two hints and hides it once an event tells that the player has acted or that the
 * battle is over. The listeners live from OnShown to OnHidden and read `_tutoType` when an event
 * arrives, so SetState may follow the showing.
 */
#include "game/battle_ui/tutorial/popup_tuto.h"

#include <cmath>

#include "engine/scene/element.h"
#include "engine/ui/label.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(Popup_Tuto);

void Popup_Tuto::Load(const Element& element) {
    UIPopUp::Load(element);
    tExplain = node()->Find<Label>("tExplain");
    trTutoMove = node()->Find("trTutoMove");
    // The members' initial values serve as defaults for what the layout leaves out.
    speed = element.Float("handSpeed", speed);
    size = element.Float("handReach", size);
}

Popup_Tuto* Popup_Tuto::SetState(InGameTutoType type) {
    _tutoType = type;
    tExplain->SetKey(type == InGameTutoType::MovePad ? "Str_Tuto_Move" : "Str_Tuto_BuyShop");
    trTutoMove->SetActive(type == InGameTutoType::MovePad);
    return this;
}

void Popup_Tuto::OnShown() {
    EventManager::Add_Event<UEventType::PadBeginDrag>(
        this, [this] { CloseIf(_tutoType == InGameTutoType::MovePad); });
    EventManager::Add_Event<UEventType::GameStateChanged>(
        this, [this](GameState state) { CloseIf(state == GameState::End); });
    // The start of a preview leaves the build hint open; its end closes it.
    EventManager::Add_Event<UEventType::OnTowerPreview>(
        this, [this](Tower&, bool preview) { CloseIf(!preview && _tutoType == InGameTutoType::BuyShop); });
}

void Popup_Tuto::Tick() {
    timeCounter += Time::UnscaledDelta() * speed;
    // The height is size * sin * cos, which is half of size * sin(2t): with a size of 100 the hand
    // swings 100 to each side but only 50 up and down.
    const float x = size * std::sin(timeCounter);
    trTutoMove->SetLocalPosition({x, x * std::cos(timeCounter)});
}

void Popup_Tuto::OnHidden() {
    EventManager::Remove_Event<UEventType::PadBeginDrag>(this);
    EventManager::Remove_Event<UEventType::GameStateChanged>(this);
    EventManager::Remove_Event<UEventType::OnTowerPreview>(this);
}

void Popup_Tuto::CloseIf(bool done) {
    if (done && IsActive()) {
        HideUI();
    }
}

}  // namespace game
