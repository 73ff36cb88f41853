#include <gtest/gtest.h>

#include "engine/render/hidden_parts.h"

namespace engine {
namespace {

// Coverage is kept in tiles of four pixels on a screen of 64: which parts cannot show.
TEST(HiddenParts, LeavesOutOnlyWhatLaterOpaquePartsPaintAllOver) {
    const Rect all{{0, 0}, {40, 40}};
    struct Case {
        const char* what;
        std::vector<DrawnPart> parts;
        std::vector<int> hidden;
    };
    const std::vector<Case> cases{
        {"under a later opaque part", {{0, {{10, 10}, {20, 20}}, {}}, {6, all, all}}, {0}},
        {"over it", {{0, all, all}, {6, {{10, 10}, {20, 20}}, {}}}, {}},
        {"under two that meet",
         {{0, {{10, 10}, {30, 20}}, {}}, {6, {}, {{8, 8}, {20, 24}}}, {12, {}, {{20, 8}, {32, 24}}}},
         {0}},
        {"under two with a gap of a pixel between them",
         {{0, {{10, 10}, {30, 20}}, {}}, {6, {}, {{8, 8}, {19, 24}}}, {12, {}, {{20, 8}, {32, 24}}}},
         {}},
        {"a pixel beyond what covers it",
         {{0, {{10, 10}, {30, 20}}, {}}, {6, {}, {{8, 8}, {29.4f, 24}}}},
         {}},
        {"under a part that paints nothing opaque", {{0, {{10, 10}, {20, 20}}, {}}, {6, all, {}}}, {}},
        {"off the screen", {{0, {{70, 10}, {90, 20}}, {}}}, {0}},
        {"at the screen's edge, under a part that reaches it",
         {{0, {{50, 50}, {64, 64}}, {}}, {6, {}, {{40, 40}, {64, 64}}}},
         {0}},
        {"under a part that is never left out itself",
         {{0, {{10, 10}, {20, 20}}, {}}, {-1, {}, all}, {6, {{12, 12}, {14, 14}}, {}}},
         {0}},
        {"several, lowest first",
         {{0, {{1, 1}, {5, 5}}, {}}, {6, {{30, 30}, {35, 35}}, {}}, {12, all, all}},
         {0, 6}},
    };
    HiddenParts finder;
    for (const Case& test : cases) {
        std::vector<int> hidden{99};
        finder.Find({64, 64}, test.parts, hidden);
        EXPECT_EQ(hidden, test.hidden) << test.what;
    }
}

}  // namespace
}  // namespace engine
