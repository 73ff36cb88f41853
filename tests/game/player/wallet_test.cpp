/*
 * Checks the player's balances, timers and daily shop against chosen moments instead of a running
 * clock. Each test sets a balance or starts a timer at one time, then asks for the result at
 * another, so refills and period ends can be checked to the second. The small skin and daily shop
 * charts from SetUp stand behind the expected numbers, and changing a row there changes them.
 */
#include "support/record_test.h"

namespace game {
namespace {

class Wallet : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // The charts are replaced after the base set-up, so these rows are the ones the tests
        // read.
        ChartManager::UseText(Chart::Chart_Skin, "ID,Stat\n1,1\n2,2\n6,6\n7,6\n9,9\n11,11\n");
        ChartManager::UseText(
            Chart::Chart_DailyShop,
            "ID,Limit,Per,Reward,RewardID,Grade,Reward_value,CostType,Price\n"
            "1,99,1,1,0,0,5/6,2,0\n2,99,1,2,0,0,5/6,2,0\n3,1,1,80,,4,2/3,2,300\n4,50,9,3,0,0,1/2,2,1\n");
    }

    static CostData& cost() { return record().cost; }
    // Sets the balance to the count instead of adding to it.
    static void Hold(RewardType type, int count) { cost().SetReward(Reward::GetReward(type, count)); }
};

TEST_F(Wallet, TicketsRefillUpToTheCapWhileTheGameIsClosed) {
    Hold(RewardType::Ticket, 5);
    EXPECT_EQ(cost().GetTicket(wednesday.AddDays(1)), 5) << "the clock starts with the first ticket spent";
    cost().DoTimer(TimerType::Ticket, wednesday);
    Reload(wednesday.AddMinutes(70));
    // One ticket comes back each 15 minutes, so 70 minutes give four: 5 + 4 = 9. The adjusted time
    // below is the moment of the fourth, and the 10 minutes left over still count towards the
    // fifth.
    EXPECT_EQ(cost().GetTicket(wednesday.AddMinutes(70)), 9);
    EXPECT_EQ(cost().GetAdjustedTime(wednesday.AddMinutes(70), TimerType::Ticket, 15),
              wednesday.AddMinutes(60));
    // Twenty hours would give 80 tickets, but refilling stops at 40.
    EXPECT_EQ(cost().GetTicket(wednesday.AddHours(20)), 40);
    // A clock set back to before the timer started gives 0, not a negative count.
    EXPECT_EQ(cost().GetTicket(wednesday.AddHours(-20)), 0);

    record().hero.AddSkin(1);
    EXPECT_EQ(cost().GetTicket(wednesday.AddHours(20)), 45);
    // A time that cannot be read counts as long past, so the refill reaches the cap, which the
    // skin has raised to 45.
    cost().GetTimer(TimerType::Ticket)->l = "damaged";
    EXPECT_EQ(cost().GetTicket(wednesday), 45);
    // The cap limits only the refill: a balance already above it is kept.
    Hold(RewardType::Ticket, 55);
    EXPECT_EQ(cost().GetTicket(wednesday), 55);
}

TEST_F(Wallet, ASkinSpeedsUpSweeps) {
    cost().DoTimer(TimerType::Sotang, wednesday);
    // Five and a half hours are too short for another one without the skin and long enough with
    // it.
    EXPECT_EQ(cost().GetSotang(wednesday.AddMinutes(330)), 3);
    record().hero.AddSkin(11);
    EXPECT_EQ(cost().GetSotang(wednesday.AddMinutes(330)), 4);
}

TEST_F(Wallet, IgnoresAnAbsurdDiaGrant) {
    cost().AddReward(Reward::GetReward(RewardType::Dia, 1'000'000));
    cost().AddReward(Reward::GetReward(RewardType::Dia, 1'000'001));
    cost().UseCost(RewardType::Dia, 500);
    // The two checks fix the balance at exactly 999,500: the first grant less the 500 spent, with
    // nothing from the grant that was one over the limit.
    EXPECT_TRUE(cost().IsCost(RewardType::Dia, 999'500));
    EXPECT_FALSE(cost().IsCost(RewardType::Dia, 999'501));
}

TEST_F(Wallet, CountersStartAgainWhenTheirPeriodEnds) {
    ChartManager::UseText(Chart::Chart_Shop, "ID,Date\n1,1\n7,7\n30,30\n");
    // Each row pairs a timer and a shop product with the moment their period ends: the next
    // midnight, the last second of Sunday, and the first of the next month.
    const std::tuple<TimerType, ShopID, DateTime> periods[] = {
        {TimerType::AD_Dia, ShopID{1}, {2025, 3, 13}},
        {TimerType::InviteFriend, ShopID{7}, {2025, 3, 16, 23, 59, 59}},
        {TimerType::Goblin_Monthly, ShopID{30}, {2025, 4, 1}}};
    for (const auto& [timer, product, end] : periods) {
        // Both moments lie in one period, the second just before its end, so the counts reach 2. A
        // use at the end itself starts again at 1.
        for (const DateTime now : {wednesday, end.AddSeconds(-1)}) {
            cost().DoTimer(timer, now);
            cost().AddShopTimer(product, now);
        }
        EXPECT_EQ(cost().GetTimerCount(timer, end.AddSeconds(-1)), 2);
        EXPECT_EQ(cost().l_period.back().c, 2);
        cost().DoTimer(timer, end);
        cost().AddShopTimer(product, end);
        EXPECT_EQ(cost().GetTimer(timer)->c, 1);
        EXPECT_EQ(cost().l_period.back().c, 1);
    }
}

TEST_F(Wallet, DoubleExpLastsThreeDays) {
    EXPECT_FALSE(cost().IsExp2x(wednesday));
    cost().DoTimer(TimerType::Exp2x, wednesday);
    EXPECT_TRUE(cost().IsExp2x(wednesday.AddSeconds(1)));
    // The end is exclusive: exactly three days later the bonus is already gone.
    EXPECT_FALSE(cost().IsExp2x(wednesday.AddDays(3)));
}

TEST_F(Wallet, TheDailyShopRefreshesAtTenPastMidnightWhateverTheRerolls) {
    // This refers to the live shop, so the checks below see each reset and purchase.
    const CostData::DailyShop& shop = cost().dailyShop;
    EXPECT_TRUE(cost().IsDailyShopTicker());
    cost().ResetDailyShop(wednesday, false, 1);
    ASSERT_EQ(shop.l_p.size(), 9u);
    // The first slot holds a free product even though the free rows ask for level 99 and the shop
    // is filled for level 1.
    EXPECT_TRUE(shop.l_p[0].IsFree());
    EXPECT_EQ(shop.l_p[0].c, 5);
    for (size_t slot = 1; slot < shop.l_p.size(); ++slot) {
        EXPECT_EQ(shop.l_p[slot].p_id, 3) << "the other rows need a higher level";
    }
    cost().BuyDailyShop(0);
    EXPECT_FALSE(cost().IsDailyShopTicker());
    // The nine slots are numbered 0 to 8, so 9 is one past the last.
    EXPECT_ANY_THROW(cost().BuyDailyShop(9));

    const DateTime refresh(2025, 3, 13, 0, 10);
    // A reroll at 00:05 is counted but does not put off the refresh due at 00:10, which then sets
    // the count back to 0.
    cost().ResetDailyShop(refresh.AddMinutes(-5), true, 1);
    EXPECT_EQ(shop.r_c, 1);
    EXPECT_EQ(shop.GetRerollMax(), 2);
    EXPECT_FALSE(shop.CheckReset(refresh.AddSeconds(-1)));
    EXPECT_TRUE(shop.CheckReset(refresh));
    cost().ResetDailyShop(refresh, false, 1);
    EXPECT_EQ(shop.r_c, 0);
}

TEST_F(Wallet, SkinsImproveTheDailyShop) {
    // Skin 7 is added twice and 404 has no row in the chart; the results below must hold in spite
    // of both.
    for (const int skin : {2, 6, 7, 7, 9, 404}) {
        record().hero.AddSkin(skin);
    }
    cost().ResetDailyShop(wednesday, false, 1);
    EXPECT_EQ(cost().dailyShop.GetRerollMax(), 3);
    ASSERT_EQ(cost().dailyShop.l_p.size(), 10u);
    const CostData::DailyShop::Product& offer = cost().dailyShop.l_p.back();
    // The chart's price for this row is 300.
    EXPECT_EQ(offer.GetPrice(), 360);
    const RelicsData::Relics relic = offer.GetReward().relics();
    // The relic handed over must match the ids stored in the offer, so that the player gets the
    // one that was on show. The 4 is the grade from the chart row.
    EXPECT_EQ(std::tuple(ToInt(relic.t), ToInt(relic.r), relic.p, ToInt(relic.g)),
              std::tuple(offer.id, offer.id2, offer.id3, 4));
}

}  // namespace
}  // namespace game
