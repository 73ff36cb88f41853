/*
 * Fills and runs the card of a dungeon with a long ladder of stages and a daily number of entries.
 * SetUi takes the two actions, reads the reached stage and the entries used, and then chooses a
 * stage, from which SetStage derives the arrows, the sweep button and the reward text. UpdateUi
 * repeats this with the stored values, also when the countdown to the next day runs out. The
 * clicks hand the card itself to the actions, which can ask it for the type and the stage.
 */
#include "game/lobby/dungeons/ui_dungeon_reward.h"

#include "engine/ui/label.h"
#include "game/catalogue/map_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/cost_data.h"
#include "game/player/map_rules.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"

namespace game {

namespace {

// The length of the ladder is only told to those who have climbed this far.
constexpr int kTotalShownFrom = 100;

}  // namespace

REGISTER_COMPONENT(UiDungeon_Reward);

int UiDungeon_Reward::GetMaxStage(MapType type) {
    // These are counts, while stages run from 0, so the highest stage is 149 or 299.
    return type == MapType::Exp_1 ? 150 : 300;
}

void UiDungeon_Reward::Load(const Element& element) {
    DungeonCard::Load(element);
    tStage = node()->Find<Label>("tStage");
    tEntrance = node()->Find<Label>("tEntrance");
    tReward = node()->Find<Label>("tReward");
    uiTimeFlow = node()->Get<UiTimeFlow>();
    oEnter = node()->Find("start");
    _onOffAds = oEnter->Get<OnOff>();
    oBtnSotang = node()->Find("sweep");
    oPrev = node()->Find("prev");
    oNext = node()->Find("next");
    Expose("OnClick_GameStart", &UiDungeon_Reward::OnClick_GameStart);
    Expose("OnClick_Sotang", &UiDungeon_Reward::OnClick_Sotang);
    Expose("OnClick_Prev", &UiDungeon_Reward::OnClick_Prev);
    Expose("OnClick_Next", &UiDungeon_Reward::OnClick_Next);
}

void UiDungeon_Reward::SetUi(DateTime now, MapType type, CardAction start, CardAction sweep) {
    mapType = type;
    // The actions come in by value, so UpdateUi can pass the stored ones without this move
    // emptying them first.
    onClickStart = std::move(start);
    onClickSotang = std::move(sweep);
    ShowMap(MapHelper::GetMapIds(type).at(0));
    max = ReachedStage(type);
    // Has to come before SetStage, which reads _isAbleToStart for the sweep button.
    ShowEntries(now);
    UpdateLock();
    // Stage 0 counts as not chosen yet and jumps to the reached one. With 30 reached, 0 becomes
    // 30, while 12 stays 12.
    SetStage(stage == 0 ? max : std::min(stage, max));
}

void UiDungeon_Reward::UpdateUi() {
    SetUi(ServerManager::GetServerTime(), mapType, onClickStart, onClickSotang);
}

void UiDungeon_Reward::ShowEntries(DateTime now) {
    const int limit = MapRules::GetDungeonLimit(parserID);
    CostData::Timer* entries = CostData::info().GetTimer(MapHelper::GetTimerType(mapType));
    const int used = entries ? entries->GetCount(now) : 0;
    // With a limit of 2, no entry used gives a plain start, one used gives a start for an ad, and
    // two used close the card. The first entry is open whatever the limit.
    _isAbleToStart = used == 0 || used < limit;
    _isAds = used == 1;
    oEnter->SetActive(_isAbleToStart);
    _onOffAds->Set(!_isAds);

    if (_isAbleToStart) {
        // Stops a countdown left from when the entries were used up, as it writes to the same
        // label.
        uiTimeFlow->Dispose();
        tEntrance->SetText(Format("{0} / {1}", limit - used, limit));
        return;
    }
    const auto show = [this](TimeSpan left) { tEntrance->SetText(UiTexts::GetLeftDate(left)); };
    const auto refresh = [this] { UpdateUi(); };
    // The timer cannot be null here: without one, used is 0 and the branch above has returned.
    const TimeSpan untilTomorrow = entries->GetLeftTimeToNextDay(now);
    show(untilTomorrow);
    uiTimeFlow->SetTimer(this, untilTomorrow, show, refresh, refresh);
}

void UiDungeon_Reward::SetStage(int s) {
    const int total = GetMaxStage(mapType);
    // Only the upper end is held here. At the lower end, the button for the previous stage is
    // hidden at stage 0.
    stage = std::min(s, total - 1);
    const bool isLast = stage == total - 1;
    // Stage 99 is shown as plain number 100, and stage 100 as 101 together with the total.
    tStage->SetText(stage < kTotalShownFrom ? Lan::Format("Str_StageNumber", stage + 1)
                                            : Lan::Format("Str_StageOfTotal", stage + 1, total));
    oPrev->SetActive(stage > 0);
    oNext->SetActive(stage < max && !isLast);
    oBtnSotang->SetActive(_isAbleToStart && (max == stage + 1 || isLast));
    tReward->SetText(DescribeSweep());
}

std::string UiDungeon_Reward::DescribeSweep() const {
    // With 30 reached, stage 30 gets the explanation of sweeping, stage 29 the amount a sweep
    // pays, and those below no text.
    if (stage == max) {
        return Lan::Get("Str_Reward_Dungeon_Sotang_Explain");
    }
    if (max != stage + 1) {
        return {};
    }
    // The chosen stage's own record, which is what the sweep pays.
    const QuestData::Map::Stage* cleared = QuestData::info().GetMap(mapType)->GetStage(parserID, stage);
    const int amount = cleared ? RoundToInt(cleared->GetSotangReward()) : 0;
    // A stage won without gathering anything pays nothing by its record, and only its rolls for relics are
    // left to a sweep.
    if (amount <= 0) {
        return Lan::Get("Str_Reward_Dungeon_Sotang_RelicsOnly");
    }
    const RewardType currency{ChartManager::GetDataInt(Chart::Chart_MapManager, parserID, "SotangReward")};
    return Lan::Format("Str_Reward_Dungeon_Sotang", InlineIcon(currency), amount);
}

void UiDungeon_Reward::OnClick_GameStart() {
    // _isAbleToStart dates from the last ShowEntries; the entries are not counted again at the
    // click.
    if (!IsLocked() && _isAbleToStart) {
        onClickStart(*this);
    }
}

void UiDungeon_Reward::OnClick_Sotang() {
    if (!IsLocked() && _isAbleToStart) {
        // A copy, because a sweep that is saved at once sets the card up again.
        const CardAction sweep = onClickSotang;
        sweep(*this);
    }
}

}  // namespace game
