/*
 * Checks the chances that the boxes display, first in the arithmetic of box_odds and then on the
 * popups of the shop page. The arithmetic needs no game and uses plain TEST; the popup tests run
 * on ShopTest and work out their expected values from the same Chart_BoxPer cells that hold the
 * weights. One test replaces that chart with its own text before it opens the shop.
 */
#include "driver/targets.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/tower_helper.h"
#include "game/collection/shop/box_odds.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

using Odds = ShopTest;

// For CandidateWeights, the candidate starting at grade 0 gets 50 + 30 + 15 + 5 = 100, the one at
// grade 2 gets 15 + 5 = 20, and grade 4 lies past the four weights and gives -1.
TEST(BoxOdds, ATowerCellCountsItsExtraWeightOnlyInTheTotal) {
    // The three weights add up to 100, and the two H parts raise the total by 20 and 5 to 125. Ten
    // towers sharing the weight of 60 thus get 6 each, which is 4.8 percent of 125.
    const box_odds::TowerCell cell = box_odds::TowerCell::Parse("60/30/10H20H5");
    EXPECT_FLOAT_EQ(cell.Total(), 125);
    EXPECT_FLOAT_EQ(cell.tower[0] / 10 * 100 / cell.Total(), 4.8f);
    EXPECT_FLOAT_EQ(box_odds::TowerCell::Parse("60/30/10H20").extra, 0);
    // Candidates share the grades from their lowest up; one whose lowest grade has no weight is left out.
    EXPECT_THAT(box_odds::CandidateWeights({0, 2, 4}, {50, 30, 15, 5}), testing::ElementsAre(100, 20, -1));
    EXPECT_THAT(box_odds::Shares({0, 0, 60, 40}), testing::ElementsAre(0, 0, 60, 40));
}

TEST_F(Odds, ThePagesGoRoundTheBoxLevels) {
    OpenShop();
    const int levels = ChartManager::GetDataInt(Chart::Chart_BoxPer, ShopID::Box_Item, "MaxLv");
    Play("tap boxItem/btnPer; wait 0.3");
    // The popup starts at level 1, so one step back must land on the last level and one step on
    // must return to the first.
    EXPECT_EQ(TextOf("Popup_BoxItemPer/tLv"), "1");
    Play("tap Popup_BoxItemPer/prev");
    EXPECT_EQ(TextOf("Popup_BoxItemPer/tLv"), std::to_string(levels));
    Play("tap Popup_BoxItemPer/next");
    EXPECT_EQ(TextOf("Popup_BoxItemPer/tLv"), "1");
    // Only the grades that the level can give are listed.
    const std::vector<float> weights =
        ChartManager::GetFloatList(Chart::Chart_BoxPer, ShopID::Box_Item, "Lv_1");
    EXPECT_EQ(driver::FindVisible("Popup_BoxItemPer/tElement").size(),
              static_cast<size_t>(std::ranges::count_if(weights, [](float w) { return w > 0; })));
}

TEST_F(Odds, TheTowerBoxSharesEachGradeAmongItsTowersAndHeroes) {
    OpenShop();
    Play("tap boxTower/btnPer; wait 0.3");
    const box_odds::TowerCell cell =
        box_odds::TowerCell::Parse(ChartManager::GetData(Chart::Chart_BoxPer, ShopID::Box_Tower, "Lv_1"));
    const std::vector<UnitType> normal = TowerHelper::GetGradeTowers(TowerGrade::Normal);
    const std::vector<Node*> cells = driver::FindVisible("Popup_BoxTowerPer/uiSimple");
    // front() below needs at least one cell.
    ASSERT_FALSE(cells.empty());
    // The grade's weight is split evenly among its towers and then taken as a percentage of the
    // total, extras included. A weight of 60 for 10 towers in a total of 125 would read 4.800%.
    EXPECT_EQ(driver::TextOf(*cells.front()->Find("text")),
              fmt::format("{:.3f}%", cell.tower[0] / static_cast<float>(normal.size()) * 100 / cell.Total()));
    // A tap explains what the cell stands for.
    Play("tap Popup_BoxTowerPer/uiSimple; wait 0.3");
    EXPECT_TRUE(IsVisible("Popup_RewardInfo"));
}

TEST_F(Odds, WhereTheBasketHoldsNoPetsTheHousesShareEverything) {
    // A pet cell of a single weight: this level gives houses only.
    ChartManager::UseText(
        Chart::Chart_BoxPer,
        "ID,MaxLv,Exp,Lv_1\n110,1,10,1/0/0/0\n120,1,10,60/30/10H20\n130,1,10,100\n131,1,10,50/30/20");
    // Opened after the chart is replaced, so the popups work from the short chart above.
    OpenShop();
    Play("wheel _scrollRect 10; wait 0.3; tap boxPet/btnList; wait 0.3");
    double sum = 0;
    for (const Node* cell : driver::FindVisible("Popup_BoxPetList/uiSimple")) {
        // The last character is the percent sign, which is cut off before the number is read.
        const std::string shown = driver::TextOf(*cell->Find("text"));
        sum += std::stod(shown.substr(0, shown.size() - 1));
    }
    // The shown percentages are rounded, so their sum may miss 100 by a little.
    EXPECT_NEAR(sum, 100, 0.05);
    PopUpManager::HideAll();
    Play("tap boxPet/btnPer; wait 0.3");
    EXPECT_TRUE(driver::FindVisible("Popup_BoxPetPer/tElement_Pet").empty());
    // One row for each of the three weights in the cell 50/30/20.
    EXPECT_EQ(driver::FindVisible("Popup_BoxPetPer/tElement_Object").size(), 3u);
}

}  // namespace
}  // namespace game
