/*
 * Shows a board of cells in a pan view and drives it with drags, flicks and taps, checking where
 * the cells land, which of them hear a tap and how much is drawn. The fixture builds the board and
 * fills the view pointer and the tap log that the checks read. Finger movements count y upwards
 * while boxes count it down from the top of the screen, so a drag of +200 in y raises the offset
 * by 200 and moves the cells up.
 */
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/pan_view.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace engine {
namespace {

constexpr Vec2 kMiddle{540, 960};

// A board of 25 x 25 tappable cells of 130 units, seen through a window of 520 in the middle of the screen,
// which counts the taps that reach each cell.
class UiPan : public UiTest {
protected:
    // The largest offset on either axis, content less window: 3250 - 520 = 2730.
    static constexpr float kReach = 25 * 130 - 520;

    // The board goes where `around` has its {}, so that a test can nest it in other views;
    // fmt::runtime is needed because that format string is not a compile-time constant. Call this
    // before using `pan`.
    void ShowBoard(const std::string& around = "{}") {
        std::string cells;
        for (int cell = 0; cell < 625; ++cell) {
            cells += fmt::format(R"(<TapArea name="c{}" bg="#FF0000"/>)", cell);
        }
        Show(fmt::format(fmt::runtime(around),
                         fmt::format(R"(<PanView name="pan" size="520" content="3250 3250">
                                          <Grid name="board" columns="25" cellSize="130">{}</Grid>
                                        </PanView>)",
                                     cells)));
        pan = Find<PanView>("pan");
        for (int cell = 0; cell < 625; ++cell) {
            Find<Button>(fmt::format("c{}", cell))->SetEvent(this, [this, cell] { taps.push_back(cell); });
        }
    }

    // Where a cell is on the screen, as "left top width height".
    std::string Cell(int row, int column) const { return Box(fmt::format("c{}", row * 25 + column)); }

    PanView* pan = nullptr;
    std::vector<int> taps;
};

TEST_F(UiPan, FollowsTheFingerAnyWayCoastsAndSpringsBackInside) {
    ShowBoard();
    EXPECT_EQ(Cell(0, 0), "280 700 130 130");
    Drag(kMiddle, {-300, 200});
    EXPECT_EQ(pan->offset(), (Vec2{300, 200}));
    EXPECT_EQ(Cell(0, 0), "-20 500 130 130");
    // The window's corner is at 280, 700, so 280 + 4 * 130 - 300 = 500 and 700 + 3 * 130 - 200 =
    // 890.
    EXPECT_EQ(Cell(3, 4), "500 890 130 130");

    Press(kMiddle);
    // From 300, 200 this asks for 100 and 200 beyond the top left corner.
    Slide({400, -400}, 8);
    EXPECT_LT(pan->offset().x, 0) << "beyond the edge it gives way";
    EXPECT_LT(pan->offset().y, 0);
    Lift();
    Frames(60);
    EXPECT_EQ(pan->offset(), (Vec2{0, 0}));

    Press(kMiddle);
    Slide({-900, 600}, 3);
    Lift();
    Frames(10);
    EXPECT_GT(pan->offset().x, 1200) << "a flick coasts on";
    EXPECT_GT(pan->offset().y, 800);
    Frames(300);
    EXPECT_EQ(pan->offset(), (Vec2{kReach, kReach}));
    EXPECT_THAT(taps, testing::IsEmpty()) << "no drag is a tap on the cell it began on";
}

TEST_F(UiPan, TapsReachTheCellsButNotWhileCatchingAFlickOrOutsideTheWindow) {
    ShowBoard();
    Tap(kMiddle);
    // This is 65 into the window both ways, hence cell 0; the middle is 260 in, and 260 / 130
    // gives row 2, column 2.
    Tap(kMiddle + Vec2{-195, 195});
    Press(kMiddle);
    Slide({12, -12}, 2);
    Lift();
    EXPECT_THAT(taps, testing::ElementsAre(2 * 25 + 2, 0, 2 * 25 + 2))
        << "a finger within the slop still taps";

    taps.clear();
    Tap(kMiddle + Vec2{0, -400});
    EXPECT_THAT(taps, testing::IsEmpty()) << "cell 5 of the middle column lies below the window";

    Press(kMiddle);
    Slide({-300, 0}, 3);
    Lift();
    Frames(5);
    Tap(kMiddle);
    const Vec2 caught = pan->offset();
    Frames(10);
    EXPECT_EQ(pan->offset(), caught);
    EXPECT_THAT(taps, testing::IsEmpty()) << "a press that stops a coasting board is no tap";
    Tap(kMiddle);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(UiPan, ScrollsByCodeWithinTheContent) {
    ShowBoard();
    int heard = 0;
    pan->scrolled.Add(this, [&] { ++heard; });
    pan->ScrollTo({1000, 500}, 0.5f);
    // A quarter of a second at 60 frames a second is half of the 0.5 asked for; the 20 frames
    // further down run past the end.
    Frames(15);
    EXPECT_NEAR(pan->offset().x, 500, 20) << "at an even pace";
    EXPECT_NEAR(pan->offset().y, 250, 10);
    Frames(20);
    EXPECT_EQ(pan->offset(), (Vec2{1000, 500}));
    EXPECT_GT(heard, 10);

    pan->ScrollTo({99999, -5});
    EXPECT_EQ(pan->offset(), (Vec2{kReach, 0}));
    EXPECT_EQ(pan->NormalizedPosition(), (Vec2{1, 0}));
    pan->SetNormalizedPosition({0.5f, 0.5f});
    EXPECT_EQ(Cell(12, 12), "475 895 130 130") << "the middle cell in the middle";

    // Column 20 can be centred, at offset 2600 - 195 = 2405. Row 24 would need 3120 - 195 = 2925,
    // so y stops at 2730 and the cell's top is at 700 + 3120 - 2730 = 1090.
    pan->ScrollToShow(Find(fmt::format("c{}", 24 * 25 + 20)), 0.2f);
    Frames(15);
    EXPECT_EQ(Cell(24, 20), "475 1090 130 130") << "as far as the content allows";

    pan->SetContentSize({3250, 300});
    EXPECT_EQ(pan->MaxOffset(), (Vec2{kReach, 0}));
    EXPECT_EQ(pan->offset().y, 0) << "content that shrinks brings the offset back inside";
    // The content is now lower than the window, so y has no range at all, while x goes from 2405
    // to 2105.
    Drag(kMiddle, {300, 200});
    Frames(60);
    EXPECT_EQ(pan->offset(), (Vec2{2105, 0})) << "it still pans across, and springs back along the other way";
}

TEST_F(UiPan, DrawsOnlyWhatIsInTheWindow) {
    Atlas atlas;
    DrawList list{atlas};
    const auto vertices = [&] {
        list.Begin(Screen::size());
        Ui::Draw(list);
        return list.vertices().size();
    };
    Show(R"(<Panel size="130" bg="#FF0000"/>)");
    const size_t oneCell = vertices();
    canvas_->Destroy();
    ShowBoard();
    ASSERT_GT(oneCell, 0u);
    // The window shows 16 cells here and touches 25 at the middle offset, 1365 / 130 = 10.5 cells
    // in; 80 leaves room for that, but not for all 625.
    EXPECT_LT(vertices(), 80 * oneCell);
    pan->SetNormalizedPosition({0.5f, 0.5f});
    EXPECT_LT(vertices(), 80 * oneCell);
}

TEST_F(UiPan, AtAnEdgeLeavesAnOutwardSwipeToTheCarouselRoundIt) {
    ShowBoard(R"(<Carousel name="pages"><Panel>{}</Panel><Panel name="next"/></Carousel>)");
    auto* pages = Find<Carousel>("pages");
    Drag(kMiddle, {-300, 0});
    EXPECT_EQ(pan->offset(), (Vec2{300, 0}));
    EXPECT_EQ(pages->page(), 0);

    pan->SetNormalizedPosition({1, 0});
    Drag(kMiddle, {0, 300});
    EXPECT_EQ(pan->offset(), (Vec2{kReach, 300})) << "across the carousel's way it still pans";
    // The pan view is at its right limit, so the carousel gets this drag, and the offset must not
    // even give way beyond the edge.
    Drag(kMiddle, {-600, 0});
    Frames(30);
    EXPECT_EQ(pages->page(), 1);
    EXPECT_EQ(pan->offset(), (Vec2{kReach, 300}));
}

}  // namespace
}  // namespace engine
