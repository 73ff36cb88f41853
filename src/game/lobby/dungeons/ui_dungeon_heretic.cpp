/*
 * Drives a card for a dungeon played stage by stage, from choosing the stage to starting or
 * sweeping it. SetUi loads the map and the player's progress, and SetStage then keeps the choice
 * within reach and redraws what depends on it. Starting is left to the callback from the tab,
 * while sweeping and claiming a first clear reward call API directly. Stages count from 0 in the
 * code and from 1 on the screen.
 */
#include "game/lobby/dungeons/ui_dungeon_heretic.h"

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/player/cost_data.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {

REGISTER_COMPONENT(UiDungeon_Heretic);

using UiDungeon_Goblin = UiDungeon_Heretic;
// The goblin dungeon uses the same class under a second component name; GetMaxStage tells the two
// apart by map type.
REGISTER_COMPONENT(UiDungeon_Goblin);

int UiDungeon_Heretic::GetMaxStage(MapType type) {
    return type == MapType::Goblin_4 ? 10 : 20;
}

void UiDungeon_Heretic::Load(const Element& element) {
    DungeonCard::Load(element);
    _inputField = node()->Find<InputField>("stageInput");
    tReward = node()->Find<Label>("tReward");
    oBtnSotang = node()->Find("sweep");
    oBtn_Prev = node()->Find("prev");
    oBtn_Next = node()->Find("next");
    oAutoCheck = node()->Find<Toggle>("auto");
    Expose("OnClick_GameStart", &UiDungeon_Heretic::OnClick_GameStart);
    Expose("OnClick_Sotang", &UiDungeon_Heretic::OnClick_Sotang);
    Expose("OnClick_Prev", &UiDungeon_Heretic::OnClick_Prev);
    Expose("OnClick_Next", &UiDungeon_Heretic::OnClick_Next);
    Expose("OnEndEdit", &UiDungeon_Heretic::OnEndEdit);
    Expose("OnClick_Auto", &UiDungeon_Heretic::OnClick_Auto);
}

void UiDungeon_Heretic::SetUi(MapType type, CardAction start) {
    t = type;
    onClickStart = std::move(start);
    // ShowMap stores parserID, and ReachedStage gives max. SetStage, UpdateLock and
    // CheckFirstClear read them, so these two lines must come first.
    ShowMap(MapHelper::GetMapIds(t).at(0));
    max = ReachedStage(t);
    SetStage(max);
    UpdateLock();
    oAutoCheck->SetOnWithoutNotify(LocalSaving::GetOption().GetAuto(t));
    // Not the chosen stage: that stops at the last one, whose own reward would never be paid.
    CheckFirstClear(t, parserID, std::min(max, GetMaxStage(t)));
}

void UiDungeon_Heretic::SetStage(int s) {
    const int total = GetMaxStage(t);
    // With 20 stages all won, max is 20 and highest is 19, shown as stage 20 of 20. With max at 7,
    // stages 0 to 7 can be chosen, the last of them not yet won.
    const int highest = std::min(max, total - 1);
    stage = std::clamp(s, 0, highest);
    _inputField->placeholder()->SetText(Lan::Format("Str_StageOfTotal", stage + 1, total));

    const Reward firstClear =
        Reward::GetReward(ChartManager::GetData(Chart::Chart_MapBalance, stage, Format("Reward_{0}", t)));
    tReward->SetText(
        Lan::Format("Str_FirstClearReward", firstClear.count, InlineIcon(firstClear.rewardType)));

    oBtn_Prev->SetActive(stage > 0);
    oBtn_Next->SetActive(stage < highest);
    oAutoCheck->node()->SetActive(stage < max);
    oBtnSotang->SetActive(IsSweepable());
}

// Only a won stage at the top of what was played, or just below it.
bool UiDungeon_Heretic::IsSweepable() const {
    const QuestData::Map* progress = QuestData::info().GetMap(t);
    const QuestData::Map::Stage* played = progress ? progress->GetStage(parserID, stage) : nullptr;
    // If the highest stage played is 7, stage 6 passes and stage 5 does not. Stage 7 itself passes
    // once it has a win.
    return played && played->w > 0 && progress->GetMaxStageData()->s <= stage + 1;
}

void UiDungeon_Heretic::CheckFirstClear(MapType type, int id, int clearedStages) {
    // SetUi runs at each refresh, so without isChecking a second request could go out while the
    // first is still unanswered.
    if (clearedStages <= 0 || isChecking) {
        return;
    }
    // A positive count means that there is progress for this type, so GetMap needs no null check.
    // The count is turned back into an index: 20 cleared stages ask about stage 19.
    const QuestData::Map::Stage* cleared = QuestData::info().GetMap(type)->GetStage(id, clearedStages - 1);
    if (!cleared || !cleared->l_r.empty()) {
        return;
    }
    const auto answered = [=, this](const ApiCallBack& result) {
        PopUpManager::Network(false);
        // The flag is cleared before the retry is offered, because CheckFirstClear returns at once
        // while it is set.
        isChecking = false;
        if (result.success) {
            ShopPopups::ShowRewardPopup(result.listRewards);
        } else {
            ShopPopups::NetworkError(this, [=, this] { CheckFirstClear(type, id, clearedStages); });
        }
    };
    PopUpManager::Network(true);
    isChecking = true;
    API::GetFirstClearReward(id, clearedStages - 1, {this, answered});
}

void UiDungeon_Heretic::OnClick_GameStart() {
    if (!IsLocked()) {
        onClickStart(*this);
    }
}

void UiDungeon_Heretic::OnClick_Sotang() {
    const DateTime now = ServerManager::GetServerTime();
    // A sweep here needs tickets as well as a sweep charge, and lacking either one leads to the
    // same message.
    if (CostData::info().GetSotang(now) <= 0 || CostData::info().GetTicket(now) < MapHelper::SOTANG) {
        ShopPopups::NoCost();
        return;
    }
    API::Sotang(parserID, stage, now, ShopPopups::WaitForRewards(this));
}

void UiDungeon_Heretic::OnEndEdit() {
    const std::optional<int> number = ParseInt(_inputField->text());
    if (!number) {
        return;
    }
    _inputField->SetText("");
    // Zero and negative numbers are ignored. One that is too high is cut by SetStage: 50 typed on
    // a card that reaches stage 8 selects stage 8.
    if (*number > 0) {
        SetStage(*number - 1);
    }
}

void UiDungeon_Heretic::OnClick_Auto() {
    LocalSaving::GetOption().SetAuto(t, oAutoCheck->IsOn());
}

}  // namespace game
