/*
 * Checks that a carousel of cards narrower than the screen rests with one of them centred after
 * drags, flicks, calls from code and a change of screen size. The cards log their taps and
 * pageChanged logs the card arrived at; both logs are compared in order.
 */
#include "engine/ui/button.h"
#include "engine/ui/snap_carousel.h"
#include "ui_fixture.h"

namespace engine {
namespace {

constexpr Vec2 kMiddle{540, 960};

using UiSnap = UiTest;

TEST_F(UiSnap, CardsComeToRestInTheMiddle) {
    Show(R"(<SnapCarousel name="x" card="400" gap="40">
              <TapArea name="a"/><TapArea name="b"/><TapArea name="c"/><TapArea name="d"/><TapArea name="e"/>
            </SnapCarousel>)");
    auto* carousel = Find<SnapCarousel>("x");
    std::vector<int> heard;
    carousel->pageChanged.Add(this, [&](int card) { heard.push_back(card); });
    std::vector<std::string> taps;
    for (const char* card : {"a", "b", "c", "d", "e"}) {
        // `card` is captured by value, as the loop variable is gone by the time a tap comes.
        Find<Button>(card)->SetEvent(this, [&taps, card] { taps.emplace_back(card); });
    }
    // (1080 - 400) / 2 = 340, and the next card is 400 + 40 further on. Half of that step is 220,
    // which a drag of 300 passes and one of 150 does not.
    EXPECT_EQ(Box("a"), "340 0 400 1920");
    EXPECT_EQ(Box("b"), "780 0 400 1920");

    Drag(kMiddle, {-300, 0});
    Frames(30);
    EXPECT_EQ(Box("b"), "340 0 400 1920") << "past half a card it snaps to the next";
    Drag(kMiddle, {-150, 0});
    Frames(30);
    EXPECT_EQ(Box("b"), "340 0 400 1920") << "a slow, short pull goes back";
    Press(kMiddle);
    Slide({-150, 0}, 4);
    Lift();
    Frames(30);
    EXPECT_EQ(Box("c"), "340 0 400 1920") << "a flick goes on by one";

    // "d" covers 780 to 1180. Tapping it does not bring it to the middle, as the next tap still
    // finds "c" there.
    Tap({1000, 960});
    Tap(kMiddle);
    EXPECT_THAT(taps, testing::ElementsAre("d", "c")) << "a neighbour that shows is tapped too";

    carousel->SnapTo(4, 0.3f);
    Frames(3);
    EXPECT_GT(Centre("e").x, 600);
    Frames(30);
    EXPECT_EQ(Box("e"), "340 0 400 1920");
    // 99 adds no entry of its own to the log, which goes straight from 4 to 0.
    carousel->SnapTo(99, 0);
    carousel->SnapTo(0, 0);
    EXPECT_EQ(Box("a"), "340 0 400 1920") << "at once";
    EXPECT_THAT(heard, testing::ElementsAre(1, 2, 4, 0));

    Screen::SetSize(1440, 1920);
    EXPECT_EQ(Box("a"), "520 0 400 1920");
}

}  // namespace
}  // namespace engine
