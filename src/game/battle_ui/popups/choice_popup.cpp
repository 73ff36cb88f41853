/*
 * Runs a pick from the dealt card to its action. A tap or the countdown calls OnClick_Card, which
 * asks the popup through OnSelectCard whether the offer can still be picked, then plays the
 * selection; AnimationCallBack ends it by running the action stored by Deal. A derived popup calls
 * Open first and BeginOffer for each set of cards after it, as Open stops the countdown that
 * BeginOffer starts.
 */
#include "game/battle_ui/popups/choice_popup.h"

#include "engine/ui/label.h"
#include "game/battle_ui/auto_play.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"

namespace game {

void ChoiceCard::Load(const Element& element) {
    oEf = node()->TryFind("oEf");
    Expose("OnClick_Card", &ChoiceCard::OnClick_Card);
    Expose("AnimationCallBack", &ChoiceCard::AnimationCallBack);
}

void ChoiceCard::Deal(size_t position, std::function<void()> chosen) {
    constexpr float kSeconds = 0.3f;
    constexpr float kStagger = 0.07f;
    onClicked = std::move(chosen);
    if (oEf) {
        oEf->SetActive(false);
    }
    // A slide or punch left from the last deal would fight the scale and position set next.
    Tween::KillAll(node());
    node()->SetActive(true);
    node()->SetLocalScale(1);
    node()->SetLocalPosition({Canvas::kDesignSize.x * 1.3f, 0});
    // Cards land one after another: position 2 waits 0.14 s and arrives 0.44 s after the deal.
    Tween::LocalMoveX(node(), 0, kSeconds)
        .SetDelay(kStagger * static_cast<float>(position))
        .SetEase(Ease::OutCubic)
        .Unscaled();
}

void ChoiceCard::OnClick_Card() {
    constexpr float kPopSeconds = 0.35f;
    if (node()->FindInParents<ChoicePopup>()->OnSelectCard()) {
        Sound_Manager::Play_Sound("SelectSkill");
        Tween::PunchScale(node(), {0.08f, 0.08f}, kPopSeconds).Unscaled();
        PlaySelection();
    }
}

void ChoiceCard::PlaySelection() {
    oEf->SetActive(true);
}

void ChoiceCard::AnimationCallBack() {
    if (oEf) {
        oEf->SetActive(false);
    }
    // Taken out first: the action may deal this card again.
    if (const std::function<void()> chosen = std::exchange(onClicked, {})) {
        chosen();
    }
}

void ChoicePopup::Load(const Element& element) {
    UIPopUp::Load(element);
    oBlock = node()->Find("oBlock");
    oAutoImage = node()->Find("oAutoImage");
    oAutoCheck = node()->Find("oAutoCheck");
    tTimer = node()->Find<Label>("tTimer");
    Expose("OnClick_AutoPlay", &ChoicePopup::OnClick_AutoPlay);
}

void ChoicePopup::Open(float blockSeconds) {
    Block(true);
    // Set after Block, which cancels whatever unblock timer is pending.
    unblock = Timer::After(
        this, blockSeconds, [this] { Block(false); }, Clock::Unscaled);
    oAutoImage->SetActive(IsAutoPlay());
    oAutoCheck->SetActive(IsAutoPlay());
    second = -1;
    Sound_Manager::Play_Sound("Popup_BuffSelect");
}

void ChoicePopup::BeginOffer(std::vector<Handle<ChoiceCard>> cards) {
    constexpr float kAutoPickSeconds = 5;
    autoCards = std::move(cards);
    picked = false;
    // oAutoImage keeps whether auto-play was on at opening. If it was not, second stays at -1 and
    // ticking oAutoCheck later starts nothing.
    if (oAutoImage->IsActiveSelf()) {
        second = kAutoPickSeconds;
    }
}

bool ChoicePopup::OnSelectCard() {
    if (std::exchange(picked, true)) {
        return false;
    }
    // Also cancels the opening's timer, so the blocker stays until the derived popup lifts it.
    Block(true);
    second = -1;
    return true;
}

void ChoicePopup::Block(bool on) {
    unblock.Cancel();
    oBlock->SetActive(on);
}

void ChoicePopup::OnClick_AutoPlay() {
    oAutoCheck->SetActive(!oAutoCheck->IsActiveSelf());
}

void ChoicePopup::LateTick() {
    // Unticking the box only pauses the countdown: with 3.2 s left, it goes on from 3.2 when
    // ticked again.
    if (!oAutoCheck->IsActiveSelf() || second <= 0) {
        return;
    }
    second -= Time::UnscaledDelta();
    tTimer->SetText(Lan::Format("Str_AutoTimer", Format("{0:F1}", std::max(second, 0.0f))));
    if (second <= 0) {
        // Takes the same way as a tap, so the guard against a second pick holds here too.
        MainUiHelper::PickOne(autoCards)->OnClick_Card();
    }
}

}  // namespace game
