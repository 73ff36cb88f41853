#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <span>

#include "engine/core/c_pointer.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/hidden_parts.h"
#include "engine/render/shapes.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/text/text_layout.h"

namespace engine {
namespace {

// Which parts on a screen of 64 pixels cannot show. A part touches the pixels it overlaps; one paints the
// pixels whose centres lie in its opaque rectangle.
TEST(HiddenParts, LeavesOutOnlyWhatALaterOpaquePartPaintsAllOver) {
    const Rect all{{0, 0}, {40, 40}};
    struct Case {
        const char* what;
        std::vector<DrawnPart> parts;
        std::vector<int> hidden;
    };
    const std::vector<Case> cases{
        {"under a later opaque part", {{0, {{10, 10}, {20, 20}}, {}}, {6, all, all}}, {0}},
        {"over it", {{0, all, all}, {6, {{10, 10}, {20, 20}}, {}}}, {}},
        {"just covered",
         {{0, {{10, 10}, {29.2f, 20}}, {}}, {6, {{8, 8}, {29.5f, 24}}, {{8, 8}, {29.5f, 24}}}},
         {0}},
        {"a pixel beyond what covers it",
         {{0, {{10, 10}, {29.6f, 20}}, {}}, {6, {{8, 8}, {29.4f, 24}}, {{8, 8}, {29.4f, 24}}}},
         {}},
        {"under a part that paints nothing opaque", {{0, {{10, 10}, {20, 20}}, {}}, {6, all, {}}}, {}},
        {"off the screen", {{0, {{70, 10}, {90, 20}}, {}}}, {0}},
        {"at the screen's edge, under a part that reaches it",
         {{0, {{50, 50}, {64, 64}}, {}}, {6, {{40, 40}, {64, 64}}, {{40, 40}, {64, 64}}}},
         {0}},
        {"under a part that is never left out itself",
         {{0, {{10, 10}, {20, 20}}, {}}, {-1, {}, all}, {6, {{12, 12}, {14, 14}}, {}}},
         {0}},
        {"under one that holds a later one, but not under that",
         {{0, {{2, 2}, {30, 30}}, {}}, {6, all, all}, {12, {{10, 10}, {20, 20}}, {{10, 10}, {20, 20}}}},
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

// Draws lists as the device does, with the software renderer, and reads the pixels back.
class Overdraw : public testing::Test {
protected:
    static constexpr int kSize = 320;

    Overdraw() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        Screen::SetSize(kSize, kSize);
        window_.emplace("", kSize, kSize, true);
        graphics_.emplace(window_->handle(), atlas);
    }

    ~Overdraw() override {
        graphics_.reset();
        window_.reset();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    // RGB, row by row.
    std::vector<std::uint8_t> Pixels(const DrawList& list) {
        // Tests run side by side: each has a file of its own.
        const std::filesystem::path png =
            std::filesystem::path(testing::TempDir()) /
            (testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".png"));
        // As the game clears the screen: in the list's colour, when it has left pixels to the clear.
        graphics_->SavePng(list, list.background().value_or(Color::Black()), png);

        const CPointer<SDL_Surface, SDL_FreeSurface> loaded(IMG_Load(png.c_str()));
        EXPECT_NE(loaded, nullptr) << SDL_GetError();
        const CPointer<SDL_Surface, SDL_FreeSurface> picture(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < picture->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(picture->pixels) +
                              static_cast<std::ptrdiff_t>(y) * picture->pitch;
            pixels.insert(pixels.end(), row, row + std::ptrdiff_t{3} * picture->w);
        }
        return pixels;
    }

    // Its triangles that still have corners apart.
    static int Drawn(const DrawList& list) {
        int count = 0;
        for (std::size_t i = 0; i + 2 < list.indices().size(); i += 3) {
            const auto& corners = list.indices();
            count += corners[i] != corners[i + 1] || corners[i] != corners[i + 2] ? 1 : 0;
        }
        return count;
    }

    // The pixels that its triangles fill.
    static double Filled(const DrawList& list) {
        double filled = 0;
        for (const DrawList::Batch& batch : list.batches()) {
            const DrawList::Vertex* first = list.vertices().data() + batch.firstVertex;
            const int* index = list.indices().data() + batch.firstIndex;
            for (int i = 0; i + 2 < batch.indexCount; i += 3) {
                const Vec2 a = first[index[i]].position;
                filled +=
                    std::abs(Cross(first[index[i + 1]].position - a, first[index[i + 2]].position - a)) / 2;
            }
        }
        return filled;
    }

    Atlas atlas;

private:
    std::optional<Window> window_;
    std::optional<Graphics> graphics_;
};

// A floor of squares with a crowd over it, turned, mirrored, translucent and clipped, and panels over part of
// it: the frame that leaves out what is hidden must look the same to the last bit, and leave something out.
TEST_F(Overdraw, WhatAFrameLeavesOutCouldNotShow) {
    const auto scene = [](DrawList& list) {
        list.Begin(Screen::size());
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 10; ++column) {
                const Vec2 corner{static_cast<float>(column) * 32, static_cast<float>(row) * 32};
                list.Box({corner, corner + Vec2{32, 32}},
                         (row + column) % 2 ? Color::Hex(0x6FBF4A) : Color::Hex(0x5AA83C));
            }
        }
        const std::array kinds{Sprite::Find("Mon_Slime"), Sprite::Find("Mon_Goblin"),
                               Sprite::Find("Tower_2")};
        for (int i = 0; i < 60; ++i) {
            const Vec2 at{static_cast<float>(i * 37 % 300), static_cast<float>(i * 53 % 300)};
            const Sprite sprite = kinds.at(static_cast<std::size_t>(i) % kinds.size());
            const float size = 40 + static_cast<float>(i % 5) * 12;
            list.SetTransform(Affine::From(at, i % 7 == 0 ? 12.0f : 0.0f, {1, 1}));
            Paint paint;
            paint.flipX = i % 3 == 0;
            paint.tint = Color::White().WithAlpha(i % 11 == 0 ? 0.6f : 1);
            if (i % 13 == 0) {
                list.PushClip(Rect::Around({}, {size / 2, size}));
            }
            list.Image(sprite, Rect::Around({}, {size, size}), paint);
            if (i % 13 == 0) {
                list.PopClip();
            }
        }
        list.SetTransform({});
        // A panel over the lower part, one translucent over the upper, and a clipped one.
        list.Box({{0, 0}, {320, 70}}, Color::Hex(0x3A2F5B));
        list.Box({{0, 250}, {320, 320}}, Color::Hex(0x3A2F5B).WithAlpha(0.5f));
        list.PushClip({{100, 100}, {200, 200}});
        list.Box({{80, 80}, {220, 220}}, Color::Hex(0x2B2140));
        list.PopClip();
    };
    DrawList whole{atlas};
    scene(whole);
    const std::vector<std::uint8_t> expected = Pixels(whole);
    DrawList trimmed{atlas};
    scene(trimmed);
    trimmed.End();
    EXPECT_LT(Drawn(trimmed), Drawn(whole));
    EXPECT_TRUE(Pixels(trimmed) == expected);
}

// A battle's ground, its rounded margin and a checker floor with a crowd over it: where the frame's clear
// paints the floor's light squares, the frame looks as where the floor paints them, whatever its squares'
// edges cut pixels, and the floor draws less.
TEST_F(Overdraw, AFloorLeftToTheClearLooksAsOnePaintedAllOver) {
    // Within the middle of the margin, and wide enough that the margin's rounded rim reaches under its sides.
    for (const char* size : {"9.1 9.3", "9.6 9.3"}) {
        const std::string name = fmt::format("ClearedFloor {}", size);
        Templates::Define(name, fmt::format(R"(<Checker size="{}" cell="1" corner="0.25" light="#86CB5C" )"
                                            R"(dark="#7DC355"/>)",
                                            size));
        const CheckerRenderer& floor = *Instantiate(name)->Get<CheckerRenderer>();
        const auto scene = [&](DrawList& list, bool groundInOne) {
            list.Begin(Screen::size());
            const Color ground = Color::Hex(0x4E9F4A);
            if (groundInOne) {
                list.Box({{0, 0}, {320, 320}}, ground);
            } else {
                // The same pixels, but no box covers the whole screen.
                list.Box({{0, 0}, {160, 320}}, ground);
                list.Box({{160, 0}, {320, 320}}, ground);
            }
            list.RoundedRect({{14.3f, 12.6f}, {305.5f, 308.2f}}, 14, Color::Hex(0x6AB551));
            list.SetTransform(Affine::From({160.4f, 160.2f}, 0, {30, 30}));
            list.SetRestScale(30);
            floor.Draw(list, {});
            list.SetTransform({});
            list.SetRestScale(1);
            const std::array kinds{Sprite::Find("Mon_Slime"), Sprite::Find("Mon_Goblin")};
            for (int i = 0; i < 12; ++i) {
                const Vec2 at{static_cast<float>(i * 37 % 300), static_cast<float>(i * 53 % 300)};
                list.SetTransform(Affine::From(at, 0, {1, 1}));
                list.Image(kinds.at(static_cast<std::size_t>(i) % kinds.size()), Rect::Around({}, {48, 48}));
            }
            list.SetTransform({});
            list.End();
        };
        DrawList painted{atlas};
        scene(painted, false);
        DrawList cleared{atlas};
        scene(cleared, true);
        EXPECT_FALSE(painted.background()) << size;
        ASSERT_TRUE(cleared.background()) << size;
        EXPECT_LT(Drawn(cleared), Drawn(painted)) << size;
        // The device rounds a box's edges to whole pixels, so a light square drawn after a rounded dark one
        // in a corner of the floor may paint over a pixel of its smooth corner, which the clear does not:
        // such a pixel may differ a shade, and nothing else at all.
        const std::vector<std::uint8_t> expected = Pixels(painted);
        const std::vector<std::uint8_t> pixels = Pixels(cleared);
        ASSERT_EQ(pixels.size(), expected.size());
        int apart = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            apart += pixels[i] != expected[i] ? 1 : 0;
            EXPECT_LE(std::abs(pixels[i] - expected[i]), 8) << size << " at pixel " << i / 3;
        }
        EXPECT_LE(apart, 4 * 3) << size;
    }
    World::Clear();
}

// A sky, a ground over half of it, pictures over both and panels: where the clear paints the ground, which
// is the largest plain box, the frame looks the same to the last bit as where the ground is drawn.
TEST_F(Overdraw, ABoxLeftToTheClearLooksAsOneDrawn) {
    const auto scene = [&](DrawList& list, bool skyInOne) {
        list.Begin(Screen::size());
        const Color sky = Color::Hex(0x6FBFF7);
        if (skyInOne) {
            list.Box({{0, 0}, {320, 320}}, sky);
        } else {
            // The same pixels, but no box covers the whole screen.
            list.Box({{0, 0}, {320, 160}}, sky);
            list.Box({{0, 160}, {320, 320}}, sky);
        }
        list.Box({{-3, -3}, {323, 171.4f}}, Color::Hex(0x86CB5C));
        const std::array kinds{Sprite::Find("Scenery_Meadow_Tree"), Sprite::Find("Mon_Slime")};
        for (int i = 0; i < 10; ++i) {
            const Vec2 at{static_cast<float>(i * 37 % 300) + 0.3f, 150 + static_cast<float>(i * 53 % 60)};
            list.SetTransform(Affine::From(at, 0, {1, 1}));
            list.Image(kinds.at(static_cast<std::size_t>(i) % kinds.size()), Rect::Around({}, {56, 56}));
        }
        list.SetTransform({});
        list.RoundedRect({{10.5f, 10.2f}, {309.5f, 60.7f}}, 8, Color::Hex(0x3A2F5B));
        list.Box({{40, 200}, {280, 240}}, Color::Hex(0x2B2140).WithAlpha(0.4f));
        list.End();
    };
    DrawList drawn{atlas};
    scene(drawn, false);
    DrawList cleared{atlas};
    scene(cleared, true);
    EXPECT_FALSE(drawn.background());
    ASSERT_TRUE(cleared.background());
    EXPECT_LT(Drawn(cleared), Drawn(drawn));
    EXPECT_TRUE(Pixels(cleared) == Pixels(drawn));
}

// A ground under pictures and rounded panels, some of them clipped or translucent, and a bar whose inside is
// small but which paints much of the screen with its rim, with a picture that lies wholly under the side of a
// panel's rim and one under the bar's: where the panels' insides and the sides of their rims paint
// opaque, the ground gives up its pixels and the picture is left out, and the frame looks the same to the
// last bit as one whose ground is drawn in tiles that nothing cuts.
TEST_F(Overdraw, ARoundedPanelHidesWhatItsRimPaints) {
    const auto scene = [&](DrawList& list, bool groundInTiles, bool underRim) {
        list.Begin(Screen::size());
        const Color ground = Color::Hex(0x86CB5C);
        if (groundInTiles) {
            // Each too small to be cut, together the very pixels of the one box.
            for (int row = 0; row < 10; ++row) {
                for (int column = 0; column < 10; ++column) {
                    const Vec2 corner{static_cast<float>(column) * 32, static_cast<float>(row) * 32};
                    list.Box({corner, corner + Vec2{32, 32}}, ground);
                }
            }
        } else {
            list.Box({{0, 0}, {320, 320}}, ground);
        }
        const std::array kinds{Sprite::Find("Mon_Slime"), Sprite::Find("Scenery_Meadow_Tree")};
        for (int i = 0; i < 14; ++i) {
            const Vec2 at{static_cast<float>(i * 37 % 300) + 0.3f, static_cast<float>(i * 23 % 120) + 0.6f};
            list.SetTransform(Affine::From(at, i % 5 == 0 ? 10.0f : 0.0f, {1, 1}));
            list.Image(kinds.at(static_cast<std::size_t>(i) % kinds.size()), Rect::Around({}, {40, 40}));
        }
        if (underRim) {
            // Under the bottom sides of the lowest panel's rim and of the bar's, between their corners.
            list.SetTransform(Affine::From({160.2f, 15.4f}, 0, {1, 1}));
            list.Image(Sprite::Find("Mon_Slime"), Rect::Around({}, {6, 6}));
            list.SetTransform(Affine::From({170.2f, 170.4f}, 0, {1, 1}));
            list.Image(Sprite::Find("Mon_Slime"), Rect::Around({}, {4, 4}));
        }
        list.SetTransform({});
        list.RoundedRect({{10.5f, 3.3f}, {309.6f, 90.2f}}, 18, Color::Hex(0x3A2F5B));
        list.RoundedRect({{20.2f, 60.7f}, {140.4f, 150.1f}}, 12, Color::Hex(0x2B2140));
        list.RoundedRect({{150.5f, 40.5f}, {300.5f, 140.5f}}, 16, Color::Hex(0x2B2140).WithAlpha(0.6f));
        list.PushClip({{0, 200}, {250, 320}});
        list.RoundedRect({{30.7f, 180.2f}, {290.3f, 300.6f}}, 20, Color::Hex(0x3A2F5B));
        list.PopClip();
        list.RoundedRect({{40.3f, 160.2f}, {280.6f, 184.9f}}, 10, Color::Hex(0x6A4FA0));
        list.End();
    };
    DrawList tiled{atlas};
    scene(tiled, true, true);
    DrawList cut{atlas};
    scene(cut, false, false);
    const int without = Drawn(cut);
    scene(cut, false, true);
    EXPECT_EQ(Drawn(cut), without);
    // The ground gives up what the panels' rims paint too, beyond the tiles that they hide.
    EXPECT_LT(Filled(cut), Filled(tiled) - 4000);
    EXPECT_TRUE(Pixels(cut) == Pixels(tiled));
}

// A text with an outline drawn as one picture paints what its stroke pass and its fill pass paint, within
// the rounding of filtering; translucent, it fades as one; and texts alike share their picture.
TEST_F(Overdraw, AnOutlinedTextAsOnePictureLooksAsItsTwoPasses) {
    const TextLayout layout("1.23K", {.size = 40, .literal = true});
    const TextPaint paint{
        .color = Color::Hex(0xFFA500), .outlineColor = Color::Hex(0x2B2140), .outline = 0.13f};
    // Returns the vertices of the text.
    const auto draw = [&](DrawList& list, float alpha, bool asOne) {
        list.Begin(Screen::size());
        list.Box({{0, 0}, Screen::size()}, Color::Hex(0x6FBF4A));
        const std::size_t ground = list.vertices().size();
        list.SetTransform(Affine::From({160.3f, 160}, 0, {1, 1}));
        TextPaint faded = paint;
        faded.color.a = alpha;
        if (asOne) {
            layout.DrawAsOne(list, {}, faded);
        } else {
            layout.Draw(list, {}, faded);
        }
        return std::span(list.vertices()).subspan(ground);
    };
    DrawList list{atlas};
    draw(list, 1, false);
    const std::vector<std::uint8_t> passes = Pixels(list);
    const Vec2 uv = draw(list, 1, true)[0].uv;
    // One picture: a quad, or the polygon round what can show of it.
    EXPECT_LE(draw(list, 1, true).size(), std::size_t{AtlasRegion::kMostCorners});
    const std::vector<std::uint8_t> one = Pixels(list);
    // The device samples each glyph at other points between pixels than the one picture, so an edge may
    // stand a pixel apart, and its pixels blend stroke and fill in other shares: each pixel must be nearly as
    // one of the pixels round it was, and none far from them all.
    int inked = 0;
    int apart = 0;
    int worst = 0;
    for (int y = 1; y + 1 < kSize; ++y) {
        for (int x = 1; x + 1 < kSize; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const auto at = [&](int column, int row) {
                    return (static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column)) * 3 +
                           static_cast<std::size_t>(channel);
                };
                inked += passes[at(x, y)] != passes[at(0, 0)] ? 1 : 0;
                int nearest = 255;
                for (int row = y - 1; row <= y + 1; ++row) {
                    for (int column = x - 1; column <= x + 1; ++column) {
                        nearest = std::min(nearest, std::abs(passes[at(column, row)] - one[at(x, y)]));
                    }
                }
                apart += nearest > 24 ? 1 : 0;
                worst = std::max(worst, nearest);
            }
        }
    }
    EXPECT_GT(inked, 1000);
    EXPECT_LT(apart, inked / 40);
    EXPECT_LT(worst, 128);

    draw(list, 0.5f, true);
    const std::vector<std::uint8_t> half = Pixels(list);
    for (std::size_t i = 0; i < half.size(); ++i) {
        ASSERT_NEAR(half[i], (one[i] + one[i % 3]) / 2.0, 2) << "at " << i;
    }
    const TextLayout alike("1.23K", {.size = 40, .literal = true});
    list.Begin(Screen::size());
    alike.DrawAsOne(list, {}, paint);
    EXPECT_EQ(list.vertices().at(0).uv, uv);
}

// A health bar's frame, a rounded box with the line round it in one colour, drawn in one go over a ground
// and a picture, paints what its box and its line paint, within the two levels that cannot be seen, at every
// place between pixels, in under half their triangles where the line hides the box's edge; where it does not
// (too thin, translucent, turned or mirrored), it is those two.
TEST_F(Overdraw, AFramedBoxLooksAsItsBoxAndItsLine) {
    // Round the box from the middle of its bottom edge, anticlockwise, five steps to each corner.
    const auto path = [](const Rect& box, float corner) {
        const Vec2 reach = box.Size() / 2 - Vec2{corner, corner};
        std::vector<Vec2> points{{box.Centre().x, box.min.y}};
        float angle = -90;
        for (const Vec2 side : {Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}, Vec2{-1, -1}}) {
            for (int step = 0; step <= 5; ++step) {
                const Vec2 direction = Vec2::FromAngle(angle + 18.0f * static_cast<float>(step));
                points.push_back(box.Centre() + Scaled(reach, side) + direction * corner);
            }
            angle += 90;
        }
        points.push_back(points.front());
        return points;
    };
    struct Case {
        const char* what;
        float scale;
        float degrees = 0;
        bool mirrored = false;
        bool clockwise = false;
        Color color = Color::Hex(0x2B2140);
        bool fewer = true;
    };
    const Color translucent = Color::Hex(0x2B2140).WithAlpha(0.9f);
    const std::vector<Case> cases{
        {"as in a battle at 1080 x 1920", 62},
        {"closer", 100},
        {"mirrored, where the box shows seams of its own", 100, 0, true, false, Color::Hex(0x2B2140), false},
        {"turned, as well", 90, 30, false, false, Color::Hex(0x2B2140), false},
        {"round the other way", 70, 0, false, true},
        {"too thin to hide the box's edge, as at 540 x 960", 31, 0, false, false, Color::Hex(0x2B2140),
         false},
        {"translucent", 100, 0, false, false, translucent, false},
    };
    const Rect box = Rect::Around({}, {0.8f, 0.16f});
    const float corner = 0.06f;
    const float bulge = corner * (1 - std::cos(std::numbers::pi_v<float> / 20));
    for (const Case& test : cases) {
        std::vector<Vec2> points = path(box, corner);
        if (test.clockwise) {
            std::ranges::reverse(points);
        }
        // Returns the triangles of the frames.
        const auto scene = [&](DrawList& list, bool inOne) {
            list.Begin(Screen::size());
            list.Box({{0, 0}, Screen::size()}, Color::Hex(0x6FBF4A));
            list.SetTransform(Affine::From({100, 150}, 0, {1, 1}));
            list.Image(Sprite::Find("Mon_Slime"), Rect::Around({}, {120, 120}));
            const std::size_t before = list.indices().size();
            DrawList::LineCorners kept;
            for (int bar = 0; bar < 6; ++bar) {
                const Vec2 at{40.0f + static_cast<float>(bar) * 9.37f,
                              40.0f + static_cast<float>(bar) * 41.3f};
                const float across = test.mirrored ? -test.scale : test.scale;
                list.SetTransform(Affine::From(at, test.degrees, {across, test.scale}));
                if (inOne) {
                    list.FramedBox(box, corner, points, bulge, 0.08f, test.color, kept);
                } else {
                    list.RoundedRect(box, corner, test.color);
                    list.Line(points, 0.08f, test.color, kept);
                }
            }
            return (list.indices().size() - before) / 3;
        };
        DrawList apart{atlas};
        const std::size_t triangles = scene(apart, false);
        const std::vector<std::uint8_t> expected = Pixels(apart);
        DrawList one{atlas};
        const std::size_t fewer = scene(one, true);
        const std::vector<std::uint8_t> pixels = Pixels(one);
        ASSERT_EQ(pixels.size(), expected.size());
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            worst = std::max(worst, std::abs(pixels[i] - expected[i]));
        }
        EXPECT_LE(worst, 2) << test.what;
        if (test.fewer) {
            EXPECT_LT(fewer * 2, triangles) << test.what;
        } else {
            EXPECT_EQ(fewer, triangles) << test.what;
        }
    }
}

// A pill, a box whose corners meet at its ends as a health bar's do, has two points at each end where the
// path's corners meet: the line round it drawn alone turns there through a step of no length and, at some
// places between pixels, lets the ground show through a pixel of its end. Drawn as a frame it does not.
TEST_F(Overdraw, AFramedPillShowsNoGroundThroughItsEnds) {
    const Rect box = Rect::Around({}, {0.8f, 0.12f});
    const float corner = 0.06f;
    std::vector<Vec2> points{{0, box.min.y}};
    float angle = -90;
    for (const Vec2 side : {Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}, Vec2{-1, -1}}) {
        for (int step = 0; step <= 5; ++step) {
            const Vec2 direction = Vec2::FromAngle(angle + 18.0f * static_cast<float>(step));
            points.push_back(Scaled(box.Size() / 2 - Vec2{corner, corner}, side) + direction * corner);
        }
        angle += 90;
    }
    points.push_back(points.front());
    const float bulge = corner * (1 - std::cos(std::numbers::pi_v<float> / 20));
    const Color frame = Color::Hex(0x2B2140);
    // The pixels of ground between the frame's first and last pixels along the rows through its middle.
    const auto holes = [&](bool asFrame) {
        int found = 0;
        for (int bar = 0; bar < 12; ++bar) {
            DrawList list{atlas};
            list.Begin(Screen::size());
            list.Box({{0, 0}, Screen::size()}, Color::Hex(0x6FBF4A));
            const float k = static_cast<float>(bar % 6);
            const Vec2 at{40 + k * 9.37f, 40 + k * 41.3f};
            const float scale = bar < 6 ? 100.0f : 62.0f;
            list.SetTransform(Affine::From(at, 0, {scale, scale}));
            DrawList::LineCorners kept;
            if (asFrame) {
                list.FramedBox(box, corner, points, bulge, 0.08f, frame, kept);
            } else {
                list.RoundedRect(box, corner, frame);
                list.Line(points, 0.08f, frame, kept);
            }
            const std::vector<std::uint8_t> pixels = Pixels(list);
            const auto middle = static_cast<int>(static_cast<float>(kSize) - at.y);
            for (int y = middle - 1; y <= middle + 1; ++y) {
                std::vector<bool> dark;
                dark.reserve(kSize);
                for (int x = 0; x < kSize; ++x) {
                    dark.push_back(
                        pixels[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 3 + 1] <
                        160);
                }
                const auto first = std::ranges::find(dark, true);
                const auto last = std::ranges::find(dark.rbegin(), dark.rend(), true).base();
                found += first < last ? static_cast<int>(std::count(first, last, false)) : 0;
            }
        }
        return found;
    };
    EXPECT_GT(holes(false), 0);
    EXPECT_EQ(holes(true), 0);
}

}  // namespace
}  // namespace engine
