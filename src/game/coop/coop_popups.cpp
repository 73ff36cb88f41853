/*
 * Starts, awaits and abandons a co-op session from the lobby's popups. Random matching and room
 * creation each call StartGame as they are shown, while joining does so from its button; the
 * network indicator goes up before the request and comes down in its answer. Both waiting popups
 * close through CloseMatching, and their closing step shuts the matching down before it hides
 * them. The two countdowns take their first step at once and are cancelled before they act, so
 * that an ending runs once.
 */
#include "game/coop/coop_popups.h"

#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/battle_types.h"
#include "game/coop/match_making.h"
#include "game/display/ui_texts.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/toast_manager.h"

namespace game {
namespace {

// Codes have four digits and no leading zero, so std::to_string needs no padding.
constexpr int kLowestCode = 1000;
constexpr int kHighestCode = 9999;

std::string ReasonText(const std::string& reason) {
    return MatchMaking::ReasonText(reason);
}

}  // namespace

REGISTER_COMPONENT(Popup_MultiDungeon);
REGISTER_COMPONENT(Popup_AutoMatching);
REGISTER_COMPONENT(Popup_CreateRoom);
REGISTER_COMPONENT(Popup_MultiGameWaitUser);

// When the question is asked, this returns with the popup still open and the matching still
// running. Callers must therefore put all closing work into `hide` and none after the call.
void CloseMatching(UIPopUp& popup, std::function<void()> hide) {
    if (MatchMaking::IsMatching()) {
        Popup_Common::Show(Lan::Get("Str_MatchWarning"))->SetCallBack(&popup, std::move(hide));
        return;
    }
    hide();
}

void Popup_MultiDungeon::Load(const Element& element) {
    UIPopUp::Load(element);
    _inputField = node()->Find<InputField>("_inputField");
    Expose("OnClick_RandomMatching", &Popup_MultiDungeon::OnClick_RandomMatching);
    Expose("OnClick_CreateRoom", &Popup_MultiDungeon::OnClick_CreateRoom);
    Expose("OnClick_Join", &Popup_MultiDungeon::OnClick_Join);
    Expose("OnClick_Info", &Popup_MultiDungeon::OnClick_Info);
}

void Popup_MultiDungeon::ShowUI() {
    UIPopUp::ShowUI();
    // Drops the code typed at an earlier showing, so the button does nothing until a new one is
    // entered.
    _inputField->SetText("");
}

void Popup_MultiDungeon::OnClick_RandomMatching() {
    PopUpManager::Show<Popup_AutoMatching>();
}

void Popup_MultiDungeon::OnClick_CreateRoom() {
    PopUpManager::Show<Popup_CreateRoom>();
}

// A failed join leaves nothing behind that could act on a later session.
void Popup_MultiDungeon::OnClick_Join() {
    const std::string code = _inputField->text();
    if (code.empty()) {
        return;
    }
    PopUpManager::Network(true);
    // The answer touches no member of the popup, so it can arrive after the popup is closed. On
    // success it only lowers the indicator.
    MatchMaking::instance().StartGame(MatchMode::Join, code, [](const StartGameResult& result) {
        PopUpManager::Network(false);
        if (!result.ok) {
            ToastManager::SetText(ReasonText(result.reason));
            MatchMaking::ShutDown();
        }
    });
}

void Popup_MultiDungeon::OnClick_Info() {
    Popup_Info::ShowNumbered("Str_MatchInfo", "Str_MatchInfo_{0}", 3);
}

void Popup_AutoMatching::Load(const Element& element) {
    UIPopUp::Load(element);
    tAutoMatchingTimer = node()->Find<Label>("tAutoMatchingTimer");
    tVersion = node()->Find<Label>("tVersion");
    Expose("OnClick_Close", &Popup_AutoMatching::OnClick_Close);
}

void Popup_AutoMatching::ShowUI() {
    UIPopUp::ShowUI();
    PopUpManager::Network(true);
    MatchMaking::instance().StartGame(
        MatchMode::Random, "", Owned(this, [this](const StartGameResult& result) { Started(result); }));
    // The first tick runs right below, outside the timer, so the label starts at 99 and zero comes
    // 99 timer steps later.
    left = kSeconds;
    countdown.Cancel();
    const auto tick = [this] {
        --left;
        tAutoMatchingTimer->SetText(UiTexts::GetLeftDate2(TimeSpan::FromSeconds(std::max(left, 0))));
        if (left <= 0) {
            // Closing may only raise the question and leave the popup open; with the countdown
            // still running, every further second would ask again.
            countdown.Cancel();
            OnClick_Close();
        }
    };
    tick();
    countdown = Timer::Every(this, 1, tick, Clock::Unscaled);
    tVersion->SetText("v." + std::string(Device::appVersion()));
}

void Popup_AutoMatching::HideUI() {
    countdown.Cancel();
    UIPopUp::HideUI();
}

// On success the popup stays open and the countdown goes on, now waiting for the partner.
void Popup_AutoMatching::Started(const StartGameResult& result) {
    PopUpManager::Network(false);
    if (!result.ok) {
        ToastManager::SetText(ReasonText(result.reason));
        OnClick_Close();
    }
}

void Popup_AutoMatching::OnClick_Close() {
    CloseMatching(*this, [this] { Hide(); });
}

// HideUI alone stops the countdown but not the matching; this is the step that ends both.
void Popup_AutoMatching::Hide() {
    MatchMaking::ShutDown();
    HideUI();
}

void Popup_CreateRoom::Load(const Element& element) {
    UIPopUp::Load(element);
    tCode = node()->Find<Label>("tCode");
    Expose("OnClick_Close", &Popup_CreateRoom::OnClick_Close);
    Expose("OnClick_Copy", &Popup_CreateRoom::OnClick_Copy);
}

void Popup_CreateRoom::ShowUI() {
    UIPopUp::ShowUI();
    code_.clear();
    tCode->SetText("");
    Open(kDraws);
}

// The server refuses a code that an open room has, and then another is drawn.
void Popup_CreateRoom::Open(int draws) {
    // Range leaves its upper bound out, so one is added to let 9999 be drawn.
    code_ = std::to_string(Random::Shared().Range(kLowestCode, kHighestCode + 1));
    tCode->SetText(code_);
    PopUpManager::Network(true);
    MatchMaking::instance().StartGame(MatchMode::Create, code_,
                                      Owned(this, [this, draws](const StartGameResult& result) {
                                          PopUpManager::Network(false);
                                          if (result.ok) {
                                              return;
                                          }
                                          // Starting from 20, a refused code is redrawn at most 19
                                          // times. With `draws` at 1 the refusal falls through to
                                          // the message and the closing, like any other failure.
                                          if (result.reason == "CodeInUse" && draws > 1) {
                                              Open(draws - 1);
                                              return;
                                          }
                                          ToastManager::SetText(ReasonText(result.reason));
                                          OnClick_Close();
                                      }));
}

void Popup_CreateRoom::OnClick_Close() {
    CloseMatching(*this, [this] { Hide(); });
}

void Popup_CreateRoom::Hide() {
    MatchMaking::ShutDown();
    HideUI();
}

void Popup_CreateRoom::OnClick_Copy() {
    Clipboard::Set(tCode->text());
    ToastManager::SetText(Lan::Get("Str_CopyExplain"));
}

void Popup_MultiGameWaitUser::Load(const Element& element) {
    UIPopUp::Load(element);
    tExplain = node()->Find<Label>("tExplain");
    Expose("OnClick_Exit", &Popup_MultiGameWaitUser::OnClick_Exit);
}

void Popup_MultiGameWaitUser::ShowUI() {
    UIPopUp::ShowUI();
    // Refilled at every showing, so a partner who drops out a second time gets the full wait
    // again.
    timer = kSeconds;
    countdown.Cancel();
    Count();
    countdown = Timer::Every(
        this, 1, [this] { Count(); }, Clock::Unscaled);
}

void Popup_MultiGameWaitUser::Count() {
    --timer;
    tExplain->SetText(Lan::Format("Str_TeamExit", std::max(timer, 0)));
    if (timer <= 0) {
        countdown.Cancel();
        OnClick_Exit();
    }
}

// Hiding the popup by itself only stops the count; the battle ends through OnClick_Exit alone.
void Popup_MultiGameWaitUser::HideUI() {
    countdown.Cancel();
    UIPopUp::HideUI();
}

// The absent partner is told through the defeat, as any defeat is.
void Popup_MultiGameWaitUser::OnClick_Exit() {
    countdown.Cancel();
    // The exit button and the end of the count both arrive here. The popup goes first, so it is
    // already hidden when the listeners handle the end of the battle.
    HideUI();
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::PartnerLeft);
}

}  // namespace game
