/*
 * Runs the mission tab of an event. OnCreate builds one row for each quest the chart lists, and
 * UpdateUi refills the rows from the quest record, sorts them and puts the advertisement row on
 * top. Claims go to the API with the listener from Claimed, which leads back to UpdateUi at the
 * server's time. The advertisement row takes a longer way, as its claim is sent only after the
 * video was watched.
 */
#include "game/progression/events/event_mission.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "game/catalogue/quest_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/lobby_pages/shop/ui_shop_ad.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

REGISTER_COMPONENT(UiEventMissionElement);

void UiEventMissionElement::Load(const Element& element) {
    UiMissionElement::Load(element);
    uiShopAd = node()->FindInChildren<UiShopAd>();
    // The second reward is optional in the template. Without it the handle stays empty and SetUi
    // skips it.
    if (Node* second = node()->TryFind("uiReward2")) {
        uiReward2 = second->Get<UiRewardElement>();
    }
}

void UiEventMissionElement::SetUi(QuestData::Quest& quest, QuestData::QuestElement questElement) {
    UiMissionElement::SetUi(quest, questElement);
    if (uiReward2) {
        uiReward2->SetReward(quest.GetReward(questElement.t, 1));
    }
}

void UiEventMissionElement::SetAD(QuestData::Quest& quest, QuestData::QuestElement questElement, DateTime now,
                                  std::function<void()> action) {
    const QuestSort sort = quest.GetSort();
    // Any sort other than bingo and roulette gets the board timer, so another event with such a
    // row needs its own case here.
    const TimerType timer = sort == QuestSort::BingoMission      ? TimerType::BingoMission
                            : sort == QuestSort::RouletteMission ? TimerType::RouletteMission
                                                                 : TimerType::BoardMission;
    uiShopAd->UpdateAD(timer, now, 1);
    uiShopAd->SetCallBack(this, std::move(action));
    SetUi(quest, questElement);
}

REGISTER_COMPONENT(EventTap_Mission);

void EventTap_Mission::Load(const Element& element) {
    // The template's numbers must equal the enums' own values, since they are converted directly.
    sort = QuestSort{element.Int("questSort")};
    adRow = QuestType{element.Int("adRow")};
    adType = AdType{element.Int("adType")};
    timer = TimerType{element.Int("timer")};
    uiElement_AD = node()->Find<UiEventMissionElement>("uiElement_AD");
    uiElement = node()->Find<UiEventMissionElement>("uiElement");
    // The template's own row is the first cell, so the list is not empty when OnCreate passes it
    // to ShowCell.
    listElements.emplace_back(uiElement);
    oBtnGetAll = node()->Find("oBtnGetAll");
    Expose("OnClick_GetAllReward", [this] { API::GetQuestAllReward(sort, Claimed()); });
}

void EventTap_Mission::OnCreate() {
    // The pointer is dereferenced at once, so a quest list for this sort must already exist.
    QuestData::Quest& quest = *QuestData::info().GetQuest(sort);
    const std::vector<QuestType> rows = QuestHelper::GetChartQuests(sort);
    for (size_t i = 0; i < rows.size(); ++i) {
        UiEventMissionElement* row = ShowCell(listElements, i);
        row->SetUi(quest, quest.GetElement(rows[i]));
        row->SetCallBack(
            this,
            [this](UiMissionElement* claimed) {
                // The quest type is read from the tapped row, not from the loop index, so it stays
                // right after sorting.
                API::GetQuestElementReward(sort, claimed->questType, Claimed());
            },
            &UiMissionElement::CloseAllAndGo);
    }
}

void EventTap_Mission::Show(bool shown, DateTime now) {
    node()->SetActive(shown);
    if (shown) {
        UpdateUi(now);
    }
}

void EventTap_Mission::UpdateUi(DateTime now) {
    QuestData::Quest& quest = *QuestData::info().GetQuest(sort);
    // Comes before any row is drawn, so the rows show the quest as it is after the time check.
    quest.CheckTimer(now);
    uiElement_AD->SetAD(quest, quest.GetElement(adRow), now, [this] { OnClick_GetAD(); });
    for (const Handle<UiEventMissionElement>& row : listElements) {
        // Each row looks itself up by its quest type, because its position may have changed in an
        // earlier sort.
        row->SetUi(quest, quest.GetElement(row->questType));
    }
    SortClaimRows(listElements, ClaimWalk::FromLast);
    // Done after the sort, which could otherwise leave another row above this one.
    uiElement_AD->node()->SetAsFirstSibling();
    oBtnGetAll->SetActive(quest.IsQuestGetAble());
}

void EventTap_Mission::OnClick_GetAD() {
    Page_Shop::ShowRewarded(adType, this, [this](bool watched) {
        if (!watched) {
            return;
        }
        // The time is taken when the video ends, not when the button was tapped.
        API::QuestAD(sort, adRow, timer, ServerManager::GetServerTime(), Claimed());
    });
}

ApiListener EventTap_Mission::Claimed() {
    return ShopPopups::WaitForRewards(this, [this] { UpdateUi(ServerManager::GetServerTime()); });
}

}  // namespace game
