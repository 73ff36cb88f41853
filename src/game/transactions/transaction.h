#pragma once

#include "game/foundation/chart.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

// What the transactions share. Only this folder uses it.
namespace game::transaction {

using Rewards = API::Rewards;

inline constexpr StorageRoute kBackendOnly{.loadFromServer = true, .saveToServer = true};

// Loads the record, applies `rule`, saves, and tells `callBack` what the rule filled in. The rule runs later,
// on a freshly loaded record, so it captures by value.
void Run(API::Listener callBack, std::function<void(ApiCallBack&)> rule, StorageRoute route = {});
// For a rule that grants nothing.
void Change(API::Listener callBack, std::function<void()> rule);
// For a rule that returns what it granted.
void Grant(API::Listener callBack, std::function<Rewards()> rule, StorageRoute route = {});

// Counts into the quests' current periods, without ending any.
void Report(const MissionCounts& missions);
// Pays the price and returns true, or changes nothing when it is not held.
bool TryPay(RewardType currency, std::int64_t price);
// Changes the tickets, or the sweep charges, from what has refilled by now, and keeps the part already
// waited.
void AddTickets(std::int64_t count, DateTime serverTime);
void AddSweepCharges(int count, DateTime serverTime);
void CountAds(int count, bool isNoAds);

inline Reward Line(RewardType type, std::int64_t count) {
    return Reward::GetReward(type, count);
}
inline void Append(Rewards& lines, const Rewards& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}
Reward ChartReward(Chart chart, int row, std::string_view column = "Reward");

// The entry that a rule cannot do without; the transaction fails when it is absent.
template <class Entry>
Entry& Require(Entry* entry, std::string_view what) {
    if (!entry) {
        Fail("The record has no such {}", what);
    }
    return *entry;
}

}  // namespace game::transaction
