/*
 * Holds each kind of amount as a list of small entries keyed by an enum value, which the methods
 * look up or add on demand. No clock runs here: whatever depends on time takes it as an argument
 * and compares it with l, the text time of an entry's last use. Use counters drop to zero when
 * they are asked after their period has ended. Ticket and sweep balances work the other way round:
 * the refill since the timer's l is worked out at each call and added to the stored amount,
 * without being stored. Such a balance and its timer therefore belong together, and changing one
 * alone alters what GetTicket or GetSotang reports.
 */
#include "game/player/cost_data.h"
#include "game/player/reward.h"

#include "game/catalogue/shop_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/player/fields.h"
#include "game/player/shop_rules.h"
#include "game/player/stored_dates.h"

namespace game {

namespace {

constexpr std::int64_t kLargestDiaGrant = 1'000'000;
constexpr int kStartingSweeps = 3;
constexpr TimeSpan kExp2xDuration = TimeSpan::FromDays(3);

// Rounds toward zero: 25 minutes at 10 a period give 2, and the remaining 5 do not show in the
// result. The period must not be 0.
int WholePeriods(DateTime from, DateTime to, int minutes) {
    return static_cast<int>((to - from).TotalMinutes() / minutes);
}

}  // namespace

// Clears the count but leaves l alone, so an ended period is found ended again on each call until
// DoTimer stamps a new use.
void CostData::Timer::CheckDay(DateTime now) {
    if (GetLeftTimeToNextDay(now) <= TimeSpan::Zero()) {
        c = 0;
    }
}

int CostData::Timer::GetCount(DateTime now) {
    CheckDay(now);
    return c;
}

TimeSpan CostData::Timer::GetLeftTimeToNextDay(DateTime now) const {
    // Periods follow the calendar around the last use and are no fixed span after it: a daily
    // timer used late in the evening starts afresh the next day, not 24 hours later.
    switch (t) {
    case TimerType::Goblin_Weekly:
    case TimerType::InviteFriend:
        return EndOfWeek(l) - now;
    case TimerType::Goblin_Monthly:
        return EndOfMonth(l) - now;
    default:
        return EndOfDay(l) - now;
    }
}

// Does not stamp l; AddShopTimer does that afterwards.
void CostData::ShopTimer::Buy(DateTime now) {
    c = CheckDay(now) + 1;
}

int CostData::ShopTimer::CheckDay(DateTime now) {
    if (GetLeftTime(now) <= TimeSpan::Zero()) {
        c = 0;
    }
    return c;
}

TimeSpan CostData::ShopTimer::GetLeftTime(DateTime now) const {
    // A chart value other than 7 or 30 falls to the default and counts as a daily limit.
    switch (Date{ChartManager::GetDataInt(Chart::Chart_Shop, t, "Date")}) {
    case Date::Week:
        return EndOfWeek(l) - now;
    case Date::Month:
        return EndOfMonth(l) - now;
    default:
        return EndOfDay(l) - now;
    }
}

void CostData::Check() {
    // Only a missing entry is filled, so a balance that was spent down to 0 stays 0. Tickets start
    // at twice the cap, which GetRefilled returns unchanged until they fall below it.
    if (!FindEntry(l_reward, &Cost::t, RewardType::Ticket)) {
        l_reward.push_back({RewardType::Ticket, std::int64_t{2} * ShopRules::TICKET_FULL()});
    }
    if (!FindEntry(l_reward, &Cost::t, RewardType::Sotang)) {
        l_reward.push_back({RewardType::Sotang, kStartingSweeps});
    }
}

std::int64_t CostData::GetReward(RewardType t) const {
    return CountOf(l_reward, &Cost::t, t);
}

// Tests the stored amount, so for tickets and sweep charges the refill built up since the last
// stamp does not count here.
bool CostData::IsCost(RewardType t, std::int64_t cost) const {
    return GetReward(t) >= cost;
}

// Nothing stops the balance from going below zero, so the test has to come before this call.
void CostData::UseCost(RewardType t, std::int64_t cost) {
    AddReward(Reward::GetReward(t, -cost));
}

void CostData::AddReward(const Reward& reward) {
    // Exactly 1,000,000 still passes, while 1,000,001 is dropped whole and not cut to the limit.
    // SetReward has no such limit.
    if (reward.rewardType == RewardType::Dia && reward.count > kLargestDiaGrant) {
        return;
    }
    FindOrAddEntry(l_reward, &Cost::t, reward.rewardType).c += reward.count;
}

void CostData::SetReward(const Reward& reward) {
    FindOrAddEntry(l_reward, &Cost::t, reward.rewardType).c = reward.count;
}

int CostData::GetShopBuyCount(ShopID t) const {
    return CountOf(l_Shop, &Shop::t, t);
}

void CostData::AddShop(ShopID t, int count) {
    FindOrAddEntry(l_Shop, &Shop::t, t).c += count;
}

bool CostData::IsPackage(ShopID t) const {
    return GetShopBuyCount(t) > 0;
}

bool CostData::IsNoAds() const {
    return IsPackage(ShopID::NoAds) || IsPackage(ShopID::NoAds2) || IsPackage(ShopID::NoAds3);
}

void CostData::AddShopTimer(ShopID shopID, DateTime serverTime) {
    const std::string now = MainUiHelper::DateTimeToString(serverTime);
    if (ShopTimer* timer = FindEntry(l_period, &ShopTimer::t, shopID)) {
        // Must come before the new stamp: Buy judges the period by the old l, and with l already
        // at now last week's purchases would carry on into this one.
        timer->Buy(serverTime);
        timer->l = now;
    } else {
        l_period.push_back({shopID, now, 1});
    }
}

int CostData::GetEtc(EtcType t) const {
    return CountOf(l_Etc, &Etc::t, t);
}

void CostData::DoEtc(EtcType t, int count) {
    FindOrAddEntry(l_Etc, &Etc::t, t).c += count;
}

CostData::Timer* CostData::GetTimer(TimerType t) {
    return FindEntry(l_timer, &Timer::t, t);
}

const CostData::Timer* CostData::GetTimer(TimerType t) const {
    return FindEntry(l_timer, &Timer::t, t);
}

int CostData::GetTimerCount(TimerType t, DateTime serverTime) {
    Timer* timer = GetTimer(t);
    return timer ? timer->GetCount(serverTime) : 0;
}

void CostData::DoTimer(TimerType t, DateTime serverTime, int count) {
    const std::string now = MainUiHelper::DateTimeToString(serverTime);
    if (Timer* timer = GetTimer(t)) {
        // The old l decides whether the count restarts, so it is read before the next line
        // overwrites it.
        timer->c = timer->GetCount(serverTime) + 1;
        timer->l = now;
    } else {
        l_timer.push_back({t, now, count});
    }
}

// Keeps l, which for some timers is also a refill clock or a start time.
void CostData::ResetTimer(TimerType t) {
    if (Timer* timer = GetTimer(t)) {
        timer->c = 0;
    }
}

int CostData::GetTicket(DateTime serverTime) const {
    return GetRefilled(RewardType::Ticket, TimerType::Ticket, ShopRules::TICKET_FULL(),
                       ShopHelper::TICKET_Min, serverTime);
}

int CostData::GetSotang(DateTime serverTime) const {
    return GetRefilled(RewardType::Sotang, TimerType::Sotang, ShopHelper::SOTANG_FULL,
                       ShopRules::SOTANG_Min(), serverTime);
}

int CostData::GetRefilled(RewardType balance, TimerType clock, int cap, int minutes, DateTime now) const {
    const int stored = static_cast<int>(GetReward(balance));
    const Timer* timer = GetTimer(clock);
    // A balance at or above the cap gets no refill and is not cut down either: 50 with a cap of 30
    // stays 50.
    if (stored >= cap || !timer) {
        return stored;
    }
    // With a cap of 30, 28 stored and 10 minutes a period, 45 minutes give 28 + 4 = 32, cut to 30.
    // The lower bound matters when the stamp lies after now and the periods come out negative.
    return std::clamp(stored + WholePeriods(MainUiHelper::StringToDateTime(timer->l), now, minutes), 0, cap);
}

DateTime CostData::GetAdjustedTime(DateTime serverTime, TimerType t, int minutes) const {
    const Timer* timer = GetTimer(t);
    if (!timer) {
        return serverTime;
    }
    const DateTime last = MainUiHelper::StringToDateTime(timer->l);
    // With 10 minutes a period, a stamp of 12:00 and a time of 12:25, the result is 12:20, which
    // leaves 5 minutes counted toward the next unit.
    return last.AddMinutes(static_cast<double>(WholePeriods(last, serverTime, minutes)) * minutes);
}

bool CostData::IsExp2x(DateTime serverTime) const {
    const TimeSpan left = GetExp2xLeftTime(serverTime);
    return left > TimeSpan::Zero() && left < kExp2xDuration;
}

// Counts from the last stamp alone, so a new stamp restarts the three days and does not add to
// them. Without a timer the result is far below zero, which IsExp2x takes as not running.
TimeSpan CostData::GetExp2xLeftTime(DateTime serverTime) const {
    const Timer* bought = GetTimer(TimerType::Exp2x);
    return bought ? MainUiHelper::StringToDateTime(bought->l) + kExp2xDuration - serverTime
                  : TimeSpan::MinValue();
}

void CostData::ResetDailyShop(DateTime serverTime, bool isAds, int accountLv) {
    dailyShop.ResetShop(serverTime, isAds, accountLv);
}

// Only marks the offer as bought; payment and reward are not handled here. An index outside the
// list throws.
void CostData::BuyDailyShop(int idx) {
    dailyShop.l_p.at(idx).b = 1;
}

bool CostData::IsDailyShopTicker() const {
    // The first slot holds the free gift, so this is true until it is taken. The test for an empty
    // list must precede front().
    return dailyShop.i == 0 || dailyShop.l_p.empty() || dailyShop.l_p.front().b == 0;
}

void CostData::Describe(Fields& f) {
    f("l_reward", l_reward);
    f("l_Shop", l_Shop);
    f("l_timer", l_timer);
    f("l_period", l_period);
    f("l_Etc", l_Etc);
    f("dailyShop", dailyShop);
}

void CostData::Cost::Describe(Fields& f) {
    f("t", t);
    f("c", c);
}

void CostData::Shop::Describe(Fields& f) {
    f("t", t);
    f("c", c);
}

void CostData::Etc::Describe(Fields& f) {
    f("t", t);
    f("c", c);
}

void CostData::Timer::Describe(Fields& f) {
    f("t", t);
    f("l", l);
    f("c", c);
}

void CostData::ShopTimer::Describe(Fields& f) {
    f("t", t);
    f("l", l);
    f("c", c);
}

}  // namespace game
