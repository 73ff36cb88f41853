// Store packages, the daily shop, rewards for ads, and use counters.

#include "game/catalogue/hero_helper.h"
#include "game/player/house_data.h"
#include "game/player/quest_rules.h"
#include "game/player/reward_tables.h"
#include "game/player/shop_rules.h"
#include "game/player/unlocks.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

namespace {

struct PassTrack {
    PassKind kind;
    // An entry that names only a kind unlocks the Battle track. Of the products below only
    // SeasonPass_2 names another one.
    PassSort sort = PassSort::Battle;
};

// The paid track that a product unlocks, if it is a pass.
std::optional<PassTrack> TrackOf(ShopID shopID) {
    static const std::map<ShopID, PassTrack> tracks{
        {ShopID::SeasonPass_1, {PassKind::Season}},
        {ShopID::SeasonPass_2, {PassKind::Season, PassSort::Dark}},
        {ShopID::Pass_NormalStage, {PassKind::NormalStage}},
        {ShopID::Pass_AccountLv, {PassKind::Level}},
        {ShopID::Pass_Event, {PassKind::Event}},
        {ShopID::Pass_Medusa, {PassKind::Medusa}},
        {ShopID::Pass_Penguin, {PassKind::Penguin}},
    };
    if (const auto found = tracks.find(shopID); found != tracks.end()) {
        return found->second;
    }
    // A hero's pass, and the product that sells it, are both numbered after the hero.
    constexpr int kHeroPassProducts = 84000;
    // Product 84012, for example, belongs to hero 12.
    const int hero = ToInt(shopID) - kHeroPassProducts;
    // The difference is just a number until it is found in HPass. Products that are no pass,
    // including those below 84000 with a negative result, end as nullopt, and InApp goes on to its
    // other cases.
    const bool isHeroPass = std::ranges::find(HeroHelper::HPass, UnitType{hero}) != HeroHelper::HPass.end();
    return isHeroPass ? std::optional(PassTrack{PassKind{hero}}) : std::nullopt;
}

}  // namespace

void API::InApp(ShopID shopID, Listener callBack) {
    const auto rule = [=] {
        const ChartRow& product = ChartManager::GetRow(Chart::Chart_Shop, shopID);
        const Reward guildPoints = Line(RewardType::GuildPoint, product.Int("Vip"));
        // The purchase is counted before the goods are worked out, because Shop_Dia_InApp reads
        // the count and expects this purchase to be in it.
        CostData::info().AddShop(shopID, 1);
        // The points go straight into the wallet here, whether or not the guild is open to the
        // player yet.
        CostData::info().AddReward(guildPoints);
        Rewards lines;
        // The range test needs the six diamond packs to stay next to each other in ShopID, with no
        // other product between them.
        if (shopID >= ShopID::Shop_Dia_1 && shopID <= ShopID::Shop_Dia_6) {
            // These lines are already in the wallet, since Shop_Dia_InApp adds them itself, so
            // they must not go through GetRewards as the packages below do.
            lines = Shop_Dia_InApp(shopID);
        } else if (const std::optional<PassTrack> track = TrackOf(shopID)) {
            // A pass gives no lines of its own: its rewards are claimed later, row by row. The
            // inventory products below likewise only raise a capacity.
            QuestData::info().GetPass(track->kind).BuyPass(track->sort);
        } else if (shopID == ShopID::PetInventory) {
            PetData::info().s += product.Int("Etc");
        } else if (shopID == ShopID::ConsumableInventory) {
            HouseData::info().l_s.at(ToInt(HouseSort::Consumable)) += product.Int("Etc");
        } else {
            lines = GetRewards(QuestRules::GetPackageRewards(shopID));
        }
        Report({{MissionType::_82, 1}});
        // Only products with a positive Date start a timer.
        if (product.Int("Date") > 0) {
            CostData::info().AddShopTimer(shopID, ServerManager::GetServerTime());
        }
        // The line only shows the points, which were added above. Until the guild opens they are
        // collected without being shown.
        if (Unlocks::IsLvOpen(TutoType::Guild)) {
            lines.push_back(guildPoints);
        }
        return lines;
    };
    // Unlike the other rules here, a store purchase asks for a save to the server.
    Grant(callBack, rule, {.saveToServer = true});
}

// The first purchase of each diamond pack pays twice.
Rewards API::Shop_Dia_InApp(ShopID shopID) {
    // A copy, so that doubling the count leaves the reward table as it is.
    Reward diamonds = RewardTables::GetPackageRewards(shopID).at(0);
    // InApp has already counted this purchase: the first arrives with a count of 1 and is doubled,
    // the second with 2 and is not.
    if (CostData::info().GetShopBuyCount(shopID) < 2) {
        diamonds.count *= 2;
    }
    CostData::info().AddReward(diamonds);
    return {diamonds};
}

void API::FirstBuyPackage(DateTime serverTime, Listener callBack) {
    Grant(callBack, [=] {
        CostData& wallet = CostData::info();
        // The counter of gifts taken so far picks the next one: 0 gives the first, 1 the second.
        // It must be read before DoEtc raises it.
        Rewards gift = GetRewards(
            {RewardTables::GetPackageRewards(ShopID::FirstBuy).at(wallet.GetEtc(EtcType::FirstPurchase))});
        wallet.DoEtc(EtcType::FirstPurchase, 1);
        wallet.DoTimer(TimerType::FirstBuy, serverTime);
        return gift;
    });
}

void API::BuyDailyShop(int idx, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        // A copy, because BuyDailyShop works on the shop's own entry while the reward and price
        // type are still needed afterwards.
        const CostData::DailyShop::Product product = CostData::info().dailyShop.l_p.at(idx);
        const int price = product.GetPrice();
        if (!TryPay(product.GetPriceType(), price)) {
            return {};
        }
        CostData::info().BuyDailyShop(idx);
        Rewards goods = GetRewards({product.GetReward()});
        // Counts of 0 are reported too. A free product adds 1 to _81; one costing 30 diamonds adds
        // 30 to _23; one paid in another currency adds nothing to either.
        Report({{MissionType::_22, 1},
                {MissionType::_81, price == 0 ? 1 : 0},
                {MissionType::_23, product.GetPriceType() == RewardType::Dia ? price : 0}});
        return goods;
    });
}

void API::ResetDailyShop(DateTime serverTime, bool isAds, int heroLv, Listener callBack) {
    Change(callBack, [=] {
        const CostData::DailyShop& shop = CostData::info().dailyShop;
        // The limit holds only for rerolls by ad; other resets pass whatever the count is.
        if (isAds && shop.r_c >= shop.GetRerollMax()) {
            return;
        }
        CostData::info().ResetDailyShop(serverTime, isAds, heroLv);
        Report({{MissionType::_25, isAds ? 1 : 0}, {MissionType::_81, isAds ? 1 : 0}});
    });
}

void API::ShopAD(ShopID shopID, TimerType timerType, DateTime serverTime, bool isNoAds, Listener callBack) {
    Grant(callBack, [=] {
        const int used = CostData::info().GetTimerCount(timerType, serverTime);
        // Without ads one call takes all claims that remain: with 5 allowed and 2 used it takes 3.
        // Otherwise a call is worth one claim. If nothing remains, the loop is skipped and no
        // lines are granted.
        const int claims = isNoAds ? ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "AD") - used : 1;
        Rewards lines;
        for (int claim = 0; claim < claims; ++claim) {
            Append(lines, RewardTables::GetPackageRewards(shopID));
            // Timer and ad count move once per claim, not per call, so the next call finds the
            // right number used.
            CostData::info().DoTimer(timerType, serverTime);
            CountAds(1, isNoAds);
        }
        return GetRewards(lines);
    });
}

void API::QuestAD(QuestSort sort, QuestType type, TimerType timerType, DateTime serverTime,
                  Listener callBack) {
    Grant(callBack, [=] {
        Rewards lines =
            GetRewards(Require(QuestData::info().GetQuest(sort), "quest list").GetQuestRewards(type));
        CostData::info().DoTimer(timerType, serverTime);
        // Whether ads are off is read from the wallet here, while ShopAD is told by its caller.
        CountAds(1, CostData::info().IsNoAds());
        return lines;
    });
}

void API::BuyTicket(ShopID shopID, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        const int price = ShopRules::GetPrice(shopID);
        const Reward tickets = RewardTables::GetPackageRewards(shopID).at(0);
        if (!TryPay(RewardType::Dia, price)) {
            return {};
        }
        // The first count is the number of tickets, not of purchases: a pack of 5 for 100 diamonds
        // reports 5 and 100.
        Report({{MissionType::_24, static_cast<int>(tickets.count)}, {MissionType::_23, price}});
        return GetRewards({tickets});
    });
}

void API::DoEtc(EtcType etcType, int count, const Rewards& listRewards, Listener callBack) {
    Grant(callBack, [=] {
        // The rewards are whatever the caller passes; with an empty list the call only moves the
        // counter.
        CostData::info().DoEtc(etcType, count);
        return GetRewards(listRewards);
    });
}

void API::GetRewardsWithTimer(ShopID shopID, TimerType t, const MissionCounts& missionTypes,
                              DateTime serverTime, Listener callBack) {
    Grant(callBack, [=] {
        CostData::info().DoTimer(t, serverTime);
        Rewards lines = GetRewards(RewardTables::GetPackageRewards(shopID));
        // The missions go directly to QuestData with the caller's server time, not through Report.
        QuestData::info().AchieveMission(missionTypes, serverTime);
        return lines;
    });
}

void API::DoTimer(TimerType t, DateTime serverTime, Listener callBack) {
    // Nothing is handed out, so this runs as a Change, which needs no reward lines.
    Change(callBack, [=] { CostData::info().DoTimer(t, serverTime); });
}

void API::ResetTimer(TimerType t, Listener callBack) {
    Change(callBack, [=] { CostData::info().ResetTimer(t); });
}

}  // namespace game
