/*
 * Checks ability prices at the edges of their bands: season prices go by points learned or by
 * level, while a node's price is found through two sheets given as text, ids and levels, matched
 * cell by cell.
 */
#include "game/catalogue/ability_helper.h"

#include <gtest/gtest.h>

#include "game/foundation/chart.h"

namespace game {
namespace {

TEST(AbilityPrices, SeasonPricesFollowTheirBandsAndThenStay) {
    // The gold table's last index is 380, so 1000 points still cost 32000.
    for (const auto& [learned, gold] : {std::pair{0, 1000},
                                        {100, 3000},
                                        {101, 3050},
                                        {141, 5100},
                                        {161, 7050},
                                        {221, 10100},
                                        {321, 20200},
                                        {380, 32000},
                                        {1000, 32000}}) {
        EXPECT_EQ(AbilityHelper::GetSeasonNeedGold(learned), gold) << learned;
    }
    for (const auto& [lv, nuggets] :
         {std::pair{9, 1}, {10, 2}, {50, 5}, {51, 6}, {81, 8}, {82, 9}, {92, 10}, {500, 10}}) {
        EXPECT_EQ(AbilityHelper::GetSeasonNeedNugget(lv), nuggets) << lv;
    }
    // Only the upper end is clamped; a negative count throws.
    EXPECT_ANY_THROW(AbilityHelper::GetSeasonNeedGold(-1));
    // One price for each point up to the last band, and for each level up to ten nuggets.
    EXPECT_EQ(AbilityHelper::Price_Gold().size(), 381u);
    EXPECT_EQ(AbilityHelper::Price_Nugget().size(), 93u);
    // A caller's copy is its own.
    std::vector<int> prices = AbilityHelper::Price_Gold();
    prices[0] = 0;
    EXPECT_EQ(AbilityHelper::GetSeasonNeedGold(0), 1000);
}

TEST(AbilityPrices, ANodeCostsWhatItsFirstCellSays) {
    // Id 2 stands in two cells of the second row, over levels 6 and 1; the first, 6, sets both its
    // prices.
    ChartManager::UseText(Chart::Chart_AbilityID, "1\n2,3,2");
    ChartManager::UseText(Chart::Chart_AbilityLevel, "0\n6,7,1");
    EXPECT_EQ(AbilityHelper::GetNeedGold(2), 250000);
    EXPECT_EQ(AbilityHelper::GetPrice(2), 4);
    // No cell holds 99, yet its gold is 120 and nothing is thrown.
    EXPECT_EQ(AbilityHelper::GetNeedGold(99), 120);
    // Id 3 does have a cell, at level 7, but asking its price throws.
    EXPECT_ANY_THROW(AbilityHelper::GetPrice(3));
}

}  // namespace
}  // namespace game
