#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <span>

#include "engine/core/workers.h"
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
#include "engine/render/world_text.h"
#include "engine/scene/property.h"
#include "engine/text/text_layout.h"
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

// Within a group the items go by their order, then by the tree: the first group's come in that order, the
// second's do not.
TEST_F(Drawing, AGroupsItemsGoByTheirOrderThenByTheTree) {
    Make(R"(<Node>
        <Camera/>
        <SortingGroup position="0 1">
          <Shape color="#010000" position="-3 0"/>
          <Shape color="#020000" position="-2 0" order="1"/>
          <Shape color="#030000" position="-1 0" order="1"/>
        </SortingGroup>
        <SortingGroup>
          <Shape color="#070000" position="0 -1" order="2"/>
          <Shape color="#040000" position="1 -1"/>
          <Shape color="#060000" position="2 -1" order="1"/>
          <Shape color="#050000" position="3 -1"/>
        </SortingGroup>
      </Node>)");
    EXPECT_THAT(RedsDrawn(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
}

// A battle's many stacks, whose layers, orders and heights the sort packs into numbers: orders far apart and
// below zero, heights above and below the middle, and ties of all three, which keep the order of the tree.
TEST_F(Drawing, ManyStacksSortByLayerOrderAndHeightThenByTheTree) {
    Screen::SetSize(540, 960);
    Make(R"(<Camera size="10"/>)");
    constexpr std::array kLayers{SortLayer::Floor, SortLayer::Units, SortLayer::Air, SortLayer::Effects};
    constexpr std::array kOrders{-70000, -300, -1, 0, 2, 255, 256, 70000};
    struct Placed {
        int id;
        SortLayer layer;
        int order;
        float depth;
    };
    std::vector<Placed> placed;
    std::uint32_t seed = 11;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8 & 0xFFFF) % below;
    };
    for (int id = 1; id <= 900; ++id) {
        const SortLayer layer = kLayers.at(next(kLayers.size()));
        const int order = kOrders.at(next(kOrders.size()));
        const float y = static_cast<float>(static_cast<int>(next(33)) - 16) / 2;
        Make(fmt::format(
            R"(<Shape size="0.1 0.1" color="#{:02X}{:02X}00" position="{} {}" sort="{}" order="{}"/>)",
            id & 0xFF, id >> 8, static_cast<int>(next(9)) - 4, y, EnumName(layer), order));
        const bool byHeight = layer == SortLayer::Units || layer == SortLayer::Air;
        placed.push_back({id, layer, order, byHeight ? -y : 0});
    }
    std::ranges::stable_sort(placed, [](const Placed& a, const Placed& b) {
        return std::tie(a.layer, a.order, a.depth) < std::tie(b.layer, b.order, b.depth);
    });
    std::vector<int> expected;
    expected.reserve(placed.size());
    for (const Placed& shape : placed) {
        expected.push_back(shape.id);
    }

    Draw();
    std::vector<int> drawn;
    for (const DrawList::Vertex& vertex : list.vertices()) {
        drawn.push_back(vertex.color[0] | vertex.color[1] << 8);
    }
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn, expected);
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
    // A node's only renderer, switched off and on, and joined by a second one.
    shape->Get<ShapeRenderer>()->SetEnabled(false);
    EXPECT_THAT(RedsDrawn(), ElementsAre(255));
    shape->Get<ShapeRenderer>()->SetEnabled(true);
    shape->Add<ShapeRenderer>()->SetColor(Color::Hex(0x050000));
    EXPECT_THAT(RedsDrawn(), ElementsAre(3, 5, 255));
}

// The walk goes down only to the children that have something switched on to draw on or below them, and
// keeps its note of them until the tree changes: whatever changes below a node shows in the next frame.
TEST_F(Drawing, TheWalkFindsWhatDrawsAfterEveryChangeOfTheTree) {
    Make("<Camera/>");
    Node* top = Make(R"(<Node>
        <Node name="empty"/>
        <Node name="holder"><Node name="deep"/></Node>
        <Shape name="shape" color="#010000"/>
      </Node>)");
    Node* empty = top->Find("empty");
    Node* holder = top->Find("holder");
    Node* deep = top->Find("deep");
    Node* shape = top->Find("shape");
    const auto paint = [](Node* node, int red) {
        node->Add<ShapeRenderer>()->SetColor(Color::Hex(static_cast<std::uint32_t>(red) << 16));
    };
    EXPECT_THAT(RedsDrawn(), ElementsAre(1));
    // A renderer deep below nodes that drew nothing.
    paint(deep, 2);
    EXPECT_THAT(RedsDrawn(), ElementsAre(2, 1));
    holder->SetActive(false);
    Node::Create("spare", top);
    EXPECT_THAT(RedsDrawn(), ElementsAre(1));
    // Switched off and on below a node that is off, and a new node there.
    deep->SetActive(false);
    paint(Node::Create("new", deep), 3);
    holder->SetActive(true);
    EXPECT_THAT(RedsDrawn(), ElementsAre(1));
    holder->SetActive(false);
    deep->SetActive(true);
    holder->SetActive(true);
    EXPECT_THAT(RedsDrawn(), ElementsAre(2, 3, 1));
    // Moved, reordered, made and destroyed.
    deep->SetParent(empty);
    shape->SetAsFirstSibling();
    EXPECT_THAT(RedsDrawn(), ElementsAre(1, 2, 3));
    paint(Node::Create("inner", Node::Create("outer", holder)), 4);
    EXPECT_THAT(RedsDrawn(), ElementsAre(1, 2, 3, 4));
    deep->Destroy();
    Play(1.0f / 60);
    EXPECT_THAT(RedsDrawn(), ElementsAre(1, 4));
    paint(empty, 5);
    EXPECT_THAT(RedsDrawn(), ElementsAre(1, 5, 4));
    empty->SetSiblingIndex(2);
    EXPECT_THAT(RedsDrawn(), ElementsAre(1, 4, 5));
}

// A sprite keeps the rectangle it covers: after each change of its size, pivot or picture, in code, by a clip
// or copied, it draws where a sprite made with those settings draws.
TEST_F(Drawing, ASpriteDrawsWhereItsLatestSizePivotAndPictureSay) {
    // Two pictures of other proportions.
    std::vector<std::string> names;
    std::vector<float> shapes{1};
    for (const std::filesystem::path& file : Sprite::Files()) {
        const Vec2 size = Sprite::Find(file.stem().string()).size();
        if (std::abs(size.x / size.y - shapes.back()) > 0.2f) {
            names.push_back(file.stem().string());
            shapes.push_back(size.x / size.y);
        }
        if (names.size() == 2) {
            break;
        }
    }
    ASSERT_EQ(names.size(), 2u);
    const auto drawn = [&](const SpriteRenderer& sprite) {
        list.Begin({200, 200});
        list.SetTransform({{20, 0}, {0, 20}, {100, 100}});
        sprite.Draw(list, {});
        std::vector<Vec2> corners;
        for (const DrawList::Vertex& vertex : list.vertices()) {
            corners.push_back(vertex.position);
        }
        return corners;
    };
    SpriteRenderer& changed = *Make(fmt::format(R"(<Sprite sprite="{}"/>)", names[0]))->Get<SpriteRenderer>();
    const auto property = [&](std::string_view name, const PropertyValue& value) {
        Property found;
        ASSERT_TRUE(changed.FindProperty(name, found));
        found.set(value);
    };
    struct Case {
        std::function<void()> change;
        std::string made;
    };
    const std::vector<Case> cases{
        {[&] {
             changed.SetSize(Vec2{2, 1});
         },
         R"(sprite="{0}" size="2 1")"},
        {[&] {
             changed.SetPivot({0, 1});
         },
         R"(sprite="{0}" size="2 1" pivot="0 1")"},
        {[&] { changed.SetSize(3); }, R"(sprite="{0}" size="3" pivot="0 1")"},
        {[&] { changed.SetSprite(names[1]); }, R"(sprite="{1}" size="3" pivot="0 1")"},
        {[&] {
             property("size", {{1.5f, 0.5f}});
         },
         R"(sprite="{1}" size="1.5 0.5" pivot="0 1")"},
        {[&] {
             changed.SetSize(2.5f);
             property("sprite", {{}, names[0]});
         },
         R"(sprite="{0}" size="2.5" pivot="0 1")"},
    };
    for (std::size_t test = 0; test < cases.size(); ++test) {
        cases[test].change();
        const Node* made = Make(
            fmt::format("<Sprite {}/>", fmt::format(fmt::runtime(cases[test].made), names[0], names[1])));
        const std::vector<Vec2> expected = drawn(*made->Get<SpriteRenderer>());
        ASSERT_FALSE(expected.empty()) << test;
        EXPECT_EQ(drawn(changed), expected) << test;
        SpriteRenderer& copy = *Make("<Sprite/>")->Get<SpriteRenderer>();
        copy.CopyFrom(changed);
        EXPECT_EQ(drawn(copy), expected) << test;
    }
}

// A figure's rim is drawn first, behind every one of its parts, in the rim's colour.
TEST_F(Drawing, AFiguresRimIsDrawnBehindAllItsParts) {
    Make("<Camera/>");
    Make(R"(<Figure sprite="Hero_1" size="2" rim="#FF0000"/>)");
    Draw();
    const auto isRim = [](const DrawList::Vertex& vertex) {
        return vertex.color[0] == 255 && vertex.color[1] == 0 && vertex.color[2] == 0;
    };
    const DrawList::Vertices& vertices = list.vertices();
    const auto firstPart = std::ranges::find_if_not(vertices, isRim);
    EXPECT_GT(firstPart - vertices.begin(), 0);
    ASSERT_NE(firstPart, vertices.end());
    EXPECT_TRUE(std::none_of(firstPart, vertices.end(), isRim));
}

// A renderer's colouring lies on its group's: the tints multiply, the stronger flash shows, its own rim and
// grey win over the group's, and a hit's flash fades over its time.
TEST_F(Drawing, ARenderersPaintLiesOnItsGroups) {
    SortingGroup& plain = *Make("<SortingGroup/>")->Get<SortingGroup>();
    SortingGroup& own =
        *Make(R"(<SortingGroup color="#FF000080" rim="#00FF00" grey="true"/>)")->Get<SortingGroup>();
    Paint group(Color{0.5f, 1, 1, 1});
    group.flash = Color{0, 0, 1, 0.3f};
    group.outline = Color{0, 0, 1, 1};

    const Paint under = plain.PaintOver(group);
    EXPECT_EQ(under.tint, group.tint);
    EXPECT_EQ(under.flash, group.flash);
    EXPECT_EQ(under.outline, group.outline);
    EXPECT_FALSE(under.grey);
    const Paint over = own.PaintOver(group);
    EXPECT_EQ(over.tint, (Color{0.5f, 0, 0, own.color().a}));
    EXPECT_EQ(over.outline, (Color{0, 1, 0, 1}));
    EXPECT_TRUE(over.grey);

    plain.Flash(0.2f);
    struct Case {
        float after;
        float strength;
    };
    // Stronger than the group's flash until it has faded below it.
    for (const Case& test : {Case{0, 1}, Case{0.1f, 0.5f}, Case{0.05f, 0.3f}, Case{0.1f, 0.3f}}) {
        Play(test.after);
        const Paint flashed = plain.PaintOver(group);
        EXPECT_NEAR(flashed.flash.a, test.strength, 1e-3f) << test.after;
        // Its own flash is white, the group's blue.
        EXPECT_EQ(flashed.flash.r, test.strength > 0.3f ? 1 : 0) << test.after;
    }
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

// Texts of the same words on many nodes, as damage numbers are, share one layout; a text in Han characters,
// whose font follows the language, or one with markup is laid out for itself. Each draws as its text laid out
// afresh at that moment, though the same words were drawn before, in another language.
TEST_F(Drawing, AWorldTextDrawsAsItsTextLaidOutAfresh) {
    const auto drawnBy = [](const std::function<void(DrawList&)>& draw) {
        Atlas packer;
        DrawList into{packer};
        into.Begin(Screen::size());
        draw(into);
        // Where it lies, and the picture's pixels.
        const auto bytes = std::as_bytes(std::span(into.vertices()));
        std::vector<std::byte> drawn(bytes.begin(), bytes.end());
        for (const Atlas::Upload& upload : packer.TakeUploads()) {
            const auto pixels = std::as_bytes(std::span(upload.bitmap.pixels));
            drawn.insert(drawn.end(), pixels.begin(), pixels.end());
        }
        return drawn;
    };
    const Paint paint(Color::Hex(0xF0C040));
    const TextPaint look{.color = paint.tint, .outlineColor = Color::Hex(0x2B2140), .outline = 0.13f};
    const std::array<std::pair<std::string_view, std::string_view>, 4> texts{{
        {"1,234", "1,234"},
        {"12", "12"},
        {"\xE7\x9B\xB4\xE8\xA7\x92", "\xE7\x9B\xB4\xE8\xA7\x92"},
        {"&lt;color=#FF0000&gt;7&lt;/color&gt;8", "<color=#FF0000>7</color>8"},
    }};
    for (const std::string_view language : {"en", "ja"}) {
        SetTextLanguage(language);
        for (const auto& [attribute, text] : texts) {
            const WorldText& shown =
                *Make(fmt::format(R"(<WorldText text="{}" size="0.5"/>)", attribute))->Get<WorldText>();
            const std::vector<std::byte> drawn = drawnBy([&](DrawList& into) { shown.Draw(into, paint); });
            const TextLayout fresh(text, {.size = 0.5f});
            EXPECT_FALSE(drawn.empty()) << text;
            EXPECT_EQ(drawn, drawnBy([&](DrawList& into) { fresh.DrawAsOne(into, {}, look); }))
                << text << " in " << language;
        }
    }
    SetTextLanguage("en");
}

// The world's drawing spreads over the workers: the walk over a node's many children, and the drawing
// in runs of the sorted order into parts of the list. The list must be the one that one thread draws, byte
// for byte, with its solid boxes cut by opaque pictures from other runs, a box over the screen that drops
// what came before it, and runs that need pictures the atlas has not packed yet, which are drawn again in
// their turn so that the atlas packs them in the same order.
class SpreadDrawing : public Drawing {
protected:
    void TearDown() override {
        Workers::SetThreads(0);
        Drawing::TearDown();
    }

    // A busy field: a large opaque ground, and under one node a crowd of figures with rims, bars and
    // numbers, dots, and large opaque boxes.
    static void MakeCrowd(std::string_view sizes) {
        Make(R"(<Shape size="10 18" color="#304020" sort="Ground"/>)");
        // A strip high up, drawn first among the crowd, and a box low down, drawn late, that hides part of
        // it.
        Make(R"(<Shape size="10 2" color="#402030" position="0 8.5"/>)");
        Make(R"(<Shape size="12 19" color="#403020" position="0 -1"/>)");
        Node* crowd = Make("<Node/>");
        std::vector<std::string> kinds;
        for (const std::filesystem::path& file : Sprite::Files()) {
            if (file.stem().string().starts_with("Mon_")) {
                kinds.push_back(file.stem().string());
            }
        }
        std::uint32_t seed = 7;
        const auto next = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * range - range / 2;
        };
        for (int i = 0; i < 1200; ++i) {
            const std::string xml =
                i % 2 != 0
                    ? fmt::format(
                          R"(<Shape size="0.3 0.3" color="#60{:02X}00" position="{} {}" sort="Effects"/>)",
                          i % 256, next(10), next(18))
                : i % 184 == 8 ? fmt::format(R"(<Shape size="3 3" color="#50{:02X}00" position="{} {}"/>)",
                                             i % 256, next(10), next(18))
                               : fmt::format(R"(<Figure sprite="{}" size="{}" rim="#FFFFFF" position="{} {}">
                                       <Shape corner="0.1" size="1 0.2" color="#E04040"/>
                                       <WorldText text="{}"/>
                                     </Figure>)",
                                             kinds[static_cast<std::size_t>(i / 2) % kinds.size()],
                                             sizes[static_cast<std::size_t>(i / 2) % sizes.size()] - '0',
                                             next(10), next(18), 100 + i);
            Make(xml)->SetParent(crowd, false);
        }
        // After the crowd, walked while its shares are out: a dot that ties with the crowd's dots in all but
        // the tree's order, and a figure.
        Make(R"(<Shape size="0.3 0.3" color="#61FF00" sort="Effects"/>)");
        Make(fmt::format(R"(<Figure sprite="{}" position="1 1"/>)", kinds.front()));
    }

    struct Frame {
        DrawList::Vertices vertices;
        DrawList::Indices indices;
        std::vector<DrawList::Batch> batches;
    };

    static Frame DrawOn(DrawList& into, std::size_t threads) {
        Workers::SetThreads(threads);
        into.Begin(Screen::size());
        DrawWorld(into);
        // As the app ends a frame: what is hidden must be found the same from the parts.
        into.End();
        return {into.vertices(), into.indices(), into.batches()};
    }

    static void ExpectSame(const Frame& one, const Frame& spread, std::string_view what) {
        const auto bytes = [](const auto& list) { return std::span(std::as_bytes(std::span(list))); };
        ASSERT_GT(one.vertices.size(), 1000u) << what;
        EXPECT_TRUE(std::ranges::equal(bytes(one.vertices), bytes(spread.vertices))) << what;
        EXPECT_EQ(one.indices, spread.indices) << what;
        EXPECT_TRUE(std::ranges::equal(bytes(one.batches), bytes(spread.batches))) << what;
    }

    // Where the atlas put each picture, in its own order.
    static std::vector<std::pair<std::uint32_t, Rect>> Packed(const Atlas& packer) {
        std::vector<std::pair<std::uint32_t, Rect>> packed;
        packer.ForEachPicture([&](const Atlas::Key& key, const AtlasRegion& region, const Bitmap&) {
            packed.emplace_back(key.id, region.uv);
        });
        return packed;
    }
};

TEST_F(SpreadDrawing, TheListIsTheOneThatOneThreadDraws) {
    Screen::SetSize(540, 960);
    Make(R"(<Camera size="10"/>)");
    MakeCrowd("12");
    Draw();
    ExpectSame(DrawOn(list, 1), DrawOn(list, 4), "crowd");
    ExpectSame(DrawOn(list, 1), DrawOn(list, 3), "three threads");
    ExpectSame(DrawOn(list, 1), DrawOn(list, 8), "eight threads");

    // A second atlas in the same state as the first, then pictures of sizes that neither has packed.
    Atlas other;
    DrawList otherList{other};
    DrawOn(otherList, 1);
    MakeCrowd("3");
    const Frame one = DrawOn(list, 1);
    ExpectSame(one, DrawOn(otherList, 4), "new pictures");
    EXPECT_EQ(Packed(atlas), Packed(other));

    // An atlas that packed the crowd's pictures elsewhere, smaller ones first, drawn on the threads that
    // have just drawn them from the first: what they remember of the first atlas's pictures is not its own.
    Atlas third;
    DrawList thirdList{third};
    Screen::SetSize(270, 480);
    DrawOn(thirdList, 1);
    Screen::SetSize(540, 960);
    const Frame once = DrawOn(thirdList, 1);
    DrawOn(list, 4);
    ExpectSame(once, DrawOn(thirdList, 4), "another atlas");

    // Among the crowd: those lower on the screen stand in front of it.
    Make(R"(<Shape size="40 40" color="#203040"/>)");
    const Frame hidden = DrawOn(list, 1);
    EXPECT_LT(hidden.vertices.size(), one.vertices.size());
    ExpectSame(hidden, DrawOn(list, 4), "a box over the screen");
}

// What is drawn over the world (the UI) is drawn beside its runs, into a part of its own added after them:
// the list is the one that drawing it on one thread after the world gives, with an opaque panel that takes
// its place from the world's large boxes, a sprite whose rectangle lies partly off the screen, and a
// picture that the atlas has not packed yet, which waits for the atlas and is drawn after the world.
TEST_F(SpreadDrawing, WhatIsDrawnOverTheWorldIsTheListThatOneThreadDraws) {
    Screen::SetSize(540, 960);
    Make(R"(<Camera size="10"/>)");
    Make(R"(<Shape size="40 40" color="#203040" sort="Background"/>)");
    MakeCrowd("12");
    const Sprite sprite = Sprite::Find(Sprite::Files().front().stem().string());
    float size = 80;
    const std::function<void(DrawList&)> over = [&](DrawList& into) {
        into.Box({{0, 0}, {540, 200}}, Color::Hex(0x402010));
        into.RoundedRect({{20, 700}, {300, 760}}, 12, Color::Hex(0x104020).WithAlpha(0.5f));
        into.Image(sprite, {{500, 400}, {500 + size, 400 + size}});
    };
    const auto drawOn = [&](std::size_t threads) {
        Workers::SetThreads(threads);
        list.Begin(Screen::size());
        const bool beside = DrawWorld(list, over);
        if (!beside) {
            over(list);
        }
        list.End();
        return std::pair{Frame{list.vertices(), list.indices(), list.batches()}, beside};
    };
    drawOn(1);
    const auto [one, drawnByItself] = drawOn(1);
    const auto [spread, drawnBeside] = drawOn(4);
    EXPECT_FALSE(drawnByItself);
    EXPECT_TRUE(drawnBeside);
    ExpectSame(one, spread, "over the world");

    // A size of the picture that the atlas has not packed: drawn after the world, in its turn.
    size = 150;
    const auto [fresh, freshBeside] = drawOn(4);
    EXPECT_FALSE(freshBeside);
    EXPECT_TRUE(drawOn(4).second);
    ExpectSame(drawOn(1).first, fresh, "a picture not packed yet");
}

// A group of many children, walked in shares on several threads, has one stack whose items come from every
// share: sorted by their order, ties in the tree's order, as one thread sorts them. So many that the list is
// drawn in runs, the shares sort what is their own on their threads, and this stack is the main thread's.
TEST_F(SpreadDrawing, AGroupOfManyChildrenSortsItsItemsAsOneThreadDoes) {
    Screen::SetSize(540, 960);
    Make(R"(<Camera size="10"/>)");
    for (const int count : {600, 4800}) {
        Node* group = Make("<SortingGroup/>");
        constexpr std::array kOrders{3, -1, 0, 3, 2, 0, -1};
        std::vector<std::pair<int, int>> placed;
        const int rows = count / 40;
        for (int id = 1; id <= count; ++id) {
            const int order = kOrders.at(static_cast<std::size_t>(id * 5 % 7));
            // Forty to a row, all on the screen.
            const int row = id / 40;
            Make(fmt::format(R"(<Shape size="0.1 0.1" color="#{:02X}{:02X}00" position="{} {}" order="{}"/>)",
                             id & 0xFF, id >> 8, static_cast<float>(id % 40) * 0.2f - 4,
                             static_cast<float>(row) * 8 / static_cast<float>(rows) - 4, order))
                ->SetParent(group, false);
            placed.emplace_back(order, id);
        }
        std::ranges::sort(placed);
        std::vector<int> expected;
        expected.reserve(placed.size());
        for (const auto& [order, id] : placed) {
            expected.push_back(id);
        }
        for (const std::size_t threads : {1, 4}) {
            const Frame frame = DrawOn(list, threads);
            std::vector<int> drawn;
            for (const DrawList::Vertex& vertex : frame.vertices) {
                drawn.push_back(vertex.color[0] | vertex.color[1] << 8);
            }
            drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
            EXPECT_EQ(drawn, expected) << count << " children, " << threads << " threads";
        }
        group->SetActive(false);
    }
}

// A crowd of groups, each with its parts out of the tree's order, walked in shares and drawn in runs: each
// share sorts its groups' parts on its own thread, as one thread sorts them.
TEST_F(SpreadDrawing, ACrowdOfGroupsSortsEachGroupsPartsAsOneThreadDoes) {
    Screen::SetSize(540, 960);
    Make(R"(<Camera size="10"/>)");
    Node* crowd = Make("<Node/>");
    for (int id = 0; id < 1100; ++id) {
        const int line = id / 30;
        Node* group =
            Make(fmt::format(R"(<SortingGroup position="{} {}"/>)", static_cast<float>(id % 30) * 0.25f - 4,
                             static_cast<float>(line) * 0.2f - 4));
        group->SetParent(crowd, false);
        // Later parts go further back, and the last ties with the first.
        for (const int order : {2, 1, 0, 2}) {
            Make(fmt::format(R"(<Shape size="0.2 0.2" color="#{:02X}{:02X}{:02X}" order="{}"/>)", id & 0xFF,
                             id >> 8, order * 60 + 1, order))
                ->SetParent(group, false);
        }
    }
    ExpectSame(DrawOn(list, 1), DrawOn(list, 4), "groups");
}

// A floor whose light squares the clear paints, drawn among runs on several threads, is left to the clear
// as from one.
TEST_F(SpreadDrawing, AFloorIsLeftToTheClearAsFromOneThread) {
    Screen::SetSize(540, 960);
    Make(R"(<Camera size="10"/>)");
    Make(R"(<Shape size="40 40" color="#203040" sort="Background"/>)");
    Make(R"(<Checker size="9 17" cell="1" corner="0.25" light="#86CB5C" dark="#7DC355" sort="Background"/>)");
    MakeCrowd("12");
    Draw();
    const Frame one = DrawOn(list, 1);
    ASSERT_TRUE(list.background());
    ExpectSame(one, DrawOn(list, 4), "a floor");
    EXPECT_EQ(list.background()->g, 0xCB / 255.0f);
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

// A renderer is drawn where its node is at the time, held back by the draw offsets of the node and of its
// ancestors, which hold what physics moves at a point between its last two steps.
TEST_F(Drawing, ARendererIsDrawnWhereItsNodeIsHeldBackByTheDrawOffsets) {
    Screen::SetSize(500, 1000);
    Make(R"(<Camera size="10"/>)");
    Node* parent =
        Make(R"(<Node position="2 0"><Shape name="child" color="#010000" position="0 1"/></Node>)");
    Node* child = parent->Find("child");
    // In pixels from the top left: 50 to a unit, the camera in the middle.
    const auto drawnAt = [&] {
        Draw();
        Vec2 sum;
        for (const DrawList::Vertex& vertex : list.vertices()) {
            sum = sum + vertex.position;
        }
        return sum / static_cast<float>(list.vertices().size());
    };
    EXPECT_LT(Distance(drawnAt(), {350, 450}), 1e-3f);
    parent->SetDrawOffset({-1, 0});
    child->SetDrawOffset({0, -1});
    EXPECT_LT(Distance(drawnAt(), {300, 500}), 1e-3f);
    parent->SetLocalPosition({4, 0});
    EXPECT_LT(Distance(drawnAt(), {400, 500}), 1e-3f);
}

// The walk leaves out plain pictures wholly off the screen before drawing them: one that reaches onto it by
// half a pixel still shows, however its node is turned, scaled, flipped or held back.
TEST_F(Drawing, APictureShowsWhereSomeOfItLiesOnTheScreen) {
    Screen::SetSize(500, 1000);
    // 50 pixels to a unit: the screen runs from -5 to 5 across.
    Make(R"(<Camera size="10"/>)");
    const std::string sprite = Sprite::Files().front().stem().string();
    struct Case {
        const char* node;
        Vec2 drawOffset;
        bool shows;
    };
    // A picture a unit square; turned by 45 degrees it reaches 0.707 from its middle.
    const std::array<Case, 10> cases{{
        {R"(position="5.49 0")", {}, true},
        {R"(position="5.51 0")", {}, false},
        {R"(position="-5.49 3")", {}, true},
        {R"(position="0 10.51")", {}, false},
        {R"(position="5.7 0" rotation="45")", {}, true},
        {R"(position="5.72 0" rotation="45")", {}, false},
        {R"(position="5.9 0" scale="2 2")", {}, true},
        {R"(position="6.1 0" scale="-2 2")", {}, false},
        {R"(position="8 0")", {-3, 0}, true},
        {R"(position="2 0")", {4, 0}, false},
    }};
    // A picture with a rim is drawn by the walk wherever it lies, for its rim, and must find for itself
    // whether it shows.
    for (const std::string_view rim : {"", R"(rim="#FFFFFF")"}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(fmt::format("{} {}", test.node, rim));
            Node* node = Make(fmt::format(R"(<Node {}><Sprite sprite="{}" size="1 1" {}/></Node>)", test.node,
                                          sprite, rim));
            node->SetDrawOffset(test.drawOffset);
            Draw();
            EXPECT_EQ(!list.vertices().empty(), test.shows);
            node->Destroy();
            Play(1.0f / 60);
        }
    }
}

TEST_F(Drawing, TheCameraConvertsBothWays) {
    Screen::SetSize(500, 1000);
    const Camera* camera = Make(R"(<Camera size="10" position="3 4"/>)")->Get<Camera>();
    EXPECT_EQ(camera->WorldToScreen({3, 14}), (Vec2{250, 1000}));
    EXPECT_LT(Distance(camera->ScreenToWorld({}), {-2, -6}), 1e-4f);
}

// The triangles of a list that hold a point, in the vertices' pixels, in the order they are drawn.
std::vector<std::array<std::uint8_t, 4>> ColorsAt(const DrawList& list, Vec2 point) {
    std::vector<std::array<std::uint8_t, 4>> colors;
    for (const DrawList::Batch& batch : list.batches()) {
        for (int i = 0; i + 2 < batch.indexCount; i += 3) {
            std::array<const DrawList::Vertex*, 3> corner{};
            for (std::size_t k = 0; k < 3; ++k) {
                const auto at = static_cast<std::size_t>(batch.firstIndex) + static_cast<std::size_t>(i) + k;
                corner[k] = &list.vertices().at(static_cast<std::size_t>(batch.firstVertex) +
                                                static_cast<std::size_t>(list.indices().at(at)));
            }
            const auto side = [](Vec2 a, Vec2 b, Vec2 p) { return Cross(b - a, p - a); };
            const float d0 = side(corner[0]->position, corner[1]->position, point);
            const float d1 = side(corner[1]->position, corner[2]->position, point);
            const float d2 = side(corner[2]->position, corner[0]->position, point);
            const bool inside = (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
            if (inside) {
                colors.push_back(corner[0]->color);
            }
        }
    }
    return colors;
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
             list.SetTransform(Affine::From({50, 100}, 20, {1, 1}));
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
        list.SetTransform({});
        list.SetOpacity(1);
        list.Box({{30, 30}, {40, 40}}, Color::Black());
        // The first box is at 10 to 20 from the bottom left; the vertices count from the top left. The points
        // keep off the diagonals.
        EXPECT_EQ(ColorsAt(list, {13, 186}).size(), test.hides ? 1u : 2u) << test.what;
        EXPECT_EQ(ColorsAt(list, {33, 166}).size(), 2u) << test.what;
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

// Each small box is two triangles that cover its rectangle exactly, however many came before it in the draw
// call (a large solid one is drawn in pieces, that later opaque ones may cut).
TEST(DrawList, EveryQuadIsTwoTrianglesOverItsRectangle) {
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 200});
    const std::vector<Rect> rects{{{10, 10}, {20, 30}}, {{40, 50}, {70, 60}}, {{5, 100}, {20, 115}}};
    list.Box(rects[0], Color::Black());
    list.Box(rects[1], Color{1, 0, 0, 1});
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
        // A box takes one white texel.
        EXPECT_EQ(uvs.size(), 1u) << quad;
    }
}

// Colours reach the device as bytes, rounded, held between 0 and 1 and faded by the list's opacity. Each
// box comes after one that differs from it in a single channel or in the opacity alone.
TEST(DrawList, ColoursBecomeBytesHeldToTheirRange) {
    struct Case {
        Color color;
        float opacity;
        std::array<std::uint8_t, 4> bytes;
    };
    const std::vector<Case> cases{
        {{-0.5f, 0.5f, 2, 1}, 0.5f, {0, 128, 255, 128}}, {{-0.5f, 0.5f, 2, 1}, 1, {0, 128, 255, 255}},
        {{0.3f, 1, 0, 0.999f}, 1, {77, 255, 0, 255}},    {{0.3f, 1, 0, 0.5f}, 1, {77, 255, 0, 128}},
        {{0.3f, 1, 0.2f, 0.5f}, 1, {77, 255, 51, 128}},  {{0.3f, 0, 0.2f, 0.5f}, 1, {77, 0, 51, 128}},
        {{0, 0, 0.2f, 0.5f}, 1, {0, 0, 51, 128}},        {{0, 0, 0.2f, 0.5f}, 0.25f, {0, 0, 51, 32}},
        {{0, 0, 0.2f, 1}, 0.25f, {0, 0, 51, 64}},
    };
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 200});
    for (std::size_t box = 0; box < cases.size(); ++box) {
        const Case& test = cases[box];
        list.SetOpacity(test.opacity);
        list.Box({{0, 0}, {10, 10}}, test.color);
        EXPECT_EQ(list.vertices().at(4 * box).color, test.bytes) << box;
    }
}

// A line blends its width and colour from its first point to its last, and fades out over a pixel on each
// side; a ring of one width and colour closes on itself, its triangles tiling the band round the circle.
TEST(DrawList, ALineBlendsAlongItselfAndARingClosesOnItself) {
    Atlas atlas;
    DrawList list{atlas};
    const std::array<Vec2, 3> points{Vec2{10, 50}, Vec2{30, 50}, Vec2{50, 50}};
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 0.5f};
    using Bytes = std::array<std::uint8_t, 4>;
    const Bytes redBytes{255, 0, 0, 255};
    const std::array<Bytes, 3> blend{{redBytes, {128, 0, 128, 191}, {0, 0, 255, 128}}};
    struct Case {
        Vec2 widths;
        Color end;
        std::array<float, 3> cores;
        std::array<Bytes, 3> inside;
    };
    const std::vector<Case> cases{
        {{2, 6}, blue, {0.5f, 1.5f, 2.5f}, blend},
        {{2, 6}, red, {0.5f, 1.5f, 2.5f}, {redBytes, redBytes, redBytes}},
        {{4, 4}, blue, {1.5f, 1.5f, 1.5f}, blend},
    };
    for (std::size_t test = 0; test < cases.size(); ++test) {
        const Case& line = cases[test];
        list.Begin({100, 100});
        list.Line(points, line.widths.x, line.widths.y, red, line.end);
        ASSERT_EQ(list.vertices().size(), 12u);
        ASSERT_EQ(list.indices().size(), 36u);
        for (std::size_t point = 0; point < points.size(); ++point) {
            // From the top of the screen: the outer edge, the core's edge, its other edge and the outer one.
            const float core = line.cores[point];
            const std::array<float, 4> heights{50 + core + 1, 50 + core, 50 - core, 50 - core - 1};
            for (std::size_t across = 0; across < 4; ++across) {
                const DrawList::Vertex& vertex = list.vertices()[4 * point + across];
                EXPECT_FLOAT_EQ(vertex.position.x, points[point].x) << test << " " << point;
                EXPECT_FLOAT_EQ(vertex.position.y, heights[across]) << test << " " << point << " " << across;
                Bytes color = line.inside[point];
                if (across == 0 || across == 3) {
                    color[3] = 0;
                }
                EXPECT_EQ(vertex.color, color) << test << " " << point << " " << across;
            }
        }
    }

    list.Begin({100, 100});
    const Vec2 centre{50, 50};
    list.Ring(centre, 20, 3, Color{0, 1, 0, 1});
    const std::size_t sides = list.vertices().size() / 4;
    ASSERT_GE(sides, 12u);
    ASSERT_EQ(list.indices().size(), 18 * sides);
    float area = 0;
    for (std::size_t triangle = 0; triangle < list.indices().size() / 3; ++triangle) {
        std::array<Vec2, 3> corners;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const auto index = static_cast<std::size_t>(list.indices()[3 * triangle + corner]);
            ASSERT_LT(index, list.vertices().size());
            corners[corner] = list.vertices()[index].position;
        }
        area += std::abs(Cross(corners[1] - corners[0], corners[2] - corners[0])) / 2;
    }
    // The first corner, where the ring closes, is mitred as every other.
    const Vec2 screenCentre{centre.x, 100 - centre.y};
    const float firstReach = Distance(list.vertices()[0].position, screenCentre);
    for (std::size_t side = 0; side < sides; ++side) {
        EXPECT_NEAR(Distance(list.vertices()[4 * side].position, screenCentre), firstReach, 1e-3f) << side;
        EXPECT_EQ(list.vertices()[4 * side + 1].color, (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
        EXPECT_EQ(list.vertices()[4 * side + 3].color, (std::array<std::uint8_t, 4>{0, 255, 0, 0}));
    }
    // Its corners lie out along the mitres, a core of a pixel and a pixel of fading on either side of the
    // circle.
    const float half = std::numbers::pi_v<float> / static_cast<float>(sides);
    const float reach = 2 / std::cos(half);
    const float outer = 20 + reach;
    const float inner = 20 - reach;
    const float band = static_cast<float>(sides) / 2 * std::sin(2 * half) * (outer * outer - inner * inner);
    EXPECT_NEAR(area, band, band * 1e-4f);
}

// A line or ring no wider than a pixel is all fading edge: its core has no width, and no triangle is spent on
// it, however the line is drawn; one a hair wider keeps its core.
TEST(DrawList, ALineNoWiderThanAPixelHasNoTrianglesOfNoArea) {
    const auto flat = [](const DrawList& list) {
        int count = 0;
        for (std::size_t i = 0; i + 2 < list.indices().size(); i += 3) {
            const auto at = [&](std::size_t corner) {
                return list.vertices().at(static_cast<std::size_t>(list.indices()[i + corner])).position;
            };
            count += Cross(at(1) - at(0), at(2) - at(0)) == 0 ? 1 : 0;
        }
        return count;
    };
    const std::vector<Vec2> points{{10, 10}, {40, 10}, {40, 30}, {10, 30}, {10, 10}};
    Atlas atlas;
    DrawList list{atlas};
    DrawList::LineCorners kept;
    for (const float width : {0.5f, 1.0f, 1.25f}) {
        const bool cored = width > 1;
        const std::size_t perSide = cored ? 18 : 12;
        list.Begin({100, 100});
        list.Line(points, width, width, Color::White(), Color::White());
        EXPECT_EQ(list.indices().size(), perSide * 4) << width;
        list.Line(points, width, Color::White(), kept);
        EXPECT_EQ(list.indices().size(), perSide * 8) << width;
        for (int again = 0; again < 2; ++again) {
            // The second is drawn from what the first left.
            const std::size_t indices = list.indices().size();
            const std::size_t vertices = list.vertices().size();
            list.Ring({50, 50}, 20, width, Color::White());
            const std::size_t sides = (list.vertices().size() - vertices) / 4;
            EXPECT_GE(sides, 12u) << width;
            EXPECT_EQ(list.indices().size() - indices, perSide * sides) << width << " " << again;
        }
        EXPECT_EQ(flat(list), 0) << width;
    }
}

// The corners of a ribbon lie out along the mitres at its points, worked out for all of its points at once:
// they are to the bit those that working them out point by point gives, through straight runs, turns sharp
// enough to cut the mitre short, doublings back, repeated points and steps too short to have a direction, for
// any count of points, open or closed.
TEST(DrawList, ARibbonsCornersAreThoseOfItsPointsWorkedOutOneByOne) {
    // Each point's mitre as a ribbon worked it out when it took its points one after another.
    const auto corners = [](std::span<const Vec2> points, bool closed, float core) {
        const std::size_t count = points.size();
        std::vector<Vec2> result;
        Vec2 in = closed ? (points[0] - points[count - 1]).Normalized() : Vec2{};
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t next = i + 1 < count ? i + 1 : 0;
            const Vec2 out = closed || i + 1 < count ? (points[next] - points[i]).Normalized() : Vec2{};
            const Vec2 along = (in + out).Normalized();
            const float mitre = 1 / std::max({Dot(along, in), Dot(along, out), 0.5f});
            const Vec2 across = Vec2{-along.y, along.x} * mitre;
            for (const float reach : {-(core + 1), -core, core, core + 1}) {
                const Vec2 corner = points[i] + across * reach;
                result.push_back({corner.x, 100 - corner.y});
            }
            in = out;
        }
        return result;
    };
    const std::vector<std::vector<Vec2>> lines{
        {{10, 10}, {90, 10}},
        {{10, 10}, {50, 10}, {50, 70}},
        {{10, 10}, {60, 13.5f}, {12, 17}, {62.25f, 20}, {20, 80}},
        {{5, 5}, {5, 5}, {9, 7}, {9, 7.000001f}, {30.1f, 41.7f}, {30.1f, 41.7f}},
        {{20, 20},
         {40, 20},
         {20, 20},
         {40, 20.5f},
         {33.3f, 66.6f},
         {71.9f, 12.1f},
         {3, 97},
         {50, 50},
         {51, 49}},
    };
    Atlas atlas;
    DrawList list{atlas};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (std::size_t count = 2; count <= lines[line].size(); ++count) {
            const std::span<const Vec2> points = std::span(lines[line]).first(count);
            list.Begin({100, 100});
            list.Line(points, 3, 3, Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
            const std::vector<Vec2> expected = corners(points, false, 1);
            ASSERT_EQ(list.vertices().size(), expected.size());
            for (std::size_t vertex = 0; vertex < expected.size(); ++vertex) {
                EXPECT_EQ(list.vertices()[vertex].position, expected[vertex])
                    << line << " " << count << " " << vertex;
            }
        }
    }
    for (const float radius : {3.0f, 20.0f, 37.5f, 49.0f}) {
        list.Begin({100, 100});
        const Vec2 centre{50.5f, 49.25f};
        list.Ring(centre, radius, 2, Color{0, 1, 0, 1});
        const std::size_t sides = list.vertices().size() / 4;
        std::vector<Vec2> points;
        for (std::size_t side = 0; side < sides; ++side) {
            points.push_back(centre +
                             Vec2::FromAngle(360 * static_cast<float>(side) / static_cast<float>(sides)) *
                                 radius);
        }
        const std::vector<Vec2> expected = corners(points, true, 0.5f);
        for (std::size_t vertex = 0; vertex < expected.size(); ++vertex) {
            EXPECT_EQ(list.vertices()[vertex].position, expected[vertex]) << radius << " " << vertex;
        }
    }
}

// A ring drawn as in the frame before is drawn from what that frame drew: frame after frame, whatever moved,
// faded or was scaled, and when the atlas has started afresh or more rings than it remembers were drawn, the
// list is the one that a list drawing its rings for the first time gives.
TEST(DrawList, ARingDrawnAgainIsTheRingDrawnAfresh) {
    struct Frame {
        float height = 400;
        float scale = 1;
        float opacity = 1;
        // Rings of these radii, the second of them moved by this much.
        std::vector<float> radii;
        float moved = 0;
        // Whether the atlas starts afresh, its first picture a sprite's.
        bool cleared = false;
    };
    // More rings than the list remembers.
    std::vector<float> many(40);
    for (std::size_t ring = 0; ring < many.size(); ++ring) {
        many[ring] = 3 + static_cast<float>(ring);
    }
    const std::vector<Frame> frames{
        {.radii = {20, 35, 60}},
        {.radii = {20, 35, 60}},
        {.radii = {20, 35, 60}, .moved = 5},
        {.opacity = 0.5f, .radii = {20, 35, 60}, .moved = 5},
        {.scale = 1.5f, .radii = {20, 35, 60}},
        {.height = 3000, .scale = 1.5f, .radii = {20, 35, 60}},
        {.height = 3000, .scale = 1.5f, .radii = {20, 35, 60}},
        {.radii = many},
        {.radii = many},
        {.radii = {20, 35, 60}},
        {.radii = {20, 35, 60}, .cleared = true},
    };
    const auto draw = [](DrawList& list, const Frame& frame) {
        list.Begin({400, frame.height});
        if (frame.cleared) {
            list.Image(Sprite::Find("Mon_Slime"), {{0, 0}, {30, 30}});
        }
        list.SetOpacity(frame.opacity);
        list.SetTransform(Affine::From({200, 150}, 0, {frame.scale, frame.scale}));
        list.Line(std::vector<Vec2>{{-50, -50}, {50, 40}}, 2, 2, Color::White(), Color::White());
        for (std::size_t ring = 0; ring < frame.radii.size(); ++ring) {
            const Vec2 centre{ring == 1 ? frame.moved : 0, 0};
            list.Ring(centre, frame.radii[ring], 3, Color{1, 0.5f, 0.25f, 0.8f});
        }
        const auto bytes = [](const auto& items) {
            const std::span written = std::as_bytes(std::span(items));
            return std::vector<std::byte>(written.begin(), written.end());
        };
        return std::tuple{bytes(list.vertices()), list.indices(), bytes(list.batches())};
    };
    Atlas atlas;
    DrawList kept{atlas};
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        if (frames[frame].cleared) {
            atlas.Clear();
        }
        const auto drawn = draw(kept, frames[frame]);
        ASSERT_GT(std::get<0>(drawn).size(), 0u);
        DrawList fresh{atlas};
        EXPECT_EQ(drawn, draw(fresh, frames[frame])) << frame;
    }
}

// A line whose corners its owner keeps, as a health bar's frame does, is to the bit the line drawn afresh,
// however its transform moves and turns, its scale and opacity change, and its points change.
TEST(DrawList, ALineWithKeptCornersIsTheLineDrawnAfresh) {
    struct Frame {
        Vec2 at{200, 150};
        float degrees = 0;
        float scale = 1;
        float opacity = 1;
        float width = 2;
        bool otherPoints = false;
    };
    const std::vector<Frame> frames{
        {},
        {.at = {203.5f, 151.25f}},
        {.at = {90, 300}, .degrees = 30},
        {.opacity = 0.4f},
        {.scale = 2.5f},
        {.scale = 2.5f, .width = 0.3f},
        {.scale = 0.5f, .otherPoints = true},
        {.scale = 0.5f, .otherPoints = true},
    };
    const std::vector<Vec2> square{{0, -10}, {20, -10}, {20, 10}, {-20, 10}, {-20, -10}, {0, -10}};
    const std::vector<Vec2> bent{{0, -10}, {35, -4}, {5, 18}, {-20, 10}};
    const Color colour{0.2f, 0.1f, 0.3f, 0.9f};
    const auto bytes = [](const DrawList& list) {
        const std::span written = std::as_bytes(std::span(list.vertices()));
        return std::tuple{std::vector<std::byte>(written.begin(), written.end()), list.indices()};
    };
    const auto begin = [](DrawList& list, const Frame& frame) {
        list.Begin({400, 400});
        list.SetOpacity(frame.opacity);
        list.Box({{0, 0}, {10, 10}}, Color::White());
        list.SetTransform(Affine::From(frame.at, frame.degrees, {frame.scale, frame.scale}));
    };
    Atlas atlas;
    DrawList kept{atlas};
    DrawList::LineCorners corners;
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        const std::vector<Vec2>& points = frames[frame].otherPoints ? bent : square;
        if (frame > 0 && frames[frame].otherPoints != frames[frame - 1].otherPoints) {
            corners.corners.clear();
        }
        begin(kept, frames[frame]);
        kept.Line(points, frames[frame].width, colour, corners);
        DrawList fresh{atlas};
        begin(fresh, frames[frame]);
        fresh.Line(points, frames[frame].width, frames[frame].width, colour, colour);
        EXPECT_EQ(bytes(kept), bytes(fresh)) << frame;
    }
}

// The list remembers the regions of its rasters: each size and look keeps its own, and once the atlas has
// packed its pages afresh it asks again.
TEST(DrawList, APictureTakesTheRasterOfItsSizeAndLookInEveryFrame) {
    const Sprite slime = Sprite::Find("Mon_Slime");
    // The uvs of each picture drawn, by where its vertices begin.
    std::vector<std::size_t> starts;
    const auto uvsOf = [&starts](const DrawList& list, std::size_t picture) {
        const std::size_t end = picture + 1 < starts.size() ? starts[picture + 1] : list.vertices().size();
        std::vector<std::pair<float, float>> uvs;
        for (std::size_t vertex = starts.at(picture); vertex < end; ++vertex) {
            const Vec2 uv = list.vertices().at(vertex).uv;
            uvs.emplace_back(uv.x, uv.y);
        }
        return uvs;
    };
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 200});
    Paint flashed;
    flashed.flash = Color::White();
    const auto image = [&](const Rect& rect, const Paint& paint) {
        starts.push_back(list.vertices().size());
        list.Image(slime, rect, paint);
    };
    image({{0, 0}, {10, 10}}, {});
    image({{0, 0}, {19, 19}}, {});
    // The picture, then its silhouette over it.
    image({{20, 20}, {30, 30}}, flashed);
    starts.push_back(starts.back() + uvsOf(list, 0).size());
    image({{40, 40}, {50, 50}}, {});
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_NE(uvsOf(list, 0), uvsOf(list, 1));
    EXPECT_EQ(uvsOf(list, 0), uvsOf(list, 2));
    EXPECT_NE(uvsOf(list, 0), uvsOf(list, 3));
    EXPECT_EQ(uvsOf(list, 0), uvsOf(list, 4));

    // A taller screen starts the atlas afresh, where a fresh list finds the picture too.
    list.Begin({100, 2000});
    starts.clear();
    image({{0, 0}, {10, 10}}, {});
    const std::vector again = uvsOf(list, 0);
    Atlas freshAtlas;
    DrawList fresh{freshAtlas};
    fresh.Begin({100, 2000});
    fresh.Image(slime, {{0, 0}, {10, 10}});
    EXPECT_EQ(again, uvsOf(fresh, 0));
    // Page numbers are never reused: a region of the forgotten pages would name one.
    EXPECT_TRUE(atlas.pages().contains(list.batches().at(0).page));
}

// A fading text whose alpha, with the list's opacity, comes to no byte of alpha leaves every pixel as it was,
// and is not drawn; at the faintest alpha that the device takes, it is.
TEST(DrawList, AFadedTextPaintsNothingOnlyOnceNoAlphaIsLeft) {
    const TextLayout layout("55", {.size = 0.5f, .literal = true});
    struct Case {
        float alpha;
        float opacity;
        bool drawn;
    };
    const Case cases[]{{0.5f / 255 - 1e-6f, 1, false},
                       {0.5f / 255 + 1e-6f, 1, true},
                       {0.02f, 0.05f, false},
                       {0.02f, 0.2f, true},
                       {1, 0, false}};
    Atlas atlas;
    DrawList list{atlas};
    for (const bool asOne : {true, false}) {
        for (const Case& test : cases) {
            list.Begin({400, 400});
            list.SetTransform(Affine::From({200, 100}, 0, {40, 40}));
            list.SetOpacity(test.opacity);
            const TextPaint paint{.color = Color::White().WithAlpha(test.alpha),
                                  .outlineColor = Color::Hex(0x2B2140),
                                  .outline = 0.13f};
            if (asOne) {
                layout.DrawAsOne(list, {}, paint);
            } else {
                layout.Draw(list, {}, paint);
            }
            EXPECT_EQ(!list.vertices().empty(), test.drawn)
                << asOne << " " << test.alpha << " " << test.opacity;
            for (const DrawList::Vertex& vertex : list.vertices()) {
                EXPECT_GT(vertex.color[3], 0);
            }
        }
    }
}

// A text drawn as one picture remembers the picture it drew last: frame after frame, at a new size, back at
// the old one, and once the atlas has started afresh, it draws what a text drawn there for the first time
// draws.
TEST(DrawList, AWholeTextTakesThePictureOfItsSizeInEveryFrame) {
    const TextLayout kept("1,234", {.size = 0.5f, .literal = true});
    const TextPaint paint{
        .color = Color::Hex(0xF0C040), .outlineColor = Color::Hex(0x2B2140), .outline = 0.13f};
    const auto draw = [&](DrawList& list, float height, float scale, const TextLayout& layout) {
        list.Begin({400, height});
        list.SetTransform(Affine::From({200, 100}, 0, {scale, scale}));
        layout.DrawAsOne(list, {}, paint);
        std::vector<std::pair<int, std::array<float, 4>>> drawn;
        for (const DrawList::Vertex& vertex : list.vertices()) {
            drawn.push_back({list.batches().at(0).page,
                             {vertex.position.x, vertex.position.y, vertex.uv.x, vertex.uv.y}});
        }
        return drawn;
    };
    Atlas atlas;
    DrawList list{atlas};
    const std::vector<std::pair<float, float>> frames{{400, 40}, {400, 40},  {400, 90},  {400, 90},
                                                      {400, 40}, {3000, 40}, {3000, 40}, {3000, 200}};
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        const auto [height, scale] = frames[frame];
        const std::vector drawn = draw(list, height, scale, kept);
        // One picture: a quad, or the polygon round what can show of it.
        ASSERT_GE(drawn.size(), 3u) << frame;
        ASSERT_LE(drawn.size(), std::size_t{AtlasRegion::kMostCorners}) << frame;
        const TextLayout fresh("1,234", {.size = 0.5f, .literal = true});
        EXPECT_EQ(drawn, draw(list, height, scale, fresh)) << frame;
        if (frame > 0 && frames[frame] != frames[frame - 1]) {
            EXPECT_NE(drawn, draw(list, frames[frame - 1].first, frames[frame - 1].second, fresh)) << frame;
        }
    }
    // Drawn into another atlas, it takes that atlas's picture.
    Atlas other;
    DrawList otherList{other};
    otherList.Begin({400, 400});
    otherList.Box({{0, 0}, {3, 3}}, Color::White());
    const std::vector drawn = draw(otherList, 3000, 200, kept);
    const TextLayout fresh("1,234", {.size = 0.5f, .literal = true});
    EXPECT_EQ(drawn, draw(otherList, 3000, 200, fresh));
    // Drawn in every frame, a picture with a page of its own stays packed.
    const TextLayout large("1,234,567,890", {.size = 0.5f, .literal = true});
    std::optional<int> page;
    for (int frame = 0; frame < 500; ++frame) {
        ASSERT_FALSE(draw(list, 400, 1000, large).empty()) << frame;
        if (!page) {
            page = list.batches().at(0).page;
            ASSERT_GT(atlas.pages().at(*page).width, 1024) << "a page of its own";
        }
        EXPECT_EQ(list.batches().at(0).page, *page) << frame;
    }
}

// What the list remembers over frames it still says it draws, so that the atlas keeps it: a large picture,
// with a page of its own that the atlas gives up after some frames unused, keeps its page as long as it is
// drawn.
TEST(DrawList, APictureDrawnInEveryFrameStaysPacked) {
    const Sprite slime = Sprite::Find("Mon_Slime");
    Atlas atlas;
    DrawList list{atlas};
    std::optional<int> page;
    for (int frame = 0; frame < 500; ++frame) {
        list.Begin({1000, 1000});
        list.Image(slime, {{100, 100}, {700, 700}});
        ASSERT_EQ(list.batches().size(), 1u) << frame;
        if (!page) {
            page = list.batches()[0].page;
            ASSERT_LT(atlas.pages().at(*page).width, 2048) << "a page of its own";
        }
        EXPECT_EQ(list.batches()[0].page, *page) << frame;
    }
}

// While the atlas is shared it packs nothing: a picture that it does not have yet draws nothing and is noted
// as missed, and is drawn once the atlas has packed it.
TEST(DrawList, APictureMissedWhileTheAtlasIsSharedIsAskedForAgain) {
    const Sprite slime = Sprite::Find("Mon_Slime");
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 200});
    (void)Atlas::TakeMissed();
    atlas.SetShared(true);
    list.Image(slime, {{0, 0}, {10, 10}});
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_TRUE(Atlas::TakeMissed());
    atlas.SetShared(false);
    list.Image(slime, {{0, 0}, {10, 10}});
    EXPECT_EQ(list.vertices().size(), 4u);
    atlas.SetShared(true);
    list.Image(slime, {{0, 0}, {10, 10}});
    EXPECT_EQ(list.vertices().size(), 8u);
    EXPECT_FALSE(Atlas::TakeMissed());
    atlas.SetShared(false);
}

// A large solid box shows only what later opaque ones leave of it, in pieces that keep the colours it had
// there; a cover that is not surely opaque, or that it cannot be cut round, leaves it whole.
TEST(DrawList, ALargeSolidBoxShowsOnlyWhatLaterOpaqueOnesLeave) {
    // The sky fills the upper 200 pixels of a screen 100 wide and 300 high. Local y goes up: its top is red 0
    // at y 300, its bottom red 200 at y 100. Kept parts are in the vertices' pixels, y down.
    const Vec2 screen{100, 300};
    const Color skyTop{0, 0, 1, 1};
    const Color skyBottom{200 / 255.0f, 0, 1, 1};
    struct Case {
        const char* what;
        Rect cover;
        std::vector<Rect> kept;
        std::function<void(DrawList&)> before = [](DrawList&) {};
    };
    const std::vector<Case> cases{
        {"its lower half", {{-5, -5}, {105, 200}}, {{{0, 0}, {100, 100}}}},
        {"its upper quarter", {{0, 250}, {100, 400}}, {{{0, 50}, {100, 200}}}},
        {"all but its top row", {{0, 0}, {100, 299}}, {{{0, 0}, {100, 1}}}},
        {"all of it", {{0, 50}, {100, 350}}, {}},
        {"its middle", {{0, 150}, {100, 250}}, {{{0, 0}, {100, 50}}, {{0, 150}, {100, 200}}}},
        {"short of the width", {{1, 0}, {100, 200}}, {{{0, 0}, {100, 100}}, {{0, 100}, {1, 200}}}},
        {"a hole in it",
         {{20, 150}, {80, 250}},
         {{{0, 0}, {100, 50}}, {{0, 150}, {100, 200}}, {{0, 50}, {20, 150}}, {{80, 50}, {100, 150}}}},
        {"translucent",
         {{0, 0}, {100, 200}},
         {{{0, 0}, {100, 200}}},
         [](DrawList& list) { list.SetOpacity(0.5f); }},
        {"clipped to a part of it",
         {{0, 0}, {100, 200}},
         {{{0, 0}, {100, 100}}},
         [](DrawList& list) {
             list.PushClip({{0, 0}, {100, 250}});
         }},
        {"turned",
         {{-200, -200}, {200, 400}},
         {{{0, 0}, {100, 200}}},
         [](DrawList& list) {
             list.SetTransform(Affine::From({}, 0.5f, {1, 1}));
         }},
        {"small", {{0, 100}, {10, 110}}, {{{0, 0}, {100, 200}}}},
    };
    for (const Case& test : cases) {
        Atlas atlas;
        DrawList list{atlas};
        list.Begin(screen);
        list.Gradient({{0, 100}, {100, 300}}, skyTop, skyBottom);
        const std::size_t skyEnd = list.vertices().size();
        list.Box({{40, 140}, {60, 160}}, Color::Black());
        test.before(list);
        list.Box(test.cover, Color::White());
        // The sky's quads: those with an area.
        std::vector<Rect> kept;
        ASSERT_EQ(skyEnd % 4, 0u) << test.what;
        for (std::size_t quad = 0; quad < skyEnd; quad += 4) {
            Rect rect{{1000, 1000}, {-1000, -1000}};
            for (std::size_t corner = quad; corner < quad + 4; ++corner) {
                const DrawList::Vertex& vertex = list.vertices()[corner];
                rect.min = {std::min(rect.min.x, vertex.position.x), std::min(rect.min.y, vertex.position.y)};
                rect.max = {std::max(rect.max.x, vertex.position.x), std::max(rect.max.y, vertex.position.y)};
                // The red of the gradient is the pixel's y.
                EXPECT_EQ(vertex.color[0], static_cast<int>(vertex.position.y)) << test.what;
            }
            if (rect.Size().x > 0 && rect.Size().y > 0) {
                kept.push_back(rect);
            }
        }
        EXPECT_EQ(kept, test.kept) << test.what;
        // What was drawn between them is untouched.
        EXPECT_EQ(list.vertices()[skyEnd].position.y, 160) << test.what;
    }
}

// Parts placed in turn and then filled in any order, as the parts of a frame drawn side by side are, give
// the list that drawing them all in one list gives, and adding them one after the other: a large box of one
// part cut by the opaque box of a later one, draw calls that go on from part to part, and a part whose box
// over the screen drops all before.
TEST(DrawList, PartsPlacedThenFilledInAnyOrderAreTheListDrawnInOne) {
    const Vec2 screen{100, 300};
    using Draw = std::function<void(DrawList&)>;
    const Draw sky = [](DrawList& list) {
        list.Gradient({{0, 100}, {100, 300}}, Color::Hex(0x1020FF), Color::Hex(0xC020FF));
        list.Box({{40, 140}, {60, 160}}, Color::Black());
    };
    const Draw cutting = [](DrawList& list) {
        list.Box({{20, 150}, {80, 250}}, Color::White());
        list.RoundedRect({{5, 5}, {50, 40}}, 6, Color::Hex(0x305070));
    };
    const Draw floor = [](DrawList& list) {
        list.Box({{0, 0}, {100, 120}}, Color::Hex(0x406020));
        list.Box({{10, 10}, {30, 30}}, Color::Hex(0x802010).WithAlpha(0.5f));
    };
    const Draw overAll = [](DrawList& list) {
        list.Box({{-10, -10}, {110, 310}}, Color::Hex(0x202020));
        list.Box({{60, 60}, {90, 90}}, Color::White());
    };
    struct Case {
        const char* what;
        std::vector<Draw> parts;
    };
    const std::vector<Case> cases{
        {"cut and going on", {sky, cutting, floor, cutting}},
        {"one over the screen", {sky, cutting, overAll, floor, cutting}},
    };
    for (const Case& test : cases) {
        Atlas atlas;
        DrawList start{atlas};
        start.Begin(screen);
        start.Gradient({{0, 0}, {100, 300}}, Color::Hex(0x000040), Color::Hex(0x000080));
        std::vector<std::unique_ptr<DrawList>> parts;
        for (const Draw& draw : test.parts) {
            parts.push_back(std::make_unique<DrawList>(atlas));
            parts.back()->BeginPart(start);
            draw(*parts.back());
        }
        DrawList direct = start;
        for (const Draw& draw : test.parts) {
            draw(direct);
        }
        DrawList inTurn = start;
        DrawList placed = start;
        std::vector<DrawList::Placement> placements;
        std::size_t firstFilled = 0;
        for (std::size_t part = 0; part < parts.size(); ++part) {
            inTurn.Append(*parts[part]);
            firstFilled = parts[part]->hidesAll() ? part : firstFilled;
            placements.push_back(placed.Place(*parts[part]));
        }
        for (std::size_t part = parts.size(); part-- > firstFilled;) {
            placed.Fill(*parts[part], placements[part]);
        }
        direct.End();
        ASSERT_GT(direct.batches().size(), 0u) << test.what;
        const auto bytes = [](const auto& list) { return std::span(std::as_bytes(std::span(list))); };
        for (DrawList* list : {&inTurn, &placed}) {
            list->End();
            const char* how = list == &placed ? "placed" : "in turn";
            EXPECT_TRUE(std::ranges::equal(bytes(direct.vertices()), bytes(list->vertices())))
                << test.what << ", " << how;
            EXPECT_EQ(direct.indices(), list->indices()) << test.what << ", " << how;
            EXPECT_TRUE(std::ranges::equal(bytes(direct.batches()), bytes(list->batches())))
                << test.what << ", " << how;
            EXPECT_EQ(direct.background(), list->background()) << test.what << ", " << how;
        }
    }
}

// The inside of an opaque rounded box hides the large solid boxes under it as a plain box does, and shows
// what they leave of it itself, while its rim stays whole.
TEST(DrawList, TheInsideOfARoundedBoxCoversAndIsCoveredLikeABox) {
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 100});
    const Color ground{0.2f, 0, 0, 1};
    const Color field{0.4f, 0, 0, 1};
    const Color panel{0.6f, 0, 0, 1};
    list.Box({{-10, -10}, {110, 110}}, ground.WithAlpha(0.5f));
    list.RoundedRect({{-10, 20}, {110, 80}}, 5, field);
    list.RoundedRect({{-10, 40}, {110, 60}}, 5, panel);
    const auto reds = [&](Vec2 point) {
        std::vector<int> found;
        for (const auto& color : ColorsAt(list, point)) {
            found.push_back(color[0]);
        }
        return found;
    };
    // Above the field only the ground; within the field's rim both; under the panel only the panel.
    EXPECT_THAT(reds({37, 5}), ElementsAre(51));
    EXPECT_THAT(reds({37, 78}), ElementsAre(51, 102));
    EXPECT_THAT(reds({37, 51}), ElementsAre(153));
    EXPECT_THAT(reds({37, 30}), ElementsAre(102));
}

// A checker floor fills each square once, the light ones inside the rim of its rounded floor, and hides the
// large boxes drawn under it there; a dark square in a corner still shows the light round its own corners.
TEST_F(Drawing, ACheckerFloorFillsEachSquareOnceAndHidesTheGroundUnderIt) {
    for (const int columns : {5, 4}) {
        Node* node = Make(fmt::format(
            R"(<Checker size="{} 3" cell="1" corner="0.25" light="#101010" dark="#202020"/>)", columns));
        list.Begin({200, 200});
        // 20 pixels to the unit, the floor's bottom left corner at (20, 20) from the bottom left.
        list.SetTransform(Affine::From({20 + 10.0f * static_cast<float>(columns), 50}, 0, {20, 20}));
        list.SetRestScale(20);
        const Affine floor = list.transform();
        list.SetTransform({});
        list.Box({{0, 0}, {200, 200}}, Color{0.2f, 0.2f, 0.2f, 0.5f});
        list.SetTransform(floor);
        node->Get<CheckerRenderer>()->Draw(list, {});
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Near the middle of the square, in the vertices' pixels, off its diagonals.
                const Vec2 point{27 + 20.0f * static_cast<float>(column),
                                 169 - 20.0f * static_cast<float>(row)};
                const std::vector<std::array<std::uint8_t, 4>> colors = ColorsAt(list, point);
                const bool isDark = (row + column) % 2 == 1;
                const bool inCorner = (row == 0 || row == 2) && (column == 0 || column == columns - 1);
                ASSERT_EQ(colors.size(), isDark && inCorner ? 2u : 1u)
                    << columns << " " << row << " " << column;
                EXPECT_EQ(colors.back()[0], isDark ? 0x20 : 0x10) << row << " " << column;
            }
        }
        // The inner corner of the last square of the first row, at its top left, when it is dark.
        std::vector<int> reds;
        for (const auto& color :
             ColorsAt(list, {20 + 20.0f * static_cast<float>(columns - 1) + 0.5f, 160.5f})) {
            reds.push_back(color[0]);
        }
        EXPECT_THAT(reds, testing::Contains(0x10)) << columns;
    }
}

// The frame's clear may paint boxes said to be clearable only where it would show nowhere else and nothing
// drawn before them touches their pixels, in one colour: it paints what of them lies in the largest part of
// their rectangle beside all that was drawn there, and they are drawn only beyond it. Other drawing among
// them stays.
TEST(DrawList, LeavesToTheClearOnlyWhatNothingDrawnBeforeTouches) {
    const Rect floor{{20, 20}, {80, 80}};
    const Color light{0.2f, 0.4f, 0.6f, 1};
    const Color dark{0.2f, 0.3f, 0.6f, 1};
    const Color ground{0.1f, 0.5f, 0.1f, 1};
    const Rect screen{{}, {100, 100}};
    const auto givenUp = [&](DrawList& list) {
        list.Box(screen, ground);
        list.Covered(floor);
    };
    struct Case {
        const char* what;
        std::function<void(DrawList&)> before;
        // In local units, which are the screen's pixels y up; empty when nothing is.
        Rect left;
        float alpha = 1;
    };
    const std::vector<Case> cases{
        {"over a ground that gives it up", givenUp, floor},
        {"over a ground that does not", [&](DrawList& list) { list.Box(screen, ground); }, {}},
        {"with the screen not covered all over",
         [&](DrawList& list) {
             list.Box({{0, 0}, {100, 50}}, ground);
             list.Box({{0, 50}, {100, 100}}, ground);
             list.Covered(floor);
         },
         {}},
        {"beside a mark over its right",
         [&](DrawList& list) {
             givenUp(list);
             list.Box({{70.5f, 10}, {90, 90}}, ground);
         },
         {{20, 20}, {70, 80}}},
        {"beside a mark in its upper right",
         [&](DrawList& list) {
             givenUp(list);
             list.Box({{60, 62}, {63, 64}}, ground);
         },
         {{20, 20}, {80, 62}}},
        {"beside a line over its lower left",
         [&](DrawList& list) {
             givenUp(list);
             const std::array<Vec2, 2> points{Vec2{10, 22}, Vec2{30, 22}};
             list.Line(points, 1, 1, ground, ground);
         },
         {{20, 23}, {80, 80}}},
        {"beside a mark beside it",
         [&](DrawList& list) {
             givenUp(list);
             list.Box({{81, 20}, {90, 30}}, ground);
         },
         floor},
        {"translucent", givenUp, {}, 0.9f},
    };
    Atlas atlas;
    DrawList list{atlas};
    for (const Case& test : cases) {
        const Color color = light.WithAlpha(test.alpha);
        list.Begin(screen.max);
        test.before(list);
        // The floor's squares, light and dark, and a mark of the light colour on the dark ones.
        list.BeginClearable(floor, color);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                const Vec2 corner{20 + 10.0f * static_cast<float>(column),
                                  20 + 10.0f * static_cast<float>(row)};
                if ((row + column) % 2 == 0) {
                    list.ClearableBox({corner, corner + Vec2{10, 10}});
                } else {
                    list.Box({corner, corner + Vec2{10, 10}}, dark);
                    list.Circle(corner + Vec2{5, 5}, 2, color);
                }
            }
        }
        list.EndClearable();
        list.End();
        // Else the clear may paint the ground, as the largest plain box.
        const bool anyLeft = test.left.Size().x > 0;
        EXPECT_EQ(list.background() && list.background()->g == 102 / 255.0f, anyLeft) << test.what;
        const auto lightAt = [&](Vec2 local) {
            const auto colors = ColorsAt(list, {local.x, 100 - local.y});
            return std::ranges::any_of(colors, [](const auto& color) { return color[1] == 102; });
        };
        // Off the quads' diagonals.
        for (float y = 20.3f; y < 80; y += 1) {
            for (float x = 20.6f; x < 80; x += 1) {
                const Vec2 local{x, y};
                const Vec2 square{std::floor((x - 20) / 10), std::floor((y - 20) / 10)};
                const bool isDark = static_cast<int>(square.x + square.y) % 2 == 1;
                const bool inMark =
                    isDark && (local - (Vec2{20, 20} + square * 10 + Vec2{5, 5})).Length() < 1;
                const bool cleared =
                    test.left.min.x < x && x < test.left.max.x && test.left.min.y < y && y < test.left.max.y;
                if (!isDark) {
                    ASSERT_EQ(lightAt(local), !cleared) << test.what << " at " << x << " " << y;
                } else if (inMark) {
                    // A round mark is no plain box: it stays.
                    ASSERT_TRUE(lightAt(local)) << test.what << " at " << x << " " << y;
                }
            }
        }
        // A box over the whole screen paints over what was to be left to the clear.
        list.Begin(screen.max);
        test.before(list);
        list.BeginClearable(floor, color);
        list.ClearableBox(floor);
        list.EndClearable();
        list.Box(screen, ground);
        list.End();
        EXPECT_TRUE(!list.background() || list.background()->g != 102 / 255.0f) << test.what;
    }
}

// Two floors of other colours: only the first is left to the clear.
TEST(DrawList, TheClearHasOneColour) {
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 100});
    list.Box({{0, 0}, {100, 100}}, Color::Black());
    for (const float green : {0.2f, 0.6f}) {
        const Rect floor{{10, 10 + 100 * green}, {30, 30 + 100 * green}};
        list.Covered(floor);
        list.BeginClearable(floor, Color{0, green, 0, 1});
        list.ClearableBox(floor);
        list.EndClearable();
    }
    list.End();
    ASSERT_TRUE(list.background());
    EXPECT_FLOAT_EQ(list.background()->g, 51 / 255.0f);
    // The first floor is left to the clear, the second drawn.
    EXPECT_TRUE(ColorsAt(list, {20.3f, 100 - 40.6f}).empty());
    EXPECT_THAT(ColorsAt(list, {20.3f, 100 - 80.6f}),
                testing::Contains(std::array<std::uint8_t, 4>{0, 153, 0, 255}));
}

// Once the frame is recorded, the largest plain opaque box is left to the clear, but only when the screen is
// covered all over, nothing drawn before it lies where it shows, and nothing else was left to the clear.
TEST(DrawList, AFrameLeavesItsLargestPlainBoxToTheClear) {
    const Rect screen{{}, {100, 100}};
    const Color sky{0.2f, 0.6f, 1, 1};
    const Color ground{0.4f, 0.8f, 0.2f, 1};
    struct Case {
        const char* what;
        std::function<void(DrawList&)> draw;
        // The red of the clear's colour, or none.
        std::optional<float> cleared;
    };
    const auto skyAndGround = [&](DrawList& list) {
        list.Box(screen, sky);
        list.Box({{0, 0}, {100, 60}}, ground);
    };
    const std::vector<Case> cases{
        {"the ground, over the sky", skyAndGround, ground.r},
        {"the sky, where the ground is translucent",
         [&](DrawList& list) {
             list.Box(screen, sky);
             list.Box({{0, 0}, {100, 60}}, ground.WithAlpha(0.5f));
         },
         sky.r},
        {"none, with a mark under the ground",
         [&](DrawList& list) {
             list.Box(screen, sky);
             list.Box({{10, 10}, {12, 12}}, sky);
             list.Box({{0, 0}, {100, 60}}, ground);
         },
         {}},
        {"the ground, with a mark over it",
         [&](DrawList& list) {
             skyAndGround(list);
             list.Box({{10, 10}, {12, 12}}, sky);
         },
         ground.r},
        {"none, with the screen not covered all over",
         [&](DrawList& list) {
             list.Box({{0, 0}, {100, 50}}, sky);
             list.Box({{0, 50}, {100, 100}}, sky);
         },
         {}},
        {"the sky, under a larger gradient",
         [&](DrawList& list) {
             list.Box(screen, sky);
             list.Gradient({{0, 0}, {100, 60}}, ground, Color{0.3f, 0.7f, 0.5f, 1});
         },
         sky.r},
        {"the sky, under the larger inside of a rounded box",
         [&](DrawList& list) {
             list.Box(screen, sky);
             list.RoundedRect({{-5, -5}, {105, 60}}, 5, ground);
         },
         sky.r},
        {"the floor's, when a floor took the clear",
         [&](DrawList& list) {
             skyAndGround(list);
             list.Covered({{20, 20}, {40, 40}});
             list.BeginClearable({{20, 20}, {40, 40}}, Color{0.6f, 0.3f, 0.3f, 1});
             list.ClearableBox({{20, 20}, {40, 40}});
             list.EndClearable();
         },
         0.6f},
    };
    Atlas atlas;
    DrawList list{atlas};
    for (const Case& test : cases) {
        list.Begin(screen.max);
        test.draw(list);
        list.End();
        ASSERT_EQ(list.background().has_value(), test.cleared.has_value()) << test.what;
        if (test.cleared) {
            EXPECT_EQ(list.background()->r, *test.cleared) << test.what;
            // What the clear paints is not drawn anywhere.
            const auto red = static_cast<std::uint8_t>(std::lround(*test.cleared * 255));
            for (float y = 2.5f; y < 100; y += 5) {
                for (float x = 2.5f; x < 100; x += 5) {
                    for (const auto& color : ColorsAt(list, {x, y})) {
                        EXPECT_TRUE(color[0] != red || color[3] != 255)
                            << test.what << " at " << x << " " << y;
                    }
                }
            }
        }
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

// What can show of a picture leaves out only what no sample can read: every point less than a pixel across
// and down from a pixel that shows lies inside its rectangle, which is no larger than that.
TEST(Atlas, WhatCanShowOfAPictureHoldsAllThatShows) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> shown;  // From the top left of a picture 40 wide and 30 high.
        Rect rectangle;                          // In its pixels, y down.
    };
    std::vector<std::pair<int, int>> disc;
    std::vector<std::pair<int, int>> all;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const float across = static_cast<float>(x) - 19.5f;
            const float down = static_cast<float>(y) - 14.5f;
            if (across * across + down * down < 100) {
                disc.emplace_back(x, y);
            }
            all.emplace_back(x, y);
        }
    }
    const std::vector<Case> cases{
        {"a disc", disc, {{9.5f, 4.5f}, {30.5f, 25.5f}}},
        {"a bar along the top", {{0, 0}, {5, 0}, {39, 0}}, {{0, 0}, {40, 1.5f}}},
        {"a dot in a corner", {{39, 29}}, {{38.5f, 28.5f}, {40, 30}}},
        {"all of it", all, {{0, 0}, {40, 30}}},
        {"nothing", {}, {{0, 0}, {40, 30}}},
    };
    for (const Case& test : cases) {
        Bitmap bitmap(40, 30);
        for (const auto& [x, y] : test.shown) {
            bitmap.At(x, y)[3] = 1;
        }
        AtlasRegion region;
        FindShown(bitmap, region);
        const auto toPixels = [](Vec2 share) { return Vec2{share.x * 40, (1 - share.y) * 30}; };
        const Rect rectangle{toPixels({region.shown.min.x, region.shown.max.y}),
                             toPixels({region.shown.max.x, region.shown.min.y})};
        EXPECT_NEAR(Distance(rectangle.min, test.rectangle.min), 0, 1e-4f) << test.what;
        EXPECT_NEAR(Distance(rectangle.max, test.rectangle.max), 0, 1e-4f) << test.what;
        for (const auto& [x, y] : test.shown) {
            for (const Vec2 reach : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                const Vec2 point = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} + reach;
                const Vec2 within{std::clamp(point.x, 0.0f, 40.0f), std::clamp(point.y, 0.0f, 30.0f)};
                EXPECT_TRUE(rectangle.Contains(within)) << test.what << " at " << x << " " << y;
            }
        }
    }
}

// A picture drawn whole is drawn as the polygon round what can show of it, a fan of triangles each of whose
// corners shows the point of the picture that it stands for, mirrored when the picture is; a picture whose
// polygon would not pay is drawn as the rectangle round what shows, and a part of a picture, as a fill
// shows, as it is.
TEST(DrawList, APictureDrawnWholeIsDrawnAsWhatCanShowOfIt) {
    const Sprite bubble = Sprite::Find("Shot_Bubble");
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({400, 400});
    const Rect rect{{100, 100}, {300, 300}};
    const Vec2 size = bubble.size();
    const AtlasRegion& region =
        SpriteRegion(atlas, bubble.artwork(), std::max(200 / size.x, 200 / size.y), SpriteLook::Plain);
    const std::size_t corners = region.hullCorners;
    ASSERT_GE(corners, 5u) << "a round bubble";
    for (const bool mirrored : {false, true}) {
        list.Begin({400, 400});
        Paint paint;
        paint.flipX = mirrored;
        list.Image(bubble, rect, paint);
        ASSERT_EQ(list.vertices().size(), corners);
        ASSERT_EQ(list.indices().size(), 3 * (corners - 2));
        for (std::size_t corner = 0; corner < corners; ++corner) {
            const DrawList::Vertex& vertex = list.vertices()[corner];
            const Vec2 share = region.hull.at(corner);
            const float x = 100 + 200 * share.x;
            EXPECT_NEAR(vertex.position.x, mirrored ? 400 - x : x, 1e-3f) << corner;
            EXPECT_NEAR(vertex.position.y, 400 - (100 + 200 * share.y), 1e-3f) << corner;
            const Vec2 uv = region.uv.min + Scaled(region.uv.Size(), share);
            EXPECT_EQ(vertex.uv, uv) << corner;
        }
        // A fan from the first corner.
        for (std::size_t triangle = 0; triangle + 2 < corners; ++triangle) {
            EXPECT_EQ(list.indices()[3 * triangle], 0);
            EXPECT_EQ(list.indices()[3 * triangle + 1], static_cast<int>(triangle + 1));
            EXPECT_EQ(list.indices()[3 * triangle + 2], static_cast<int>(triangle + 2));
        }
    }

    // Opaque all over, the white of a box has no polygon round it: a quad.
    AtlasRegion square;
    square.page = 7;
    square.uv = {{0, 0}, {1, 1}};
    list.Begin({400, 400});
    list.Region(square, rect, Color::White());
    EXPECT_EQ(list.vertices().size(), 4u);

    list.Begin({400, 400});
    list.Filled(bubble, rect, FillMode::FromLeft, 0.5f);
    ASSERT_EQ(list.vertices().size(), 4u);
    // The fill shows the left half of the whole picture, transparent margins and all.
    EXPECT_FLOAT_EQ(list.vertices()[0].position.x, 100);
}

// The polygon round what can show of a picture holds every point that a sample reads a pixel that shows
// from, with half a pixel to spare, within the picture; it is convex, anticlockwise, of at most kMostCorners
// corners, and kept only where the pixels that it saves beside the rectangle round what shows pay for its
// triangles.
TEST(Atlas, ThePolygonRoundAPictureHoldsAllThatShowsWhereItPays) {
    constexpr int kWidth = 120;
    constexpr int kHeight = 90;
    // From the middle, in pixels.
    const auto distance = [](int x, int y) {
        const float across = static_cast<float>(x) - 59.5f;
        const float down = static_cast<float>(y) - 44.5f;
        return std::sqrt(across * across + down * down);
    };
    struct Case {
        const char* what;
        std::function<bool(int, int)> shows;  // From the top left.
        bool polygon;
    };
    const std::vector<Case> cases{
        {"a disc", [&](int x, int y) { return distance(x, y) < 36; }, true},
        {"a stroke from corner to corner", [](int x, int y) { return std::abs(x * 3 - y * 4) < 18; }, true},
        {"a wedge against the right edge", [](int x, int y) { return x >= 119 - y; }, true},
        {"a faint ring", [&](int x, int y) { return distance(x, y) > 33 && distance(x, y) < 42; }, true},
        {"all of it", [](int, int) { return true; }, false},
        {"a block", [](int x, int y) { return x >= 15 && x < 90 && y >= 24 && y < 60; }, false},
        {"a small dot", [&](int x, int y) { return distance(x, y) < 3; }, false},
        {"nothing", [](int, int) { return false; }, false},
    };
    for (const Case& test : cases) {
        Bitmap bitmap(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bitmap.At(x, y)[3] = test.shows(x, y) ? 1 : 0;
            }
        }
        AtlasRegion region;
        FindShown(bitmap, region);
        const std::size_t corners = region.hullCorners;
        EXPECT_EQ(corners > 0, test.polygon) << test.what;
        if (corners == 0) {
            continue;
        }
        ASSERT_GE(corners, 3u) << test.what;
        ASSERT_LE(corners, std::size_t{AtlasRegion::kMostCorners}) << test.what;
        // In pixels, y up.
        std::vector<Vec2> polygon;
        for (std::size_t corner = 0; corner < corners; ++corner) {
            polygon.push_back(Scaled(region.hull.at(corner), {kWidth, kHeight}));
        }
        float twiceArea = 0;
        for (std::size_t corner = 0; corner < corners; ++corner) {
            const Vec2 from = polygon[corner];
            const Vec2 to = polygon[(corner + 1) % corners];
            const Vec2 next = polygon[(corner + 2) % corners];
            EXPECT_GT(Cross(to - from, next - to), 0) << test.what << " turns left at " << corner;
            // Within the picture, and within half a pixel of the rectangle round what shows.
            const Rect shown{Scaled(region.shown.min, {kWidth, kHeight}) - Vec2{0.501f, 0.501f},
                             Scaled(region.shown.max, {kWidth, kHeight}) + Vec2{0.501f, 0.501f}};
            const Rect picture{{0, 0}, {kWidth, kHeight}};
            EXPECT_TRUE(shown.Contains(from) && picture.Contains(from))
                << test.what << " keeps within what shows at " << corner;
            twiceArea += Cross(from, to);
        }
        const Vec2 shown = Scaled(region.shown.Size(), {kWidth, kHeight});
        EXPECT_LT(twiceArea / 2 + kTexelsPerTriangle * static_cast<float>(corners - 2),
                  shown.x * shown.y + 2 * kTexelsPerTriangle)
            << test.what;
        const auto inside = [&](Vec2 point) {
            for (std::size_t corner = 0; corner < corners; ++corner) {
                if (Cross(polygon[(corner + 1) % corners] - polygon[corner], point - polygon[corner]) <
                    -1e-3f) {
                    return false;
                }
            }
            return true;
        };
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!test.shows(x, y)) {
                    continue;
                }
                const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(kHeight - y) - 0.5f};
                for (const Vec2 reach : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                    const Vec2 point = centre + reach * 1.499f;
                    const Vec2 within{std::clamp(point.x, 0.0f, static_cast<float>(kWidth)),
                                      std::clamp(point.y, 0.0f, static_cast<float>(kHeight))};
                    EXPECT_TRUE(inside(within)) << test.what << " at " << x << " " << y;
                }
            }
        }
    }
}

// A picture drawn as a fan is left out as a whole when a later opaque box hides it, and the quads beside it
// stay as they were.
TEST(DrawList, APictureDrawnAsAFanIsLeftOutWholeWhenHidden) {
    AtlasRegion region;
    region.page = 7;
    region.uv = {{0, 0}, {1, 1}};
    region.hull = {Vec2{0.5f, 0}, Vec2{1, 0.5f}, Vec2{0.5f, 1}, Vec2{0, 0.75f}, Vec2{0, 0.25f}};
    region.hullCorners = 5;
    AtlasRegion square = region;
    square.hullCorners = 0;
    for (const bool covered : {true, false}) {
        Atlas atlas;
        DrawList list{atlas};
        list.Begin({100, 100});
        list.Region(square, {{60, 60}, {70, 70}}, Color::White());
        list.Region(region, {{20, 20}, {40, 40}}, Color::White());
        list.Region(square, {{70, 70}, {80, 80}}, Color::White());
        list.Box(covered ? Rect{{15, 15}, {45, 45}} : Rect{{15, 15}, {35, 45}}, Color::Black());
        list.End();
        const std::span<const int> fan = std::span(list.indices()).subspan(6, 9);
        EXPECT_EQ(std::ranges::all_of(fan, [&](int index) { return index == fan[0]; }), covered);
        for (const std::size_t quad : {0u, 15u}) {
            const std::span<const int> corners = std::span(list.indices()).subspan(quad, 6);
            EXPECT_NE(corners[0], corners[1]) << quad;
        }
    }
}

// A picture's corners are where the transform puts its rectangle's corners, to the bit, turned, mirrored
// or stretched; drawn as what can show of it, it shows that part of its region's uv there.
TEST(DrawList, APictureLiesWhereTheTransformPutsItsCorners) {
    const Rect rect{{-3.5f, 2}, {11, 7.25f}};
    const std::vector<Affine> transforms{
        {},
        Affine::From({50, 100}, 30, {1.5f, 1.5f}),
        Affine::From({80.3f, 20.7f}, -110, {-2, 0.7f}),
        {{0.3f, -1.1f}, {2.2f, 0.4f}, {-5, 300}},
    };
    const std::vector<Rect> shown{{{0, 0}, {1, 1}}, {{0.25f, 0.5f}, {0.75f, 1}}};
    const auto partOf = [](const Rect& whole, const Rect& share) {
        return Rect{whole.min + Scaled(whole.Size(), share.min), whole.min + Scaled(whole.Size(), share.max)};
    };
    const auto cornersOf = [](const Rect& box) {
        return std::array<Vec2, 4>{box.min, Vec2{box.max.x, box.min.y}, box.max, Vec2{box.min.x, box.max.y}};
    };
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        for (const Rect& share : shown) {
            AtlasRegion region;
            region.page = 7;
            region.uv = {{0.25f, 0.75f}, {0.5f, 0.5f}};
            region.shown = share;
            Atlas atlas;
            DrawList list{atlas};
            list.Begin({200, 400});
            list.SetTransform(transforms[i]);
            list.Region(region, rect, Color::White());
            ASSERT_EQ(list.vertices().size(), 4u) << i;
            const std::array<Vec2, 4> corners = cornersOf(partOf(rect, share));
            const std::array<Vec2, 4> uvs = cornersOf(partOf(region.uv, share));
            for (std::size_t corner = 0; corner < 4; ++corner) {
                const Vec2 point = transforms[i] * corners[corner];
                const DrawList::Vertex& vertex = list.vertices()[corner];
                EXPECT_EQ(vertex.position, (Vec2{point.x, 400 - point.y})) << i << " " << corner;
                EXPECT_EQ(vertex.uv, uvs[corner]) << i << " " << corner;
            }
        }
    }
}

// A turned picture is left out when a later opaque box covers all four of its corners, and kept when any
// one of them shows.
TEST(DrawList, ATurnedPictureIsLeftOutOnlyWhenAllItsCornersAreCovered) {
    struct Case {
        const char* what;
        Rect cover;
        bool hidden;
    };
    // The picture's corners, turned by 45 degrees, are at 40 and 60 across and down from the middle.
    const std::vector<Case> cases{
        {"all", {{38, 38}, {62, 62}}, true},
        {"but the left", {{41, 38}, {62, 62}}, false},
        {"but the right", {{38, 38}, {59, 62}}, false},
        {"but the bottom", {{38, 41}, {62, 62}}, false},
        {"but the top", {{38, 38}, {62, 59}}, false},
    };
    // Each of the picture's corners comes to each side in turn.
    for (const float degrees : {45.0f, 135.0f, 225.0f, 315.0f}) {
        for (const Case& test : cases) {
            Atlas atlas;
            DrawList list{atlas};
            list.Begin({100, 100});
            AtlasRegion region;
            region.page = 7;
            region.uv = {{0, 0}, {1, 1}};
            const float side = 10 * std::numbers::sqrt2_v<float>;
            list.SetTransform(Affine::From({50, 50}, degrees, {1, 1}));
            list.Region(region, Rect::Around({}, {side, side}), Color::White());
            list.SetTransform({});
            list.Box(test.cover, Color::Black());
            list.End();
            const std::span<const int> first = std::span(list.indices()).first(6);
            const bool hidden = std::ranges::all_of(first, [&](int index) { return index == first[0]; });
            EXPECT_EQ(hidden, test.hidden) << test.what << " " << degrees;
        }
    }
}

// An opaque picture hides what lies under it only when it paints a 64th of the screen or more: one just that
// large does, on its own whole pixels, and one just smaller does not.
TEST(DrawList, AnOpaquePictureHidesWhatLiesUnderItFromALargeShareOfTheScreen) {
    struct Case {
        float side;
        bool hides;
    };
    // A 64th of a screen of 100 by 100 is 156.25 pixels: 12.5 pixels squared.
    for (const Case test : {Case{13, true}, Case{12, false}, Case{9, false}, Case{40, true}}) {
        Atlas atlas;
        DrawList list{atlas};
        list.Begin({100, 100});
        AtlasRegion region;
        region.page = 7;
        region.uv = {{0, 0}, {1, 1}};
        region.core = {{0, 0}, {1, 1}};
        list.Region(region, Rect::Around({50, 50}, {4, 4}), Color::White());
        list.Region(region, {{40, 40}, {40 + test.side, 40 + test.side}}, Color::White());
        list.End();
        const std::span<const int> under = std::span(list.indices()).first(6);
        const bool hidden = std::ranges::all_of(under, [&](int index) { return index == under[0]; });
        EXPECT_EQ(hidden, test.hides) << test.side;
    }
}

// A draw call goes on while the page and the clip stay as they were, and a new one starts where either
// changes, back to an earlier clip too, and after a box over the screen has dropped all before it.
TEST(DrawList, ADrawCallEndsWhereItsPageOrClipChanges) {
    Atlas atlas;
    DrawList list{atlas};
    list.Begin({100, 200});
    AtlasRegion first;
    first.page = 101;
    AtlasRegion second;
    second.page = 102;
    const Rect rect{{10, 10}, {20, 20}};
    const Rect screen{{0, 0}, {100, 200}};
    const Rect clip{{0, 0}, {50, 50}};
    list.Region(first, rect, Color::White());
    list.Region(first, rect, Color::White());
    list.PushClip(clip);
    list.Region(first, rect, Color::White());
    list.Region(second, rect, Color::White());
    list.Region(second, rect, Color::White());
    list.PopClip();
    list.Region(second, rect, Color::White());
    list.PushClip(clip);
    list.PopClip();
    list.Region(second, rect, Color::White());
    list.Region(first, rect, Color::White());
    struct Call {
        int page;
        Rect clip;
        int quads;
    };
    const auto calls = [&] {
        std::vector<Call> made;
        for (const DrawList::Batch& batch : list.batches()) {
            made.push_back({batch.page, batch.clip, batch.indexCount / 6});
            EXPECT_EQ(batch.vertexCount, 4 * (batch.indexCount / 6));
        }
        return made;
    };
    const std::vector<Call> made = calls();
    const std::vector<Call> wanted{
        {101, screen, 2}, {101, clip, 1}, {102, clip, 2}, {102, screen, 2}, {101, screen, 1}};
    ASSERT_EQ(made.size(), wanted.size());
    for (std::size_t call = 0; call < made.size(); ++call) {
        EXPECT_EQ(made[call].page, wanted[call].page) << call;
        EXPECT_EQ(made[call].clip, wanted[call].clip) << call;
        EXPECT_EQ(made[call].quads, wanted[call].quads) << call;
    }

    list.Box({{-10, -10}, {110, 210}}, Color::Black());
    list.Region(first, rect, Color::White());
    const std::vector<Call> after = calls();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0].page, 101);
    EXPECT_EQ(after[1].page, 101);
    EXPECT_EQ(after[1].quads, 1);
    EXPECT_EQ(list.batches()[1].firstVertex, list.batches()[0].vertexCount);
}

// The band of whole rows that is opaque all across, but for the end pixels of each row, which an edge
// between two pixels leaves partly clear: the tallest such run, ending half a pixel inside it, and inside its
// end pixels, except at the picture's top or bottom.
TEST(Atlas, APictureKnowsTheBandOfRowsThatIsOpaqueAcross) {
    Bitmap bitmap(40, 30);
    for (int y = 10; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            bitmap.At(x, y)[3] = x == 0 ? 128 : 255;
        }
    }
    // A row with one clear pixel breaks the run in two: 10 to 13 and 15 to 29.
    bitmap.At(20, 14)[3] = 254;
    AtlasRegion region;
    FindShown(bitmap, region);
    EXPECT_FLOAT_EQ(region.opaque.min.x, 1.5f / 40);
    EXPECT_FLOAT_EQ(region.opaque.max.x, 1 - 1.5f / 40);
    EXPECT_FLOAT_EQ(region.opaque.min.y, 0);
    EXPECT_FLOAT_EQ(region.opaque.max.y, 1 - 15.5f / 30);
    bitmap.At(20, 29)[3] = 0;
    FindShown(bitmap, region);
    EXPECT_FLOAT_EQ(region.opaque.min.y, 1 - 28.5f / 30);
    EXPECT_FLOAT_EQ(region.opaque.max.y, 1 - 15.5f / 30);
    FindShown(Bitmap(40, 30), region);
    EXPECT_FALSE(region.opaque.max.y > region.opaque.min.y);
}

// The largest rectangle of fully opaque pixels, ending at the centres of its outer pixels, as a sample there
// reads no pixel beyond them, except at the picture's edges, beyond which the edge repeats. In pixels, y
// down.
TEST(Atlas, APictureKnowsItsLargestOpaqueRectangle) {
    struct Case {
        const char* what;
        std::function<bool(int, int)> opaque;
        std::optional<Rect> core;
    };
    const std::vector<Case> cases{
        {"a block in the middle", [](int x, int y) { return x >= 10 && x < 30 && y >= 5 && y < 25; },
         Rect{{10.5f, 5.5f}, {29.5f, 24.5f}}},
        {"a wide bar over a tall one, the bar larger",
         [](int x, int y) { return (y >= 10 && y < 15) || (x >= 18 && x < 21); },
         Rect{{0, 10.5f}, {40, 14.5f}}},
        {"all of it", [](int, int) { return true; }, Rect{{0, 0}, {40, 30}}},
        {"all but one pixel in a corner", [](int x, int y) { return x != 39 || y != 29; },
         Rect{{0, 0}, {38.5f, 30}}},
        {"a single pixel", [](int x, int y) { return x == 5 && y == 5; }, std::nullopt},
        {"nothing", [](int, int) { return false; }, std::nullopt},
    };
    for (const Case& test : cases) {
        Bitmap bitmap(40, 30);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                bitmap.At(x, y)[3] = test.opaque(x, y) ? 255 : 254;
            }
        }
        AtlasRegion region;
        FindShown(bitmap, region);
        if (!test.core) {
            EXPECT_FALSE(region.core.max.x > region.core.min.x && region.core.max.y > region.core.min.y)
                << test.what;
            continue;
        }
        const Rect pixels{{region.core.min.x * 40, (1 - region.core.max.y) * 30},
                          {region.core.max.x * 40, (1 - region.core.min.y) * 30}};
        EXPECT_NEAR(Distance(pixels.min, test.core->min), 0, 1e-4f) << test.what;
        EXPECT_NEAR(Distance(pixels.max, test.core->max), 0, 1e-4f) << test.what;
    }
}

// A picture drawn upright and opaque hides the large plain boxes under its opaque band, as a box would; drawn
// translucent, it hides nothing.
TEST(DrawList, APictureOpaqueAcrossHidesTheBoxesUnderIt) {
    const Sprite horizon = Sprite::Find("Horizon_Meadow");
    for (const float alpha : {1.0f, 0.5f}) {
        Atlas atlas;
        DrawList list{atlas};
        list.Begin({400, 400});
        list.Box({{0, 0}, {400, 400}}, Color{0.25f, 0, 0, 1});
        // Its lower rows are ground and hills across the whole picture.
        list.Image(horizon, {{-100, 0}, {500, 195}}, Color::White().WithAlpha(alpha));
        std::vector<int> reds;
        for (const auto& color : ColorsAt(list, {137, 371})) {
            reds.push_back(color[0]);
        }
        EXPECT_EQ(std::ranges::count(reds, 64), alpha < 1 ? 1 : 0) << alpha;
        EXPECT_EQ(std::ranges::count(reds, 255), 1) << alpha;
        // Above the picture the sky stays.
        EXPECT_EQ(ColorsAt(list, {137, 101}).size(), 1u) << alpha;
    }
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
