/*
 * Breaks up one item per case, each time from a different stock of pieces, and checks the reward
 * lines and that fewer than 100 pieces of either kind remain. Arrange sets both stocks anew before
 * each item, so no case depends on the one before.
 */
#include "game/transactions/transaction_test.h"

namespace game {
namespace {

using L = API::Listener;
using R = RewardType;
using testing::ElementsAreArray;

using Salvaging = TransactionTest;

// Pieces held in debt (a refund taken back, say) are paid off before they make a cube, and breaking things
// up never mints pieces to cover the debt.
TEST_F(Salvaging, PiecesInDebtMakeACubeOnlyOnceTheyReachAHundred) {
    struct Case {
        std::int64_t selectHeld;
        std::int64_t randomHeld;
        std::vector<Reward> lines;
    };
    // Each item adds 30 select and 10 random pieces. In the third case -10 + 30 = 20 makes no
    // cube, while 90 + 10 = 100 makes one and leaves 0, written as a change of -90 from the 90
    // held.
    const Case cases[]{
        {-150, -60, {Amount(R::Cube_Select_Piece, 30), Amount(R::Cube_Random_Piece, 10)}},
        {-100, -10, {Amount(R::Cube_Select_Piece, 30), Amount(R::Cube_Random_Piece, 10)}},
        {-10,
         90,
         {Amount(R::Cube_Random, 1), Amount(R::Cube_Select_Piece, 30), Amount(R::Cube_Random_Piece, -90)}},
        {170,
         0,
         {Amount(R::Cube_Select, 2), Amount(R::Cube_Select_Piece, -170), Amount(R::Cube_Random_Piece, 10)}},
    };
    Give({Reward::GetReward(R::Item, std::size(cases), ItemType::Axe, ItemGrade::Rare, 1)});
    // Copied, because the record's own list shrinks as the items are broken.
    const std::vector<ItemData::Item> items = Record().item.l_lamp;
    ASSERT_EQ(items.size(), std::size(cases));
    ChartManager::UseText(Chart::Chart_Grade, "ID,Piece_9,Piece_10\n1,30,10\n");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& held = cases[i];
        SCOPED_TRACE(testing::Message() << held.selectHeld << " and " << held.randomHeld << " held");
        Arrange([&] {
            Record().cost.SetReward(Amount(R::Cube_Select_Piece, held.selectHeld));
            Record().cost.SetReward(Amount(R::Cube_Random_Piece, held.randomHeld));
        });
        EXPECT_THAT(Do([&](L done) { API::DiscardItem(items[i], done); }).listRewards,
                    ElementsAreArray(held.lines));
        EXPECT_LT(Held(R::Cube_Select_Piece), 100);
        EXPECT_LT(Held(R::Cube_Random_Piece), 100);
    }
}

}  // namespace
}  // namespace game
