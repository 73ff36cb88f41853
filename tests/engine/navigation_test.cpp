#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/navigation/nav_grid.h"

namespace engine {
namespace {

// A corridor along the bottom row, with a wall above it from x 3 to 7: a walker keeps its clearance from the
// wall, so it looks only as far ahead as it can go without brushing it.
TEST(NavGrid, LooksAheadOnlyAsFarAsItsClearanceAllows) {
    const std::vector<Rect> wall{{{3, 2}, {7, 3}}};
    NavGrid grid({{0, 0}, {10, 10}}, wall);
    struct Case {
        float clearance;
        Vec2 waypoint;
    };
    for (const auto& [clearance, waypoint] : {Case{0.4f, {5.5f, 1.5f}}, Case{0.6f, {2.5f, 1.5f}}}) {
        EXPECT_EQ(grid.Waypoint({1.5f, 1.5f}, {8.5f, 1.5f}, clearance), waypoint) << clearance;
    }
    // Far from anything, the walker heads for the farthest point ahead.
    EXPECT_EQ(grid.Waypoint({1.5f, 8.5f}, {8.5f, 8.5f}, 0.6f), (Vec2{5.5f, 8.5f}));
}

// A grid keeps the fields of the goals it was asked for, up to a limit, and then drops them; from one goal to
// the next, after it dropped them and once it is moved, it answers as a new grid does.
TEST(NavGrid, AnswersAlikeWhateverItWasAskedBefore) {
    const std::vector<Rect> walls{{{3, 2}, {7, 3}}, {{2, 6}, {9, 7}}};
    const Rect area{{0, 0}, {10, 10}};
    NavGrid asked(area, walls);
    const Vec2 from{1.5f, 1.5f};
    const Vec2 usual{8.5f, 8.5f};
    for (int i = 0; i < 150; ++i) {
        const Vec2 goal{static_cast<float>(i % 10) + 0.5f, static_cast<float>(i / 10 % 10) + 0.5f};
        NavGrid fresh(area, walls);
        ASSERT_EQ(asked.Waypoint(from, goal, 0.4f), fresh.Waypoint(from, goal, 0.4f)) << i;
        ASSERT_EQ(asked.Waypoint(from, usual, 0.4f), fresh.Waypoint(from, usual, 0.4f)) << i;
    }
    NavGrid moved = std::move(asked);
    EXPECT_EQ(moved.Waypoint({8.5f, 1.5f}, usual, 0.4f),
              NavGrid(area, walls).Waypoint({8.5f, 1.5f}, usual, 0.4f));
}

// A box is free when no point in it lies in a blocked cell; the grid counts its cells at once, over the edges
// and beyond the area too.
TEST(NavGrid, FindsABoxFreeExactlyWhenEveryPointInItIs) {
    std::mt19937 random(7);
    const auto quarter = [&](int from, int to) {
        return static_cast<float>(std::uniform_int_distribution(from * 4, to * 4)(random)) / 4;
    };
    std::vector<Rect> obstacles;
    for (int i = 0; i < 12; ++i) {
        const Vec2 corner{quarter(0, 11), quarter(0, 9)};
        obstacles.push_back({corner, corner + Vec2{quarter(0, 2), quarter(0, 2)}});
    }
    const NavGrid grid({{0, 0}, {12, 10}}, obstacles);
    int free = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec2 low{quarter(-2, 13), quarter(-2, 11)};
        const Rect area{low, low + Vec2{quarter(0, 4), quarter(0, 4)}};
        bool everyPoint = true;
        for (float y = area.min.y; y <= area.max.y; y += 0.25f) {
            for (float x = area.min.x; x <= area.max.x; x += 0.25f) {
                everyPoint = everyPoint && grid.IsFree({x, y});
            }
        }
        ASSERT_EQ(grid.IsAllFree(area), everyPoint)
            << area.min.x << " " << area.min.y << " " << area.max.x << " " << area.max.y;
        free += everyPoint ? 1 : 0;
    }
    EXPECT_GT(free, 40);
    EXPECT_LT(free, 360);
}

}  // namespace
}  // namespace engine
