/*
 * Fills one quest row from a quest and its progress, and passes taps on to whoever registered
 * through SetCallBack. SetUi stores the quest's type and works out its state; the tap handlers
 * then rely on those stored values, so SetUi has to run before a tap means anything.
 */
#include "game/lobby/game_page/ui_mission_element.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby/shell/page_manager.h"

namespace game {
namespace {

void ShowIfPresent(const Handle<Node>& part, bool shown) {
    if (part) {
        part->SetActive(shown);
    }
}

}  // namespace

REGISTER_COMPONENT(UiMissionElement);

void UiMissionElement::Load(const Element& element) {
    tExplain = node()->Find<Label>("tExplain");
    tExp = node()->Find<Label>("tExp");
    gauge = node()->TryFind<Image>("gauge");
    uiReward = node()->FindInChildren<UiRewardElement>();
    oComplete = node()->TryFind("oComplete");
    oBtnGet = node()->TryFind("oBtnGet");
    oBtnMove = node()->TryFind("oBtnMove");
    Expose("OnClick_GetReward", &UiMissionElement::OnClick_GetReward);
    Expose("OnClick_Move", &UiMissionElement::OnClick_Move);
}

void UiMissionElement::SetUi(QuestData::Quest& quest, QuestData::QuestElement questElement) {
    questSort = quest.GetSort();
    questType = questElement.t;
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Quest, questType);
    const int target = quest.GetTargetValue(questType);

    // The inner Format builds the text key and the outer one fills in the goal: mission 7 with
    // target 20 reads "Quest_Ex_7" and inserts 20.
    tExplain->SetText(Lan::Format(Format("Quest_Ex_{0}", row.Int("Mission")), target));
    // Play past the goal still reads as the goal reached.
    const int shown = std::min(questElement.c, target);
    tExp->SetText(UiTexts::SimplifyNumber(shown) + "/" + UiTexts::SimplifyNumber(target));
    if (gauge) {
        // The casts avoid integer division: 3 of 4 fills 0.75, not 0. A target of 0 shows a full
        // gauge instead of dividing by zero.
        gauge->SetFill(target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.0F);
    }

    isComplete_ = quest.IsComplete(questType);
    // At most one of the three parts shows: complete, claimable, or still to do. With target 5, a
    // count of 5 or more is claimable until the quest is complete.
    isGetAble_ = !isComplete_ && questElement.c >= target;
    ShowIfPresent(oComplete, isComplete_);
    ShowIfPresent(oBtnGet, isGetAble_);
    // A negative Move_Page means there is nowhere to go, so the move button stays hidden.
    ShowIfPresent(oBtnMove, !isComplete_ && !isGetAble_ && row.Int("Move_Page") >= 0);
    uiReward->SetReward(quest.GetReward(questType, 0));
}

void UiMissionElement::SetCallBack(const Tracked* owner, OnClaim claim, OnMove move) {
    onClicked.Set(owner, std::move(claim));
    onMove.Set(owner, std::move(move));
}

void UiMissionElement::CloseAllAndGo(PageType page, int sort) {
    PopUpManager::HideAll();
    PageManager::GoTo(page, sort);
}

void UiMissionElement::OnClick_GetReward() {
    // A tap on a row that is not claimable is dropped here, so lists hear only of claimable ones.
    if (isGetAble_) {
        onClicked(this);
    }
}

void UiMissionElement::OnClick_Move() {
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Quest, questType);
    onMove(PageType{row.Int("Move_Page")}, row.Int("Move_Sort"));
}

}  // namespace game
