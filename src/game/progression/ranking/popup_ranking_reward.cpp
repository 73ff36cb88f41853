/*
 * Shows what the placings of ranked play pay, and lets the player claim last season's reward. Both
 * popups fill UiRankingRewardElement rows from Chart_ContentsReward, where Etc1 names the kind of
 * ranked play and Min and Max bound a bracket. Popup_RankingReward lists the brackets of one kind
 * and redraws itself through its timer. Popup_RankingRewardLobby picks the single bracket of a
 * placing and stores the claim in onClicked, so SetUi has to come before the button does anything.
 */
#include "game/progression/ranking/popup_ranking_reward.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/chart_rows.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/ranking_helper.h"
#include "game/display/map_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/catalogue.h"
#include "game/player/reward_tables.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// GetMapID gives -1 for a kind that no map carries, and the name is then a dash.
std::string MapName(RankType rankType) {
    const int map = RankingHelper::GetMapID(rankType);
    return map < 0 ? "-" : MapDisplay::GetName(map);
}

// A placing of 0 or below, such as the -1 that stands for no record, reads as nothing instead of
// as a number.
std::string Placing(std::string_view key, int rank) {
    return rank <= 0 ? Lan::Get("Str_Nothing") : Lan::Format(key, rank);
}

// The first bracket of the kind that holds the placing, or -1.
int BracketOf(RankType rankType, int rank) {
    // Both bounds belong to the bracket: with rows 1 to 1 and 2 to 10, placing 10 falls in the
    // second. If brackets overlap, the earlier row wins.
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_ContentsReward)) {
        if (row.Int("Etc1") == ToInt(rankType) && row.Int("Min") <= rank && rank <= row.Int("Max")) {
            return row.id();
        }
    }
    return -1;
}

}  // namespace

REGISTER_COMPONENT(UiRankingRewardElement);

void UiRankingRewardElement::Load(const Element& element) {
    Component::Load(element);
    tRankRange = node()->Find<Label>("tRankRange");
    // The template decides how many rewards a row can show, since cells are collected here and not
    // created later.
    for (UiRewardElement* cell : node()->AllInChildren<UiRewardElement>()) {
        listElements.emplace_back(cell);
    }
}

void UiRankingRewardElement::Hide() {
    HideCells(listElements);
}

void UiRankingRewardElement::SetUi(int rewardID) {
    // A row is filled again on each redraw, so cells left from a longer list of rewards must go
    // first.
    Hide();
    const std::vector<Reward> rewards = RewardTables::GetRewards(rewardID, Chart::Chart_ContentsReward);
    // Stops at the shorter of the two lists: with five rewards and four cells, the first four are
    // shown.
    for (size_t i = 0; i < rewards.size() && i < listElements.size(); ++i) {
        listElements[i]->SetReward(rewards[i]);
        listElements[i]->node()->SetActive(true);
    }
    const int min = ChartManager::GetDataInt(Chart::Chart_ContentsReward, rewardID, "Min");
    const int max = ChartManager::GetDataInt(Chart::Chart_ContentsReward, rewardID, "Max");
    // Min 2 and Max 10 read "2~10", while a bracket that starts at 1 reads "1".
    tRankRange->SetText(min == 1 ? std::string("1") : Format("{0}~{1}", min, max));
}

REGISTER_COMPONENT(Popup_RankingReward);

void Popup_RankingReward::Load(const Element& element) {
    UIPopUp::Load(element);
    tMapName = node()->Find<Label>("tMapName");
    tMyRank = node()->Find<Label>("tMyRank");
    tLeftTime = node()->Find<Label>("tLeftTime");
    tExplain = node()->Find<Label>("tExplain");
    uiTimeFlow = node()->Find<UiTimeFlow>("timeFlow");
    for (UiRankingRewardElement* row : node()->Find("list")->AllInChildren<UiRankingRewardElement>()) {
        listElements.emplace_back(row);
    }
}

// The arguments are kept because UpdateUi also runs from the timer, which has none to pass.
void Popup_RankingReward::SetUi(RankType type, RankTier tier, int rank) {
    rankType = type;
    rankTier = tier;
    myRank = rank;
    UpdateUi();
}

void Popup_RankingReward::UpdateUi() {
    tMapName->SetText(MapName(rankType));
    tMyRank->SetText(Placing("Str_MyRank", myRank));

    const DateTime now = ServerManager::GetServerTime();
    // The daily board closes at the turn of the day and the others on Sunday night, both reckoned
    // from the server's clock, not the device's.
    const DateTime end =
        rankType == RankType::Daily ? MainUiHelper::GetNextDay(now) : MainUiHelper::GetSundayNight(now);
    tLeftTime->SetText(UiTexts::GetLeftDate(end - now));
    // Runs the whole update again, which reads the server time anew, finds the next end and starts
    // the next countdown.
    const auto again = [this] { UpdateUi(); };
    uiTimeFlow->SetTimer(
        this, end - now, [this](TimeSpan left) { tLeftTime->SetText(UiTexts::GetLeftDate(left)); }, again,
        again);

    // Rows are reused between updates, so all are hidden before those needed are shown from index
    // 0 on.
    HideCells(listElements);
    size_t shown = 0;
    for (const int id : RowsWhere(Chart::Chart_ContentsReward, "Etc1", ToInt(rankType))) {
        ShowCell(listElements, shown++)->SetUi(id);
    }
    tExplain->SetKey(rankType == RankType::Daily ? "Str_DailyRankingRewardEx" : "Str_RankingRewardEx");
}

REGISTER_COMPONENT(Popup_RankingRewardLobby);

void Popup_RankingRewardLobby::Load(const Element& element) {
    SeasonRewardScreen::Load(element);
    tMapName = node()->Find<Label>("tMapName");
    tRank = node()->Find<Label>("tRank");
    icon = node()->Find<Image>("mapPicture");
    listElements = node()->Find<UiRankingRewardElement>("bracket");
    Expose("OnClick_Get", &Popup_RankingRewardLobby::OnClick_Get);
}

void Popup_RankingRewardLobby::SetUi(RankType rankType, RankTier rankTier, int myRank, int rotation) {
    const int map = RankingHelper::GetMapID(rankType);
    tMapName->SetText(MapName(rankType));
    tRank->SetText(Placing("Str_PreviousRank", myRank));
    if (map >= 0) {
        const std::string picture = ChartManager::GetData(Chart::Chart_MapManager, map, "Image");
        // Without a map or a picture name the icon keeps the sprite it has.
        if (!picture.empty()) {
            icon->SetSprite(picture);
        }
    }
    // A placing outside all brackets gives -1, which is no row of the chart, so the reward cells
    // are hidden instead of filled.
    const int bracket = BracketOf(rankType, myRank);
    bracket < 0 ? listElements->Hide() : listElements->SetUi(bracket);
    // The board, placing and rotation are captured by value, so the claim asks for exactly what is
    // on show. A later SetUi replaces the whole step.
    onClicked = [this, rankType, rankTier, myRank, rotation] {
        PopUpManager::Network(true);
        API::GetRankReward(
            rankType, rankTier, myRank, rotation,
            {this, [this](const ApiCallBack& result) {
                 // Undoes Network(true) before the result is looked at, so that success and
                 // failure both end the waiting state.
                 PopUpManager::Network(false);
                 if (!result.success) {
                     ShopPopups::NetworkError();
                     return;
                 }
                 // The popup closes once the reward popup calls back. After an error it stays open
                 // with onClicked still set, so the player can press again.
                 ShopPopups::ShowRewardPopup(result.listRewards)->AddCallBack(this, [this] { HideUI(); });
             }});
    };
}

void Popup_RankingRewardLobby::OnClick_Get() {
    if (onClicked) {
        onClicked();
    }
}

}  // namespace game
