/*
 * Shows what an ability gives at its next level and what it costs, and hands a press of the learn
 * button to the code that opened the popup. SetUi fills the labels and keeps the callback with its
 * owner; OnClick_Learn runs it only if both are there, then hides the popup. ButtonClicked events
 * are heard only between ShowUI and HideUI.
 */
#include "game/collection/growth/ability_popups.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/ability_helper.h"
#include "game/catalogue/reward_type.h"
#include "game/display/stat_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/lobby_pages/ability/ability_growth.h"
#include "game/player/cost_data.h"

namespace game {

namespace {

// The price in gold when it is held.
constexpr Color kAffordable = Color::Hex(0xCACACA);

}  // namespace

REGISTER_COMPONENT(Popup_AbilityInfo);
REGISTER_COMPONENT(Popup_AbilityHelper);

void Popup_AbilityInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    tExplain = node()->Find<Label>("tExplain");
    tPoint = node()->Find<Label>("tPoint");
    tGold = node()->Find<Label>("tGold");
    oBtnLearn = node()->Find("oBtnLearn");
    Expose("OnClick_Learn", &Popup_AbilityInfo::OnClick_Learn);
}

void Popup_AbilityInfo::SetUi(const UiAbility& shown, const Tracked* owner, std::function<void()> learn) {
    learnOwner_ = owner;
    onClickLearn = std::move(learn);
    const auto stat =
        static_cast<StatType>(ChartManager::GetDataInt(Chart::Chart_AbilityPage, shown.type, "StatType"));
    // The chart has a column per level, and the text describes the one to be gained: an ability at
    // level 2 reads Value_3.
    const float value = ChartManager::GetDataFloat(Chart::Chart_AbilityPage, shown.type,
                                                   Format("Value_{0}", shown.level + 1));
    tExplain->SetText(StatDisplay::GetStatExplain(stat, value));
    tPoint->SetText(Format("{0}", AbilityHelper::GetPrice(shown.id)));
    const int need = AbilityHelper::GetNeedGold(shown.id);
    tGold->SetText(Format("{0}", need));
    // This check only picks the colour of the price; whether the button shows is asked of the
    // ability below.
    const bool held = CostData::info().IsCost(RewardType::Gold, need);
    tGold->SetColor(held ? kAffordable : MainUiHelper::ColorDeActivated);
    oBtnLearn->SetActive(shown.IsAbleToLearn() && !shown.IsOpen());
}

void Popup_AbilityInfo::OnClick_Learn() {
    // Every button closes the popup before it acts, this one too.
    if (onClickLearn && learnOwner_) {
        // A copy is run because the callback may lead to SetUi, which would replace onClickLearn
        // while it is still executing.
        const std::function<void()> learn = onClickLearn;
        learn();
    }
    HideUI();
}

void Popup_AbilityInfo::ShowUI() {
    UIPopUp::ShowUI();
    // Removing first keeps one registration when ShowUI runs again on an open popup.
    EventManager::Remove_Event<UEventType::ButtonClicked>(this);
    EventManager::Add_Event<UEventType::ButtonClicked>(this, &Popup_AbilityInfo::ButtonClicked);
}

void Popup_AbilityInfo::HideUI() {
    UIPopUp::HideUI();
    EventManager::Remove_Event<UEventType::ButtonClicked>(this);
}

}  // namespace game
