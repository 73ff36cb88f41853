#pragma once

#include "game/player/game_data.h"
#include "game/player/shop_offer.h"

namespace game {

// The wallet: balances, purchase counts, use counters and the daily shop. It knows no prices and refuses
// nothing; transactions test a balance before they spend it.
class CostData : public GameData {
public:
    struct Cost {
        RewardType t{};
        std::int64_t c = 0;
        void Describe(Fields& f);
    };

    struct Shop {
        ShopID t{};
        int c = 0;  // times bought
        void Describe(Fields& f);
    };

    struct Etc {
        EtcType t{};
        int c = 0;
        void Describe(Fields& f);
    };

    // Counts uses within a day, week or month. It is reset when next asked, never by a clock.
    struct Timer {
        TimerType t{};
        std::string l;  // last use
        int c = 0;      // uses in that period

        void CheckDay(DateTime now);
        int GetCount(DateTime now);
        // Time until the period of the last use ends.
        TimeSpan GetLeftTimeToNextDay(DateTime now) const;
        void Describe(Fields& f);
    };

    // Counts purchases of a limited product within the period that Chart_Shop "Date" gives it.
    struct ShopTimer {
        enum class Date { Day = 1, Week = 7, Month = 30 };

        ShopID t{};
        std::string l;  // last purchase
        int c = 0;      // purchases in that period

        void Buy(DateTime now);
        // Returns the purchases of the current period.
        int CheckDay(DateTime now);
        TimeSpan GetLeftTime(DateTime now) const;
        void Describe(Fields& f);
    };

    // Offers that can be bought once each, refreshed shortly after midnight or by watching an ad.
    struct DailyShop {
        struct Product : ShopOffer {
            Product() = default;
            Product(int pID, int accountLv);

            Reward GetReward() const;
            RewardType GetPriceType() const;
            // For the whole count, less the skins' discount.
            int GetPrice() const;
            bool IsFree() const;
            void Describe(Fields& f);

            int b = 0;  // 1 once bought
        };

        // Products per refresh, before skins.
        static constexpr int P_MAX = 9;

        int MAX = 2;               // ad rerolls per day, before skins
        int i = 0;                 // refreshes so far
        std::vector<Product> l_p;  // on offer
        std::string l;             // last free refresh
        int r_c = 0;               // ad rerolls since then

        int GetRerollMax() const;
        // Time until the next free refresh.
        TimeSpan GetLeftTime(DateTime serverTime) const;
        bool CheckReset(DateTime serverTime) const;
        void ResetShop(DateTime serverTime, bool isAds, int accountLv);
        void Describe(Fields& f);
    };

    static CostData& info();
    void Check() override;
    void Describe(Fields& f);

    // The stored amount. For tickets and sweep charges ask GetTicket and GetSotang, which add the refill.
    std::int64_t GetReward(RewardType t) const;
    bool IsCost(RewardType t, std::int64_t cost) const;
    void UseCost(RewardType t, std::int64_t cost);
    // Ignores a grant of more than a million Dia.
    void AddReward(const Reward& reward);
    void SetReward(const Reward& reward);

    int GetShopBuyCount(ShopID t) const;
    void AddShop(ShopID t, int count);
    bool IsPackage(ShopID t) const;
    bool IsNoAds() const;
    void AddShopTimer(ShopID shopID, DateTime serverTime);

    int GetEtc(EtcType t) const;
    void DoEtc(EtcType t, int count);

    // Null before the first use.
    Timer* GetTimer(TimerType t);
    const Timer* GetTimer(TimerType t) const;
    // Uses in the current period.
    int GetTimerCount(TimerType t, DateTime serverTime);
    // Records one use; `count` only sets where a new timer starts.
    void DoTimer(TimerType t, DateTime serverTime, int count = 1);
    void ResetTimer(TimerType t);

    int GetTicket(DateTime serverTime) const;
    int GetSotang(DateTime serverTime) const;
    // The refill clock moved on by whole periods only, so that spending keeps the part already waited.
    DateTime GetAdjustedTime(DateTime serverTime, TimerType t, int minutes) const;
    bool IsExp2x(DateTime serverTime) const;
    TimeSpan GetExp2xLeftTime(DateTime serverTime) const;

    void ResetDailyShop(DateTime serverTime, bool isAds, int accountLv);
    void BuyDailyShop(int idx);
    bool IsDailyShopTicker() const;

    std::vector<Cost> l_reward;
    std::vector<Shop> l_Shop;
    std::vector<Timer> l_timer;
    std::vector<ShopTimer> l_period;
    std::vector<Etc> l_Etc;
    DailyShop dailyShop;

private:
    int GetRefilled(RewardType balance, TimerType clock, int cap, int minutes, DateTime now) const;
};

}  // namespace game
