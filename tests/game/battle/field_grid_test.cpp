/*
 * Checks the walkable grid: finding cells by point, refusing blocks that would close the monsters'
 * route, freeing a walled-in hero, and drawing random block positions. The tests lay real
 * obstructions with Block and WallWithGap, then ask TileManager or Map about one more. StartBattle
 * comes first in each test, because the grid belongs to the map being played.
 */
#include "game/battle/grid/tile_manager.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/constant.h"
#include "support/battle_test.h"

namespace game {
namespace {

class GridTest : public BattleTest {
protected:
    static MapObj* Block(float x, float y) {
        return MapObjManager::CreateMapObj(MapObjType::Obstruction, {x, y});
    }

    // Right across the normal field, but for one block's width.
    static void WallWithGap(float y, float gap) {
        // Blocks are two cells wide, so the seven centres from -6 to 6 cover x from -7 to 7, the
        // full 14 cells. The exact float comparison works because these even numbers are stored
        // without error.
        for (float x = -6; x <= 6; x += 2) {
            if (x != gap) {
                Block(x, y);
            }
        }
    }

    // Only asks what would happen if a block stood there; no block is created, so calls do not
    // build on each other.
    static bool StaysOpenWithBlockAt(Vec2 point) {
        return TileManager::CheckIsRouteAvailable(TileManager::GetBlockTiles(point));
    }
};

TEST_F(GridTest, CellsAreFoundByPointAndSnapFootprintsToTheirCorners) {
    StartBattle();
    const TileWalk* corner = TileManager::GetClosestTile({-6.9f, 8.9f});
    // Cells are numbered row by row from the top left, so the bottom right one of 14 x 18 is 251.
    // Points beyond the edges at 7 and 9 give null, and a 3 x 3 search round the corner keeps the
    // 4 cells that exist.
    EXPECT_EQ(TileManager::GetIdx(corner), 0);
    EXPECT_EQ(TileManager::GetClosestTile({6.9f, -8.9f}), TileManager::GetTile(14 * 18 - 1));
    EXPECT_EQ(TileManager::GetClosestTile({-7.1f, 0}), nullptr);
    EXPECT_EQ(TileManager::GetClosestTile({0, -9.1f}), nullptr);
    EXPECT_EQ(TileManager::GetNearTiles(corner->GetPos(), Constant::_3x3).size(), 4u);
    // An even side snaps to the nearest cell edge and an odd side to the cell's middle. So 2 x 2
    // lands on (-6, 8), while 1 x 2 keeps x at -6.5 and takes y from the edge at 9.
    EXPECT_EQ(corner->GetClosest(2, 2, {-6.2f, 8.1f}), (Vec2{-6, 8}));
    EXPECT_EQ(corner->GetClosest(1, 2, {-6.2f, 8.9f}), (Vec2{-6.5f, 9}));
}

TEST_F(GridTest, TheLastGapCannotBeClosed) {
    StartBattle();
    WallWithGap(0, 6);
    EXPECT_FALSE(TileManager::IsAbleToBuildTower({0.5f, 0.5f}).able);
    // A tower fills one cell of the two-cell gap and leaves the other free.
    EXPECT_TRUE(TileManager::IsAbleToBuildTower({6.5f, 0.5f}).able);
    EXPECT_FALSE(StaysOpenWithBlockAt({6, 0}));
    // One cell is wide enough, but two that touch only at a corner are no way.
    EXPECT_TRUE(StaysOpenWithBlockAt({5, 2}));
    // This block caps both cells of the gap, and the free cell beside it meets the gap only at the
    // point (5, 1).
    EXPECT_FALSE(StaysOpenWithBlockAt({6, 2}));
    // The area holds the single point (6, 0), which would close the route, so fewer positions come
    // back than were asked for.
    EXPECT_THAT(Map::Get_RandPosition(1, {6, 6, 0, 0}, 1), testing::IsEmpty());
}

TEST_F(GridTest, BothHalvesOfTheGorgeMustStayOpen) {
    StartBattle(MapType::Heretic_3);
    WallWithGap(-8, 6);
    WallWithGap(-22, -6);
    EXPECT_TRUE(StaysOpenWithBlockAt({2, -12}));
    EXPECT_FALSE(StaysOpenWithBlockAt({6, -8}));
    EXPECT_FALSE(StaysOpenWithBlockAt({-6, -22}));
}

TEST_F(GridTest, NoneOfTheThreeIceCrystalsMayBeWalledIn) {
    StartBattle(MapType::Ice);
    const std::vector<IntPair> targets = MapManager::GetMap()->GetTargets();
    ASSERT_EQ(targets.size(), 3u);
    for (const IntPair target : targets) {
        const TileWalk* centre =
            TileManager::GetTile(target.Item2 * TileManager::Get().size_x + target.Item1);
        std::vector<TileWalk*> ring = TileManager::GetNearTiles(centre->GetPos(), Constant::_5x5);
        // Of the 25 cells, 9 cannot be built on. The 16 that remain surround the crystal, and
        // filling them all must be refused.
        EXPECT_EQ(std::erase_if(ring, [](const TileWalk* tile) { return tile->CannotBuild; }), 9u);
        EXPECT_FALSE(TileManager::CheckIsRouteAvailable(ring));
        const Vec2 beside = centre->GetPos() + Vec2{1, 0};
        EXPECT_EQ(MapManager::GetMap()->GetMonsterNexusPos(beside), centre->GetPos());
    }
}

TEST_F(GridTest, AWalledInHeroIsSentPastNearerCellsThatAreWalledInToo) {
    StartBattle();
    for (const Vec2 point : {Vec2{-6, 2}, Vec2{-4, 0}, Vec2{-6, -2}}) {
        Block(point.x, point.y);
    }
    const TileWalk* inside = TileManager::GetClosestTile({-6.5f, 0.5f});
    EXPECT_TRUE(TileManager::CheckIsHeroLocked(inside));
    const TileWalk* outside = TileManager::FindNearestEmpty(inside);
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(TileManager::CheckIsHeroLocked(outside));
    // The pocket is 2 x 2 cells, so its other cells are 1 or 2 steps away. The first way out is
    // two columns and one row off, which makes 3.
    EXPECT_EQ(std::abs(outside->x - inside->x) + std::abs(outside->y - inside->y), 3);
}

TEST_F(GridTest, RandomPositionsFollowTheirSeedAndKeepOffTheMiddleColumn) {
    StartBattle();
    const Map::Area area{-6, 6, 6, -3};
    const std::vector<IntPair> all = Map::Get_RandPosition(99, area, -5, {{2, 2}});
    // Asking for 99 yields all there is: six even columns without x = 0, times five even rows from
    // 6 to -2, less the excluded (2, 2), makes 29.
    EXPECT_EQ(std::set(all.begin(), all.end()).size(), 29u);
    for (const auto [x, y] : all) {
        EXPECT_TRUE(x != 0 && x % 2 == 0 && y % 2 == 0 && y >= -2) << x << " " << y;
    }
    EXPECT_EQ(Map::Get_RandPosition(5, area, 7), Map::Get_RandPosition(5, area, 7));
    EXPECT_NE(Map::Get_RandPosition(5, area, 7), Map::Get_RandPosition(5, area, 8));
}

TEST_F(GridTest, AMonsterFindsAnotherWayWhenItsGapIsClosedAndLosesTheBattleAtTheNexus) {
    StartBattle();
    WallWithGap(0, 6);
    Monster* monster = Summon({0, 10}, UnitType::Mon_Slime, 100, 2);
    WaitUntil([monster] { return monster->GetPos().x > 3; });
    // The left end is opened before the right gap is shut, so a way through exists at every
    // moment.
    TileManager::RayCastObstruction({-6, 0})->node()->SetActive(false);
    Block(6, 0);
    WaitUntil([monster] { return monster->GetPos().y < 0; });
    EXPECT_LT(monster->GetPos().x, -5);
    WaitUntil([] { return result() != nullptr; });
    EXPECT_FALSE(result()->clear);
}

}  // namespace
}  // namespace game
