#include <gtest/gtest.h>

#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "ui_fixture.h"

namespace engine {
namespace {

class UiDraw : public UiTest {
protected:
    // How many of the frame's vertices have this colour.
    size_t Painted(Color colour) {
        list_.Begin(Screen::size());
        Ui::Draw(list_);
        const auto bytes = [](float channel) { return static_cast<std::uint8_t>(RoundToInt(channel * 255)); };
        const std::array<std::uint8_t, 4> wanted{bytes(colour.r), bytes(colour.g), bytes(colour.b),
                                                 bytes(colour.a)};
        return static_cast<size_t>(std::ranges::count_if(
            list_.vertices(), [&](const DrawList::Vertex& vertex) { return vertex.color == wanted; }));
    }

    Atlas atlas_;
    DrawList list_{atlas_};
};

constexpr Color kUnder = Color::Hex(0xFF0000);
constexpr Color kOver = Color::Hex(0x0000FF);
constexpr Color kAfter = Color::Hex(0x00FF00);

// A full-screen red slab, something over it, and a small green one after both.
TEST_F(UiDraw, AnOpaqueSlabOverTheWholeScreenHidesWhatLiesUnderIt) {
    struct Case {
        const char* over;
        bool hides;
    };
    const Case cases[] = {
        {R"(<Panel width="fill" height="fill" bg="#0000FF"/>)", true},
        // Deeper in the tree: what follows its parent is still drawn.
        {R"(<Panel width="fill" height="fill"><Panel width="fill" height="fill" bg="#0000FF"/></Panel>)",
         true},
        {R"(<Panel width="fill" height="fill" bg="#0000FF" radius="20"/>)", false},
        {R"(<Panel width="fill" height="fill" bg="#0000FF80"/>)", false},
        {R"(<Panel width="fill" height="fill" bg="#0000FF" opacity="0.5"/>)", false},
        {R"(<Panel width="fill" height="fill" margin="10" bg="#0000FF"/>)", false},
        {R"(<Panel width="fill" height="fill" bg="#0000FF" active="false"/>)", false},
        // What lies in a clip covers at most the clip, however large it is.
        {R"(<PanView width="fill" height="fill" margin="10" content="3000 4000">)"
         R"(<Panel width="fill" height="fill" bg="#0000FF"/></PanView>)",
         false},
        {R"(<PanView width="fill" height="fill"><Panel width="fill" height="fill" bg="#0000FF"/></PanView>)",
         true},
    };
    for (const Case& test : cases) {
        Show(fmt::format(
            R"(<Panel width="fill" height="fill" bg="#FF0000"/>{}<Panel size="100" bg="#00FF00"/>)",
            test.over));
        EXPECT_EQ(Painted(kUnder) == 0, test.hides) << test.over;
        EXPECT_GT(Painted(kAfter), 0u) << test.over;
        if (test.hides) {
            EXPECT_GT(Painted(kOver), 0u) << test.over;
        }
        canvas_->Destroy();
        Frames();
    }
}

}  // namespace
}  // namespace engine
