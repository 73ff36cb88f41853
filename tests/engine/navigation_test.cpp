#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
