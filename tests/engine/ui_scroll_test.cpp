/*
 * Drives scroll views, a recycling list and a carousel with drags, flicks, the wheel and calls
 * from code, then compares where named nodes end up on a screen of 1080 x 1920. A plain drag
 * leaves no speed behind, so it moves a view by its exact length, whereas a press, a quick slide
 * and a lift make it coast. Since both kinds of motion go on after the finger is gone, the tests
 * step frames before they check a resting place.
 */
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using UiScroll = UiTest;

constexpr Vec2 kMiddle{540, 960};

// Feeds the list rows 90 high. `list` must be set before the list loads, since the rows come from
// its TakeCell, and naming each one after its index lets a test find it by number.
struct Numbers : Tracked, ListSource {
    int GetNumberOfCells() override { return count; }
    float GetCellViewSize(int) override { return 90; }
    Node* GetCellView(int index) override {
        Node* cell = list->TakeCell();
        cell->SetName("n" + std::to_string(index));
        return cell;
    }

    RecyclingList* list = nullptr;
    int count = 5000;
};

TEST_F(UiScroll, FollowsTheFingerCoastsAndSpringsBack) {
    Show(R"(<ScrollView name="x" height="1000"><TapArea name="row" height="9000"/></ScrollView>)");
    auto* view = Find<ScrollView>("x");
    int clicks = 0;
    Find<Button>("row")->SetEvent(this, [&] { ++clicks; });
    Drag(kMiddle, {0, 300});
    Frames(30);
    // The view is centred, with its top at (1920 - 1000) / 2 = 460, and 460 - 300 = 160.
    EXPECT_EQ(Box("row"), "0 160 1080 9000");

    // With the time scale at 0 the list must still coast: the slide alone brings it from 300 to
    // 600, so passing 750 needs the frames after the lift.
    Time::SetScale(0);
    Press(kMiddle);
    Slide({0, 300}, 6);
    Lift();
    Frames(10);
    EXPECT_GT(view->offset(), 750);
    Tap(kMiddle);
    const float caughtAt = view->offset();
    Frames(10);
    EXPECT_EQ(view->offset(), caughtAt);
    EXPECT_EQ(clicks, 0) << "neither a drag nor catching the list is a click";
    Tap(kMiddle);
    EXPECT_EQ(clicks, 1);

    view->ScrollTo(-500);
    Drag(kMiddle, {0, -300});
    EXPECT_LT(view->offset(), 0);
    Frames(60);
    EXPECT_EQ(view->offset(), 0);

    view->SetNormalizedPosition(1);
    // At the end of 9000 the offset is 8000; with 1200 only 200 is left to scroll, so the row's
    // top moves to 460 - 200 = 260.
    Find("row")->SetHeight(1200);
    EXPECT_EQ(Box("row"), "0 260 1080 1200");
}

TEST_F(UiScroll, NestedViewsShareDragsAndTheWheelByDirection) {
    Show(
        R"(<ScrollView name="outer"><ScrollView name="inner" horizontal="true"><Panel size="4000"/></ScrollView>
            </ScrollView>)");
    auto* outer = Find<ScrollView>("outer");
    auto* inner = Find<ScrollView>("inner");
    // Each drag goes whole to the view of its stronger direction. Were the parts shared out, the
    // inner view would end at 400 and the outer one at 500.
    Drag(kMiddle, {-300, 100});
    Drag(kMiddle, {-100, 400});
    EXPECT_NEAR(inner->offset(), 300, 1);
    EXPECT_NEAR(outer->offset(), 400, 1);

    Input::InjectWheel({0, -1});
    Frames();
    EXPECT_NEAR(inner->offset(), 300, 1);
    EXPECT_GT(outer->offset(), 500);

    inner->SetScrollable(false);
    Drag(kMiddle, {-300, 0});
    EXPECT_NEAR(inner->offset(), 300, 1);
}

TEST_F(UiScroll, ARecyclingListKeepsOnlyWhatIsInSight) {
    Show(R"(<RecyclingList name="x" cell="ListRow" gap="10" height="500" anchor="top" width="fill"/>)");
    Numbers numbers;
    auto* list = numbers.list = Find<RecyclingList>("x");
    list->SetSource(&numbers);
    list->ReloadData();
    // A row and its gap take 100, so row 4 starts at 400.
    EXPECT_EQ(Box("n4"), "0 400 1080 90");

    // The end of the row is laid on the end of the view: 500 - 90 = 410.
    list->JumpToIndex(3000, 1, 1);
    EXPECT_EQ(Box("n3000"), "0 410 1080 90");
    list->JumpToIndex(4000, 0, 0, 0.2f);
    Frames(20);
    EXPECT_EQ(list->FirstVisibleIndex(), 4000);
    // Indices out of range go to the nearest row, the first or the last.
    list->JumpToIndex(-1);
    EXPECT_EQ(list->FirstVisibleIndex(), 0);
    list->JumpToIndex(9999);
    EXPECT_EQ(Box("n4999"), "0 410 1080 90");
    EXPECT_LE(list->node()->children().size(), 7u);

    numbers.count = 0;
    list->ReloadData(list->NormalizedPosition());
    Frames();
    // An empty list has no first row and answers -1.
    EXPECT_EQ(list->FirstVisibleIndex(), -1);
    EXPECT_EQ(list->node()->AllInChildren<Widget>(false).size(), 1u);
}

TEST_F(UiScroll, ACarouselRestsOnAPage) {
    Show(
        R"(<Carousel name="x" page="1"><Panel active="false"/><Panel name="b"/><Panel name="c"/></Carousel>)");
    // The inactive panel still counts as page 0, so "b" is page 1 and "c" is page 2.
    auto* carousel = Find<Carousel>("x");
    std::vector<int> heard;
    carousel->pageChanged.Add(this, [&](int page) { heard.push_back(page); });
    EXPECT_EQ(Box("b"), "0 0 1080 1920");

    Drag(kMiddle, {-300, 0});
    Frames(30);
    EXPECT_EQ(Box("b"), "0 0 1080 1920") << "a slow, short pull goes back";
    // The second flick finds no page after "c" and comes back to it, without another pageChanged.
    for (int flick = 0; flick < 2; ++flick) {
        Press(kMiddle);
        Slide({-150, 0}, 4);
        Lift();
        Frames(30);
        EXPECT_EQ(Box("c"), "0 0 1080 1920");
    }

    Screen::SetSize(1440, 1920);
    EXPECT_EQ(Box("c"), "0 0 1440 1920");
    carousel->GoToPage(1);
    Frames(3);
    // "b" comes in from the left and rests with its centre at 720, so below 700 it is still on its
    // way.
    EXPECT_LT(Centre("b").x, 700);
    Frames(30);
    EXPECT_EQ(Box("b"), "0 0 1440 1920");
    EXPECT_THAT(heard, testing::ElementsAre(2, 1));
}

}  // namespace
}  // namespace engine
