/*
 * Fills one card view and turns touches on it into taps, drags and a hold on the level-up choice.
 * SetUi must have given a card before a tap or a drag arrives, since both read through data. The
 * bar may call SetUi again at any moment, so the drag keeps its own card in held, and the same one
 * is reported when taken up and when let go.
 */
#include "game/battle_ui/hand/ui_shop_card.h"

#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle_ui/hand/card_face.h"
#include "game/battle_ui/popups/popup_card_info.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_manager.h"

namespace game {

REGISTER_COMPONENT(UiShopCard);

void UiShopCard::Load(const Element& element) {
    face = node()->Find<Widget>("face");
    icon = node()->Find<Image>("icon");
    tName = node()->Find<Label>("tName");
    oLv = node()->Find("oLv");
    tLv = oLv->Find<Label>("tLv");
    oCount = node()->Find("oCount");
    tCount = oCount->Find<Label>("text");
    oEf = node()->Find<Animator>("oEf");
    gauge = node()->Find<Image>("oBar");
}

void UiShopCard::OnCreate() {
    EventManager::Add_Event<UEventType::TowerBuiltCntChanged>(this, &UiShopCard::ShowBuiltCount);
}

void UiShopCard::SetUi(Card card, OnPointer callback) {
    data = std::move(card);
    onPointer = std::move(callback);
    face->SetBackground(InGameShopHelper::GetCardColor(*data));
    icon->SetSprite(InGameShop::GetCardSprite(*data));
    tName->SetText(InGameShopHelper::GetTitle(*data));
    gauge->node()->SetActive(data->leftTime > 0);
    oLv->SetActive(data->type == ShopGoodsType::Tower && data->lv > 0);
    // Levels count from 0: lv 1 reads as level 2, and lv 0 shows no badge.
    tLv->SetText(Lan::Format("Str_Lv", data->lv + 1));
    // Has to follow the oLv lines above, as it switches the badge back on and replaces its text.
    if (data->type == ShopGoodsType::Nerf_28) {
        ShowBuiltCount(TowerManager::GetBuiltCnt());
    }
    oCount->SetActive(data->count > 1);
    tCount->SetText(Format("{0}", data->count));
    oEf->node()->SetActive(false);
}

// The curse Nerf_28 strikes at every so many towers built.
void UiShopCard::ShowBuiltCount(int built) {
    // The event can arrive before SetUi has given a card.
    if (!data || data->type != ShopGoodsType::Nerf_28) {
        return;
    }
    const int max = static_cast<int>(InGameShop::GetData(data->type).Value_1);
    oLv->SetActive(true);
    // With a max of 5, 12 built reads "2 / 5" and 15 reads "0 / 5". A max of 0 skips the
    // remainder, which would divide by zero.
    tLv->SetText(Format("{0} / {1}", max == 0 ? built : built % max, max));
}

void UiShopCard::ShowName(bool show) {
    tName->node()->SetActive(show);
}

void UiShopCard::ShowEf() {
    oEf->node()->SetActive(true);
    oEf->Play("TowerCard_Ef");
}

void UiShopCard::SlideFrom(Vec2 offset) {
    constexpr float kSeconds = 0.28f;
    // An earlier slide still running would move the face against the new one.
    slide.Kill();
    face->node()->SetLocalPosition(offset);
    slide = Tween::LocalMove(face->node(), {}, kSeconds).SetEase(Ease::OutBack).Unscaled();
}

void UiShopCard::Tick() {
    if (data && gauge->node()->IsActiveSelf()) {
        gauge->SetFill(data->GetRatio());
    }
}

void UiShopCard::Touch(bool on) {
    // Only a change is passed on, so a pointer up followed by OnRemove reports one release, and a
    // view removed while pressed still reports its own.
    if (std::exchange(touched, on) != on) {
        HeroManager::SetCardTouched(on);
    }
}

void UiShopCard::OnPointerClick(const PointerEvent& event) {
    // A click that comes before OnEndDrag clears the flag belongs to the drag.
    if (!_isDragged) {
        PopUpManager::Show<Popup_CardInfo>()->SetUi(*data);
    }
}

void UiShopCard::OnBeginDrag(const PointerEvent& event) {
    _isDragged = true;
    // A ripening card is not taken up: held stays null, and OnEndDrag then reports nothing.
    if (!InGameShop::IsRipening(*data)) {
        held = data;
        // Copies, as taking the card up may refill this very view.
        OnPointer{onPointer}(Card{held}, true);
    }
}

void UiShopCard::OnEndDrag(const PointerEvent& event) {
    _isDragged = false;
    if (const Card card = std::exchange(held, nullptr)) {
        onPointer(card, false);
    }
}

}  // namespace game
