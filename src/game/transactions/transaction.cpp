/*
 * Runs a rule on the player's record and tells the caller how it ended. Run passes the rule to the
 * server manager's StorageChange, and Change and Grant adapt simpler rules to it. A Pending,
 * shared by the rule and the ending, carries the rewards along with what is needed to put the
 * device's own records back after a failure. TryPay, Report, CountAds and the refill helpers act
 * on the wallet and the quests at once, so they belong inside a rule.
 */
#include "game/transactions/transaction.h"

#include "game/catalogue/shop_helper.h"
#include "game/foundation/analytics_manager.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/reports.h"
#include "game/player/shop_rules.h"

namespace game {

void API::LogException(const std::exception& e) {
    Guarded("reporting a failed transaction", [&] {
        AnalyticsManager::ErrorEvents(ErrorAPI{"API", "LogException", e.what()}.ToJson());
    });
    engine::LogException("transaction", e);
}

namespace transaction {
namespace {

// Selling a pet also frees its lock and its slots, which are kept on the device, apart from the record. This
// remembers what a rule did to one such local record, to take it back when the transaction fails.
template <class Record, Record& (*Current)()>
class LocalUndo {
public:
    void RuleBegins() { before_ = Current(); }

    // Without a snapshot, Undo does nothing.
    void RuleEnded() {
        // What the player changes while an untouched record waits for the answer must stay.
        if (before_ && Record::ToJson(*before_) == Record::ToJson(Current())) {
            before_.reset();
        }
    }

    // Puts the record back whole and saves it. If the transaction failed before its rule ran,
    // there is no snapshot and nothing happens.
    void Undo() {
        if (before_) {
            Current() = *before_;
            Current().Save();
        }
    }

private:
    std::optional<Record> before_;
};

// Lives in a shared_ptr, because the rule and the ending both use it after Run may have returned.
struct Pending {
    ApiCallBack result;
    std::string account;
    LocalUndo<Inventory, LocalSaving::GetInventory> loadouts;
    LocalUndo<BrandNew, LocalSaving::GetBrandNew> marks;

    void Apply(const std::function<void(ApiCallBack&)>& rule) {
        // Notes whose local records the rule is about to touch, for the test in Undo.
        account = ServerManager::UserUniqueID();
        loadouts.RuleBegins();
        marks.RuleBegins();
        // A rule that throws skips both RuleEnded calls, so the snapshots stay and Undo can take
        // back a half-done rule.
        rule(result);
        loadouts.RuleEnded();
        marks.RuleEnded();
    }

    void Undo() {
        // Rewards listed by a failed rule must not reach the caller.
        result = {};
        // After a switch to another account, the current local records are not those that the rule
        // changed.
        if (account == ServerManager::UserUniqueID()) {
            loadouts.Undo();
            marks.Undo();
        }
    }
};

template <class Step>
void Reported(Step step) {
    // Each step of the ending is caught on its own, so an Undo that throws still lets the caller
    // hear the outcome.
    try {
        step();
    } catch (const std::exception& error) {
        API::LogException(error);
    }
}

// `amount` is the new total, not an addition. Callers work it out from the old clock before this
// moves it: 12 tickets by now and a count of 3 give 15.
void Refill(RewardType balance, std::int64_t amount, TimerType clock, int minutes, DateTime serverTime) {
    CostData& wallet = CostData::info();
    wallet.SetReward(Line(balance, amount));
    wallet.DoTimer(clock, wallet.GetAdjustedTime(serverTime, clock, minutes));
}

}  // namespace

void Run(API::Listener callBack, std::function<void(ApiCallBack&)> rule, StorageRoute route) {
    const auto pending = std::make_shared<Pending>();
    const auto ended = [pending, callBack](const CallBack_Change& change) {
        if (change.error) {
            Reported([&] { std::rethrow_exception(change.error); });
        }
        if (!change.success) {
            Reported([&] { pending->Undo(); });
        }
        // Set after Undo, which resets the whole result.
        pending->result.success = change.success;
        Reported([&] { callBack(pending->result); });
    };
    ServerManager& server = ServerManager::instance();
    server.StorageChange([pending, rule = std::move(rule)] { pending->Apply(rule); }, &server, ended, route);
}

void Change(API::Listener callBack, std::function<void()> rule) {
    Run(callBack, [rule = std::move(rule)](ApiCallBack&) { rule(); });
}

void Grant(API::Listener callBack, std::function<Rewards()> rule, StorageRoute route) {
    Run(
        callBack, [rule = std::move(rule)](ApiCallBack& result) { result.listRewards = rule(); }, route);
}

void Report(const MissionCounts& missions) {
    QuestData::info().AchieveMission(missions, DateTime::MinValue());
}

bool TryPay(RewardType currency, std::int64_t price) {
    const bool held = CostData::info().IsCost(currency, price);
    if (held) {
        CostData::info().UseCost(currency, price);
    }
    return held;
}

void AddTickets(std::int64_t count, DateTime serverTime) {
    Refill(RewardType::Ticket, CostData::info().GetTicket(serverTime) + count, TimerType::Ticket,
           ShopHelper::TICKET_Min, serverTime);
}

void AddSweepCharges(int count, DateTime serverTime) {
    Refill(RewardType::Sotang, CostData::info().GetSotang(serverTime) + count, TimerType::Sotang,
           ShopRules::SOTANG_Min(), serverTime);
}

// The mission counts the ads in both cases; only the wallet's counter differs.
void CountAds(int count, bool isNoAds) {
    CostData::info().DoEtc(isNoAds ? EtcType::Ads_Block : EtcType::Ads_Real, count);
    Report({{MissionType::_81, count}});
}

Reward ChartReward(Chart chart, int row, std::string_view column) {
    return Reward::GetReward(ChartManager::GetData(chart, row, column));
}

}  // namespace transaction
}  // namespace game
