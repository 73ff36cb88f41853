#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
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

// A wall that the walker's clearance reaches shortens its look-ahead alike on each of its four sides.
TEST(NavGrid, AWallBesideTheWayCountsOnEverySide) {
    // Walking up beside a wall on its right, then the same turned about the field's middle.
    const auto turned = [](Vec2 point, int turns) {
        for (int i = 0; i < turns; ++i) {
            point = {10 - point.y, point.x};
        }
        return point;
    };
    std::vector<Vec2> ahead;
    for (int turns = 0; turns < 4; ++turns) {
        const Vec2 low = turned({5, 3}, turns);
        const Vec2 high = turned({6, 8}, turns);
        const std::vector<Rect> wall{{{std::min(low.x, high.x), std::min(low.y, high.y)},
                                      {std::max(low.x, high.x), std::max(low.y, high.y)}}};
        NavGrid grid({{0, 0}, {10, 10}}, wall);
        const std::optional<Vec2> waypoint =
            grid.Waypoint(turned({4.6f, 1.5f}, turns), turned({4.5f, 9.5f}, turns), 0.45f);
        ASSERT_TRUE(waypoint) << turns;
        ahead.push_back(turned(*waypoint, (4 - turns) % 4));
        EXPECT_NEAR(ahead.back().x, ahead.front().x, 1e-4) << turns;
        EXPECT_NEAR(ahead.back().y, ahead.front().y, 1e-4) << turns;
    }
    // It does not look past the wall's first cell, which the far points' squares reach into.
    EXPECT_LT(ahead.front().y, 4.6f);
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

// Where the grid says that a waypoint holds for a cell, or for the part of it between the point and the
// waypoint, it holds at each point there, to the very edges; and saying so changes no answer.
TEST(NavGrid, AWaypointSaidToHoldElsewhereHoldsAtEachPointThere) {
    std::mt19937 random(5);
    const auto between = [&](float from, float to) {
        return std::uniform_real_distribution(from, to)(random);
    };
    // Across the square of a cell, to its edges and the points next to them that rounding may put in the cell
    // or out of it, and across a part, to its edges and just beyond them.
    const auto across = [](float coordinate, float low, float high) {
        const float cell = std::floor(coordinate);
        std::vector<float> points{std::nextafter(cell, cell - 1), std::nextafter(cell + 1, cell), cell + 1};
        for (int step = 0; step < 8; ++step) {
            points.push_back(cell + static_cast<float>(step) / 8);
        }
        if (std::isfinite(low)) {
            for (int step = 0; step <= 8; ++step) {
                points.push_back(std::lerp(low, high, static_cast<float>(step) / 8));
            }
            points.insert(points.end(), {std::nextafter(low, low - 1), std::nextafter(high, high + 1)});
        }
        return points;
    };
    int wholeCells = 0;
    int parts = 0;
    int unknown = 0;
    for (int field = 0; field < 4; ++field) {
        std::vector<Rect> obstacles;
        for (int i = 0; i < 10 + field * 8; ++i) {
            const Vec2 corner{between(-10, 8), between(-15, 13)};
            obstacles.push_back({corner, corner + Vec2{between(0.5f, 3), between(0.5f, 3)}});
        }
        NavGrid grid({{-10.3f, -15.6f}, {10, 15}}, obstacles);
        for (int i = 0; i < 300; ++i) {
            const Vec2 from{between(-10, 10), between(-15, 15)};
            const Vec2 goal{between(-10, 10), between(-15, 15)};
            const float clearance = std::array{0.3f, 0.4f, 0.45f}[i % 3];
            NavGrid::Alike alike;
            const std::optional<Vec2> waypoint = grid.Waypoint(from, goal, clearance, &alike);
            ASSERT_EQ(waypoint, grid.Waypoint(from, goal, clearance));
            if (alike.cell == NavGrid::kNone) {
                ++unknown;
                continue;
            }
            ASSERT_EQ(alike.cell, grid.CellOf(from));
            ASSERT_TRUE(alike.within.Contains(from));
            ++(std::isfinite(alike.within.min.x) ? parts : wholeCells);
            for (const float x : across(from.x, alike.within.min.x, alike.within.max.x)) {
                for (const float y : across(from.y, alike.within.min.y, alike.within.max.y)) {
                    if (grid.CellOf({x, y}) == alike.cell && alike.within.Contains({x, y})) {
                        ASSERT_EQ(grid.Waypoint({x, y}, goal, clearance), waypoint)
                            << field << ": " << x << " " << y << " to " << goal.x << " " << goal.y;
                    }
                }
            }
        }
    }
    EXPECT_GT(wholeCells, 200);
    EXPECT_GT(parts, 20);
    EXPECT_GT(unknown, 50);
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

// A straight walk is clear exactly when the square about every point sampled along it, three a unit, is free
// at its four corners: over short lines and long, in the open, beside obstacles and off the area.
TEST(NavGrid, SeesAWayClearExactlyWhenEverySampleOfItIsFree) {
    std::mt19937 random(11);
    const auto between = [&](float from, float to) {
        return std::uniform_real_distribution(from, to)(random);
    };
    const auto sampledClear = [](const NavGrid& grid, Vec2 from, Vec2 to, float clearance) {
        const int samples = static_cast<int>(Distance(from, to) * 3) + 1;
        for (int i = 1; i <= samples; ++i) {
            const Vec2 point = Lerp(from, to, static_cast<float>(i) / static_cast<float>(samples));
            for (const Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                if (!grid.IsFree(point + corner * clearance)) {
                    return false;
                }
            }
        }
        return true;
    };
    int clear = 0;
    int tried = 0;
    for (int field = 0; field < 6; ++field) {
        std::vector<Rect> obstacles;
        for (int i = 0; i < 4 + field * 3; ++i) {
            const Vec2 corner{between(0, 18), between(0, 28)};
            obstacles.push_back({corner, corner + Vec2{between(0.5f, 3), between(0.5f, 3)}});
        }
        const NavGrid grid({{0, 0}, {20, 30}}, obstacles);
        for (int i = 0; i < 2000; ++i) {
            const Vec2 from{between(-1, 21), between(-1, 31)};
            const float reach = i % 4 == 0 ? 30 : 4;
            const Vec2 to = from + Vec2{between(-reach, reach), between(-reach, reach)};
            const float clearance = std::array{0.0f, 0.2f, 0.3f, 0.45f, -0.3f}[i % 5];
            const bool expected = sampledClear(grid, from, to, clearance);
            ASSERT_EQ(grid.IsClear(from, to, clearance), expected)
                << field << ": " << from.x << " " << from.y << " to " << to.x << " " << to.y << " by "
                << clearance;
            clear += expected ? 1 : 0;
            ++tried;
        }
    }
    EXPECT_GT(clear, tried / 10);
    EXPECT_LT(clear, tried * 9 / 10);
}

}  // namespace
}  // namespace engine
