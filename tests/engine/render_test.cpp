#include <functional>
#include <set>

#include "engine/platform/screen.h"
#include "engine/render/artwork.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/figure.h"
#include "engine/render/rasters.h"
#include "engine/render/scene_drawing.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite_renderer.h"
#include "world_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Drawing : public WorldTest {
protected:
    void Draw() {
        list.Begin(Screen::size());
        DrawWorld(list);
    }

    // The tests tell their shapes apart by the red of their colour.
    std::vector<int> RedsDrawn() {
        Draw();
        std::vector<int> reds;
        for (const DrawList::Vertex& vertex : list.vertices()) {
            reds.push_back(vertex.color[0]);
        }
        reds.erase(std::unique(reds.begin(), reds.end()), reds.end());
        return reds;
    }

    Atlas atlas;
    DrawList list{atlas};
};

TEST_F(Drawing, SortsByLayerOrderAndHeightAndKeepsGroupsTogether) {
    Make(R"(<Node>
        <Camera/>
        <SortingGroup position="0 -1">
          <Shape color="#060000" order="1"/>
          <Shape color="#050000" position="0 3"/>
          <Shape color="#090000" sort="Overlay"/>
        </SortingGroup>
        <Shape color="#070000" position="0 -2"/>
        <Shape color="#040000" position="0 1"/>
        <Shape color="#080000" position="0 2" order="1"/>
        <Shape color="#010000" sort="Floor" position="0 -4"/>
        <Shape color="#020000" sort="Floor" position="0 4"/>
        <Shape color="#FF0000" active="false"/>
        <Shape color="#FF0000" enabled="false"/>
        <Shape color="#FF0000" position="90 0"/>
        <Canvas><Shape color="#FF0000"/></Canvas>
      </Node>)");
    EXPECT_THAT(RedsDrawn(), ElementsAre(1, 2, 4, 5, 6, 7, 8, 9));
}

// Drawing keeps a note of each node's components: it must follow them as they come and go.
TEST_F(Drawing, ANodeDrawsAsItsComponentsAreNow) {
    Make("<Camera/>");
    Node* shape = Make(R"(<Shape color="#030000"/>)");
    Node* plain = Make("<Node/>");
    EXPECT_THAT(RedsDrawn(), ElementsAre(3));
    plain->Add<ShapeRenderer>();
    EXPECT_THAT(RedsDrawn(), ElementsAre(3, 255));
    ScreenSpace* away = shape->Add<ScreenSpace>();
    EXPECT_THAT(RedsDrawn(), ElementsAre(255));
    away->Destroy();
    Play(1.0f / 60);
    EXPECT_THAT(RedsDrawn(), ElementsAre(3, 255));
}

TEST_F(Drawing, ACrowdWithFlashesBarsAndNumbersIsOneDrawCall) {
    Make("<Camera/>");
    for (const std::filesystem::path& file : Sprite::Files()) {
        if (file.stem().string().starts_with("Mon_")) {
            Make(fmt::format(R"(<Figure sprite="{}" size="1.5" rim="#FFFFFF">
                                  <Shape corner="0.1"/><WorldText text="1,234"/>
                                </Figure>)",
                             file.stem().string()))
                ->Get<Figure>()
                ->Flash();
        }
    }
    Draw();
    EXPECT_GT(list.vertices().size(), 1000u);
    EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(Drawing, AFigureKeepsItsPartsNodesWhenItsPictureChanges) {
    Node* node = Make(R"(<Figure sprite="Tower_2" size="2"><Node name="flag" attach="head"/></Figure>)");
    Figure* figure = node->Get<Figure>();
    EXPECT_GT(node->Find("muzzle")->position().y, 1);
    EXPECT_FALSE(node->Find<SpriteRenderer>("trim3")->sprite());
    figure->SetLevel(3);
    EXPECT_TRUE(node->Find<SpriteRenderer>("trim3")->sprite());
    EXPECT_FALSE(node->Find<SpriteRenderer>("trim4")->sprite());

    const Node* head = node->Find("head");
    figure->SetSprite("Hero_1");
    EXPECT_EQ(node->Find("body/head"), head);
    EXPECT_TRUE(node->Find("head/flag")->IsActive());
    EXPECT_FALSE(node->Find("trim3")->IsActive());

    const Node* copy = node->Clone(nullptr);
    Play(0.1f);
    EXPECT_EQ(copy->Get<Figure>()->sprite(), "Hero_1");
    EXPECT_EQ(copy->AllInChildren<SpriteRenderer>(false).size(),
              node->AllInChildren<SpriteRenderer>(false).size());
}

TEST_F(Drawing, AClipMovesAPartFromWhereTheCurrentPictureHasIt) {
    Node* node = Make(R"(<Figure sprite="Tower_2" with="Animator" start="nod">
                           <state name="nod" loop="true">
                             <track target="head" property="y" keys="0:0, 1:0"/>
                             <track target="footL" property="rotation" keys="0:9, 1:9" optional="true"/>
                           </state>
                         </Figure>)");
    Play(0.1f);
    node->Get<Figure>()->SetSprite("Hero_1");
    Play(0.1f);
    EXPECT_EQ(node->Find("footL")->localRotation(), 9);
    EXPECT_EQ(node->Find("head")->position(), Make(R"(<Figure sprite="Hero_1"/>)")->Find("head")->position());
}

TEST_F(Drawing, TheCameraConvertsBothWays) {
    Screen::SetSize(500, 1000);
    const Camera* camera = Make(R"(<Camera size="10" position="3 4"/>)")->Get<Camera>();
    EXPECT_EQ(camera->WorldToScreen({3, 14}), (Vec2{250, 1000}));
    EXPECT_LT(Distance(camera->ScreenToWorld({}), {-2, -6}), 1e-4f);
}

// A box over the whole screen hides what was drawn before it only when it is opaque, upright and unclipped.
TEST(DrawList, AnOpaqueBoxOverTheScreenDropsWhatItHides) {
    const Rect screen{{}, {100, 200}};
    const Rect beyond{{-10, -10}, {110, 210}};
    struct Case {
        const char* what;
        std::function<void(DrawList&)> cover;
        bool hides;
    };
    const std::vector<Case> cases{
        {"opaque", [&](DrawList& list) { list.Box(beyond, Color::White()); }, true},
        {"exactly the screen", [&](DrawList& list) { list.Gradient(screen, Color::White(), Color::Black()); },
         true},
        {"translucent", [&](DrawList& list) { list.Box(beyond, Color::White().WithAlpha(0.99f)); }, false},
        {"faded",
         [&](DrawList& list) {
             list.SetOpacity(0.5f);
             list.Box(beyond, Color::White());
         },
         false},
        {"short of an edge",
         [&](DrawList& list) {
             list.Box({{0, 0}, {100, 199}}, Color::White());
         },
         false},
        {"clipped",
         [&](DrawList& list) {
             list.PushClip({{0, 0}, {50, 50}});
             list.Box(beyond, Color::White());
         },
         false},
        {"turned",
         [&](DrawList& list) {
             list.SetTransform(Affine::From({50, 100}, 30, {1, 1}));
             list.Box(Rect::Around({}, {400, 400}), Color::White());
         },
         false},
    };
    for (const Case& test : cases) {
        Atlas atlas;
        DrawList list{atlas};
        list.Begin(screen.max);
        list.Box({{10, 10}, {20, 20}}, Color::Black());
        test.cover(list);
        list.Box({{30, 30}, {40, 40}}, Color::Black());
        EXPECT_EQ(list.vertices().size(), test.hides ? 8u : 12u) << test.what;
        // What is left still forms whole draw calls from the first vertex and index on.
        EXPECT_EQ(list.batches().front().firstVertex, 0) << test.what;
        EXPECT_EQ(list.batches().front().firstIndex, 0) << test.what;
        int indices = 0;
        for (const DrawList::Batch& batch : list.batches()) {
            indices += batch.indexCount;
        }
        EXPECT_EQ(indices, static_cast<int>(list.indices().size())) << test.what;
    }
}

// Each picture and box is two triangles that cover its rectangle exactly, with its own corners of the atlas,
// however many came before it in the draw call.
TEST(DrawList, EveryQuadIsTwoTrianglesOverItsRectangle) {
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 200});
    const std::vector<Rect> rects{{{10, 10}, {20, 30}}, {{40, 50}, {70, 60}}, {{5, 100}, {95, 190}}};
    list.Box(rects[0], Color::Black());
    list.Image(Sprite::Find("Mon_Slime"), rects[1]);
    list.Box(rects[2], Color::White());
    ASSERT_EQ(list.batches().size(), 1u);
    ASSERT_EQ(list.indices().size(), 6 * rects.size());
    for (std::size_t quad = 0; quad < rects.size(); ++quad) {
        // Screen pixels from the top left.
        const Rect& rect = rects[quad];
        const Rect screen{{rect.min.x, 200 - rect.max.y}, {rect.max.x, 200 - rect.min.y}};
        float area = 0;
        std::set<std::pair<float, float>> corners;
        std::set<std::pair<float, float>> uvs;
        for (std::size_t triangle = 0; triangle < 2; ++triangle) {
            std::array<Vec2, 3> points;
            for (std::size_t corner = 0; corner < 3; ++corner) {
                const auto index =
                    static_cast<std::size_t>(list.indices().at(6 * quad + 3 * triangle + corner));
                ASSERT_GE(index, 4 * quad);
                ASSERT_LT(index, 4 * quad + 4);
                const DrawList::Vertex& vertex = list.vertices().at(index);
                points[corner] = vertex.position;
                corners.insert({vertex.position.x, vertex.position.y});
                uvs.insert({vertex.uv.x, vertex.uv.y});
            }
            area += std::abs(Cross(points[1] - points[0], points[2] - points[0])) / 2;
        }
        EXPECT_FLOAT_EQ(area, screen.Size().x * screen.Size().y) << quad;
        EXPECT_THAT(corners,
                    ElementsAre(std::pair{screen.min.x, screen.min.y}, std::pair{screen.min.x, screen.max.y},
                                std::pair{screen.max.x, screen.min.y}, std::pair{screen.max.x, screen.max.y}))
            << quad;
        // A box takes one white texel; a picture its whole region.
        EXPECT_EQ(uvs.size(), quad == 1 ? 4u : 1u) << quad;
    }
}

// The list remembers the regions of a frame's rasters: each size and look keeps its own, and a new frame, in
// which the atlas may have packed its pages afresh, asks again.
TEST(DrawList, APictureTakesTheRasterOfItsSizeAndLookInEveryFrame) {
    const Sprite slime = Sprite::Find("Mon_Slime");
    const auto uvsOf = [](const DrawList& list, std::size_t quad) {
        std::vector<std::pair<float, float>> uvs;
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const Vec2 uv = list.vertices().at(4 * quad + corner).uv;
            uvs.emplace_back(uv.x, uv.y);
        }
        return uvs;
    };
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 200});
    Paint flashed;
    flashed.flash = Color::White();
    list.Image(slime, {{0, 0}, {10, 10}});
    list.Image(slime, {{0, 0}, {80, 80}});
    // The picture, then its silhouette over it.
    list.Image(slime, {{20, 20}, {30, 30}}, flashed);
    list.Image(slime, {{40, 40}, {50, 50}});
    ASSERT_EQ(list.vertices().size(), 5 * 4u);
    EXPECT_NE(uvsOf(list, 0), uvsOf(list, 1));
    EXPECT_EQ(uvsOf(list, 0), uvsOf(list, 2));
    EXPECT_NE(uvsOf(list, 0), uvsOf(list, 3));
    EXPECT_EQ(uvsOf(list, 0), uvsOf(list, 4));

    // A taller screen starts the atlas afresh, where a fresh list finds the picture too.
    list.Begin({100, 2000});
    list.Image(slime, {{0, 0}, {10, 10}});
    Atlas freshAtlas;
    DrawList fresh{freshAtlas};
    fresh.Begin({100, 2000});
    fresh.Image(slime, {{0, 0}, {10, 10}});
    EXPECT_EQ(uvsOf(list, 0), uvsOf(fresh, 0));
    // Page numbers are never reused: a region of the forgotten pages would name one.
    EXPECT_TRUE(atlas.pages().contains(list.batches().at(0).page));
}

// A sky across the screen under an opaque ground keeps only the part above it, with the colours it had there,
// and is left whole by a cover that does not hide an end of it for sure.
TEST(DrawList, AnOpaqueBandTakesTheEndItCoversFromAnEarlierOne) {
    // The sky fills the upper 200 pixels of a screen 300 high. Local y goes up: its top is red 0 at y 300,
    // its bottom red 200 at y 100.
    const Vec2 screen{100, 300};
    const Color skyTop{0, 0, 1, 1};
    const Color skyBottom{200 / 255.0f, 0, 1, 1};
    struct Case {
        const char* what;
        Rect cover;
        float keptTop;  // In the vertices' pixels, y down.
        float keptBottom;
        std::function<void(DrawList&)> before = [](DrawList&) {};
    };
    const std::vector<Case> cases{
        {"its lower half", {{-5, -5}, {105, 200}}, 0, 100},
        {"its upper quarter", {{0, 250}, {100, 400}}, 50, 200},
        {"all but its top row", {{0, 0}, {100, 299}}, 0, 1},
        {"all of it", {{0, 50}, {100, 350}}, 200, 200},
        {"its middle", {{0, 150}, {100, 250}}, 0, 200},
        {"short of the width", {{1, 0}, {100, 200}}, 0, 200},
        {"translucent", {{0, 0}, {100, 200}}, 0, 200, [](DrawList& list) { list.SetOpacity(0.5f); }},
        {"clipped",
         {{0, 0}, {100, 200}},
         0,
         200,
         [](DrawList& list) {
             list.PushClip({{0, 0}, {100, 250}});
         }},
    };
    for (const Case& test : cases) {
        Atlas atlas;
        DrawList list{atlas};
        list.Begin(screen);
        list.Gradient({{0, 100}, {100, 300}}, skyTop, skyBottom);
        list.Box({{40, 140}, {60, 160}}, Color::Black());
        test.before(list);
        list.Box(test.cover, Color::White());
        ASSERT_EQ(list.vertices().size(), 12u) << test.what;
        float top = 1000;
        float bottom = -1000;
        for (int corner = 0; corner < 4; ++corner) {
            const DrawList::Vertex& vertex = list.vertices()[corner];
            top = std::min(top, vertex.position.y);
            bottom = std::max(bottom, vertex.position.y);
            // The red of the gradient is the pixel's y.
            EXPECT_EQ(vertex.color[0], static_cast<int>(vertex.position.y)) << test.what;
        }
        EXPECT_EQ(top, test.keptTop) << test.what;
        EXPECT_EQ(bottom, test.keptBottom) << test.what;
        // What was drawn between them is untouched.
        EXPECT_EQ(list.vertices()[4].position.y, 160) << test.what;
    }
}

TEST(Sprite, LevelsAddPartsAndUnknownNamesThrow) {
    EXPECT_THAT(Sprite::Find("Tower_2").artwork().svg, Not(HasSubstr("trim3")));
    EXPECT_THAT(Sprite::Find("Tower_2@3").artwork().svg, HasSubstr("trim3"));
    EXPECT_THROW(Sprite::Find("NoSuchSprite"), Error);
    EXPECT_THROW(Sprite::Find("Tower_2@"), Error);
}

TEST(Sprite, EveryFileCanBeCutIntoPartsAndShowsSomething) {
    for (const std::filesystem::path& file : Sprite::Files()) {
        const std::string name = file.stem();
        EXPECT_NO_THROW(Rig::Find(name)) << name;
        const Sprite sprite = Sprite::Find(name);
        Atlas atlas;
        SpriteRegion(atlas, sprite.artwork(), 32 / std::max(sprite.size().x, sprite.size().y),
                     SpriteLook::Plain);
        const auto isPainted = [](const Bitmap::Pixel& pixel) { return pixel[3] > 0; };
        EXPECT_TRUE(std::ranges::any_of(atlas.TakeUploads().at(0).bitmap.pixels, isPainted)) << name;
    }
}

// A smooth gradient shown across the screen is rasterised small and stretched; other pictures keep their
// size.
TEST(Sprite, AGradientWithALargestRasterIsNotRasterisedBeyondIt) {
    const auto rasterSide = [](std::string_view name, float pixels) {
        const Sprite sprite = Sprite::Find(name);
        Atlas atlas;
        SpriteRegion(atlas, sprite.artwork(), pixels / std::max(sprite.size().x, sprite.size().y),
                     SpriteLook::Plain);
        // Less the atlas's border of one pixel all round.
        const std::vector<Atlas::Upload> uploads = atlas.TakeUploads();
        const Bitmap& bitmap = uploads.at(0).bitmap;
        return std::max(bitmap.width, bitmap.height) - 2;
    };
    ASSERT_EQ(Sprite::Find("Kit_Fade").artwork().largestRaster, 256);
    EXPECT_LE(rasterSide("Kit_Fade", 1600), 256);
    EXPECT_GE(rasterSide("Kit_Fade", 100), 100);
    EXPECT_GE(rasterSide("Kit_Rays", 1600), 1600);
}

TEST(Atlas, NeverOverlapsAndForgetsWhatIsNoLongerShown) {
    Atlas atlas;
    const auto show = [&atlas](std::uint32_t id) {
        const int side = 20 + static_cast<int>(id * 37 % 300);
        return atlas.Get({.id = id}, [side] { return AtlasPicture{Bitmap(side, 340 - side)}; });
    };
    atlas.BeginFrame(960);
    std::vector<AtlasRegion> regions;
    while (atlas.pages().size() < 2) {
        regions.push_back(show(static_cast<std::uint32_t>(regions.size())));
    }
    const auto upright = [](const Rect& uv) { return Rect{{uv.min.x, uv.max.y}, {uv.max.x, uv.min.y}}; };
    for (std::size_t a = 0; a < regions.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            ASSERT_FALSE(regions[a].page == regions[b].page &&
                         upright(regions[a].uv).Overlaps(upright(regions[b].uv)));
        }
    }
    atlas.BeginFrame(960);
    EXPECT_EQ(show(0).page, regions[0].page);
    for (int frame = 0; frame < 200; ++frame) {
        atlas.BeginFrame(960);
    }
    EXPECT_NE(show(0).page, regions[0].page);
    EXPECT_EQ(atlas.pages().size(), 1u);
}

// The next screen's pictures take the room that the last one left, across two pages, and its draws alternate
// between them. Once the last screen's pictures have not been shown for a while, the shown ones are packed
// afresh on one page from the pixels kept, without drawing them again.
TEST(Atlas, PacksTheShownScreenOnOnePageOnceTheLastIsForgotten) {
    Atlas atlas;
    int made = 0;
    const auto show = [&](std::uint32_t id, int side) {
        return atlas
            .Get({.id = id},
                 [&made, side] {
                     ++made;
                     return AtlasPicture{Bitmap(side, side)};
                 })
            .page;
    };
    atlas.BeginFrame(960);
    for (std::uint32_t id = 0; id < 36; ++id) {
        show(id, 300);
    }
    ASSERT_EQ(atlas.pages().size(), 1u);
    const auto showNext = [&] {
        atlas.BeginFrame(960);
        std::set<int> pages;
        for (std::uint32_t id = 100; id < 200; ++id) {
            pages.insert(show(id, 40));
        }
        return pages;
    };
    ASSERT_EQ(showNext().size(), 2u);
    const int drawn = made;
    std::set<int> pages;
    for (int frame = 0; frame < 200; ++frame) {
        pages = showNext();
    }
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(made, drawn);
    ASSERT_EQ(atlas.pages().size(), 1u);
    const std::vector<Atlas::Upload> uploads = atlas.TakeUploads();
    EXPECT_EQ(std::ranges::count(uploads, *pages.begin(), &Atlas::Upload::page), 100);
    EXPECT_TRUE(std::ranges::all_of(
        uploads, [&](const Atlas::Upload& upload) { return atlas.pages().contains(upload.page); }));
}

// Pictures of ever taller shapes pack so poorly that a few fill several pages, and even packed afresh they
// would fill most of one. That must not happen again and again while they stay on show.
TEST(Atlas, KeepsAPoorlyPackedSetThatIsStillShown) {
    Atlas atlas;
    std::vector<int> heights;
    for (int height = 8, stacked = 0; stacked < 4000; height = height * 13 / 10 + 6) {
        heights.push_back(height);
        stacked += height + height / 8;
    }
    const auto showAll = [&] {
        atlas.BeginFrame(960);
        int page = 0;
        for (std::size_t i = 0; i < heights.size(); ++i) {
            const int height = heights[i];
            page = atlas
                       .Get({.id = static_cast<std::uint32_t>(i)},
                            [height] { return AtlasPicture{Bitmap(250, height)}; })
                       .page;
        }
        return page;
    };
    for (int frame = 0; frame < 70; ++frame) {
        showAll();
    }
    ASSERT_GE(atlas.pages().size(), 2u);
    const int settled = showAll();
    for (int frame = 0; frame < 200; ++frame) {
        showAll();
    }
    EXPECT_EQ(showAll(), settled);
}

}  // namespace
}  // namespace engine
