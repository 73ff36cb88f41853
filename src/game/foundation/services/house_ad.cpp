/*
 * Plays the part of a rewarded video network with a popup that counts down three seconds.
 * Initialize and Load answer through signals in the next frame, and Show opens the card and
 * reports when it is hidden. The card keeps the remaining time in secondsLeft_, from which
 * IsWatched, the gauge and the claim button all follow.
 */
#include "game/foundation/services/house_ad.h"

#include "engine/scene/timers.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

constexpr float kWatchSeconds = 3;

}  // namespace

void HouseAd::Initialize(const std::string&, const std::string&) {
    Timer::NextFrame(this, [this] { initialized(); });
}

void HouseAd::Load(const std::string&) {
    Timer::NextFrame(this, [this] {
        ready_ = fault != Fault::Unavailable;
        (ready_ ? loaded : loadFailed)();
    });
}

bool HouseAd::IsReady(const std::string&) const {
    // The fault is looked at again, so one that is set after a video has loaded counts at once.
    return ready_ && fault != Fault::Unavailable;
}

void HouseAd::Show(const std::string&) {
    // One load serves one showing; the next needs another Load.
    ready_ = false;
    if (fault == Fault::FailsToDisplay) {
        displayFailed();
        return;
    }
    const Handle<Popup_HouseAd> card = PopUpManager::Show<Popup_HouseAd>();
    card->SetTip(shown_++);
    card->AddCallBack(this, [this, card] {
        // The reward is told before the hiding, because Brevanto takes a hiding without a reward
        // as closed early.
        if (card->IsWatched()) {
            rewarded();
        }
        hidden();
    });
}

REGISTER_COMPONENT(Popup_HouseAd);

void Popup_HouseAd::Load(const Element& element) {
    UIPopUp::Load(element);
    const auto& tips = node()->Find("tips")->children();
    tips_.assign(tips.begin(), tips.end());
    tCountdown_ = node()->Find<Label>("tCountdown");
    gauge_ = node()->Find<Image>("gauge");
    oClaim_ = node()->Find("claim");
}

void Popup_HouseAd::SetTip(int number) {
    // A tip about merging would teach, in the trainings, what they refuse.
    std::vector<Handle<Node>> shown = tips_;
    if (TowerManager::IsMergingHeldBack()) {
        std::erase_if(shown, [](const Handle<Node>& tip) { return tip->name() == "merging"; });
    }
    // The running number goes round the tips: with 3 of them, number 4 shows index 1. At least one
    // tip must be left after the filter, or the remainder would divide by zero.
    const Node* tip = shown[static_cast<size_t>(number) % shown.size()].Get();
    // Goes over all tips, not just the eligible ones, so that a tip left out this time is also
    // switched off.
    for (const Handle<Node>& each : tips_) {
        each->SetActive(each.Get() == tip);
    }
}

void Popup_HouseAd::ShowUI() {
    // The card is reused, so the countdown starts again before anything is drawn; otherwise it
    // would open as already watched.
    secondsLeft_ = kWatchSeconds;
    UpdateUi();
    UIPopUp::ShowUI();
    Time::SetSuspended(true);
}

void Popup_HouseAd::OnHidden() {
    Time::SetSuspended(false);
}

void Popup_HouseAd::Tick() {
    // Counted on the real clock, because ShowUI has suspended the game's time.
    secondsLeft_ -= Time::Delta(Clock::Real);
    UpdateUi();
}

void Popup_HouseAd::UpdateUi() {
    gauge_->node()->SetActive(!IsWatched());
    oClaim_->SetActive(IsWatched());
    // With 1.2 seconds left the label gets 2 and the gauge stands at 0.6. The clamp holds the
    // gauge at 1 once the time runs below zero.
    tCountdown_->SetText(Lan::Format("Str_AdCountdown", static_cast<int>(std::ceil(secondsLeft_))));
    gauge_->SetFill(Clamp01(1 - secondsLeft_ / kWatchSeconds));
}

}  // namespace game
