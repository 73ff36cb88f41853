/*
 * Draws an attendance calendar from the saved attendance and the server's time, and sends the
 * claim. Rewards are filled in once, in OnCreate, while UpdateUi redraws all that changes with
 * time. Both the timer that UpdateUi sets and a finished claim lead back to UpdateUi, which keeps
 * the marks, the countdown and the red dot in step.
 */
#include "game/lobby/attendance/ui_attend_tap.h"

#include "engine/scene/element.h"
#include "engine/ui/label.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"
#include "game/transactions/attendance_gifts.h"

namespace game {

REGISTER_COMPONENT(UiDailyRewardElement);

void UiDailyRewardElement::Load(const Element& element) {
    tDay = node()->Find<Label>("tDay");
    uiReward = node()->Find<UiRewardElement>("uiReward");
    oDue = node()->Find("oDue");
}

void UiDailyRewardElement::SetUi(const Reward& reward, int day) {
    // Days count from 0 in the code and from 1 on screen.
    tDay->SetText(Lan::Format("Str_AttendDay", day + 1));
    uiReward->SetReward(reward);
}

void UiDailyRewardElement::SetUi(bool complete) {
    uiReward->ShowEf(complete);
}

void UiDailyRewardElement::SetDue(bool due) {
    oDue->SetActive(due);
}

REGISTER_COMPONENT(UiAttendTap);

void UiAttendTap::Load(const Element& element) {
    // The same number picks the gifts, the saved record, the red dot's ticker and the calendar to
    // claim from.
    sort = element.Int("sort");
    tLeftTime = node()->Find<Label>("tLeftTime");
    uiTimeFlow = node()->Get<UiTimeFlow>();
    oAlreadyGet = node()->Find("oAlreadyGet");
    Expose("OnClick_Attend", &UiAttendTap::OnClick_Attend);
}

void UiAttendTap::OnCreate() {
    const std::vector<Reward> rewards = GetAttendanceGifts(sort);
    for (UiDailyRewardElement* day : node()->AllInChildren<UiDailyRewardElement>()) {
        // The list's size before the append is the index of this day, so children must stand in
        // the order of the gifts. More day elements than rewards makes `at` throw.
        day->SetUi(rewards.at(listElements.size()), static_cast<int>(listElements.size()));
        listElements.emplace_back(day);
    }
}

void UiAttendTap::UpdateUi(DateTime serverTime) {
    const QuestData::Attendance& calendar = QuestData::info().GetAttendance(sort);
    const int attended = calendar.GetDay(serverTime);
    const TimeSpan left = calendar.GetLeftTime(serverTime);
    // Time left to wait means that today's reward has been claimed.
    const bool takenToday = left > TimeSpan::Zero();
    // With 3 days attended, days 0 to 2 are marked. Day 3 is due, unless today's claim is taken,
    // and then no day is.
    for (int day = 0; day < std::ssize(listElements); ++day) {
        listElements[day]->SetUi(day < attended);
        listElements[day]->SetDue(day == attended && !takenToday);
    }
    oAlreadyGet->SetActive(takenToday);
    // The book's red dots follow it here too: a new day makes it claimable without any save to refresh them.
    RedDots::SetTicker(TickerType{ToInt(TickerType::Attend_0) + sort}, calendar.IsAbleToGet(serverTime));

    const auto show = [this](TimeSpan remaining) { tLeftTime->SetText(UiTexts::GetLeftDate2(remaining)); };
    // Asks for the time anew, because `serverTime` is already old when the timer calls this.
    const auto refresh = [this] { UpdateUi(ServerManager::GetServerTime()); };
    if (takenToday) {
        show(left);
    }
    uiTimeFlow->SetTimer(this, left, show, refresh, refresh);
}

void UiAttendTap::OnClick_Attend() {
    // The transaction pays whether a claim is due or not: this is the only guard.
    if (oAlreadyGet->IsActiveSelf()) {
        return;
    }
    // One moment serves both the claim and the redraw after it, so the calendar is drawn for the
    // time that was claimed.
    const DateTime now = ServerManager::GetServerTime();
    API::Attend(sort, now, ShopPopups::WaitForRewards(this, [this, now] { UpdateUi(now); }));
}

}  // namespace game
