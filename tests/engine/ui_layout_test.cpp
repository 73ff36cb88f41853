/*
 * Builds small widget trees from markup and compares where they land on the screen, in whole
 * pixels. Most checks read a box straight after Show or a change, without a frame between, so they
 * also require the layout to be up to date whenever it is asked for. The later tests turn to label
 * text that must fit its room and to markup that must be refused.
 */
#include "engine/animation/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using UiLayout = UiTest;

TEST_F(UiLayout, PlacesAndSizesChildren) {
    struct Case {
        const char* widgets;
        const char* box;
    };
    // Margins run left, top, right, bottom: 1080 - 10 - 30 = 1040 wide. The column is 10 + 50 + 5
    // + 20 + 10 = 95 high, as anchored and inactive children take no room. In the row with a gap
    // of 20, 1080 - 140 - 40 leaves 900, shared 1 to 2, so x gets 600 and starts at 140 + 20 + 300
    // + 20 = 480.
    const Case cases[] = {
        {R"(<Panel name="x" margin="10 20 30 40"/>)", "10 20 1040 1860"},
        {R"(<Panel name="x" size="100" anchor="bottom-right" offset="-5 7" pivot="0 1"/>)",
         "975 1813 100 100"},
        {R"(<Column name="x" anchor="top-left" padding="10" gap="5"><Panel size="50"/><Panel size="80 20"/>
              <Panel size="500" anchor="top"/><Panel size="500" active="false"/></Column>)",
         "0 0 100 95"},
        {R"(<Row gap="20"><Panel width="140"/><Panel width="fill"/><Panel name="x" width="fill" grow="2"
              height="fill"/></Row>)",
         "480 0 600 1920"},
        {R"(<Row align="top"><Panel width="fill" maxWidth="80"/><Panel name="x" width="fill" height="9"/></Row>)",
         "80 0 1000 9"},
        {R"(<Row align="top"><Panel width="1000"/><Panel name="x"><Panel size="300 9"/></Panel></Row>)",
         "1000 0 80 9"},
        {R"(<Column justify="end" align="right"><Node><Panel name="x" size="80"/></Node><Panel size="20"/></Column>)",
         "1000 1820 80 80"},
        {R"(<Grid cellSize="500 100" gap="20"><Panel/><Panel/><Panel name="x"/></Grid>)", "30 120 500 100"},
        {R"(<Grid columns="2" centerRows="true"><Panel height="30"/><Panel height="70"/>
              <Panel name="x" height="10"/></Grid>)",
         "270 70 540 10"},
        {R"(<Column><Image name="x" sprite="Icon_Star" width="64"/></Column>)", "508 0 64 64"},
        // A row that folds out beside a small button is as wide as its content.
        {R"(<Panel size="100" anchor="top-left"><Row name="x" anchor="left" width="auto" height="50">
              <Panel width="300"/><Panel width="200"/></Row></Panel>)",
         "0 25 500 50"},
    };
    for (const Case& test : cases) {
        Show(test.widgets);
        EXPECT_EQ(Box("x"), test.box) << test.widgets;
    }
}

TEST_F(UiLayout, TheDesignFitsEveryShapeOfScreen) {
    Show(
        R"(<Panel name="design" size="1080 1920"/><Panel name="bar" anchor="bottom" width="fill" height="200"/>)");
    // The scale is the smaller of 720/1080 and 960/1920, so 0.5. The design becomes 540 by 960 and
    // is centred with 90 on each side, while the bar fills the real width.
    Screen::SetSize(720, 960);
    EXPECT_EQ(Box("design"), "90 0 540 960");
    EXPECT_EQ(Box("bar"), "0 860 720 100");
    Screen::SetSize(540, 1260);
    EXPECT_EQ(Box("design"), "0 150 540 960");
    EXPECT_EQ(Box("bar"), "0 1160 540 100");
}

TEST_F(UiLayout, FollowsChangesDeepInTheTreeWithoutUndoingATween) {
    Show(R"(<Column><Column><Panel name="a" height="100"/><Panel name="b" height="50"/></Column>
            <Panel name="x" height="10"/></Column>)");
    // The tween owns x while the column owns y. It has run out after the twelve frames below, and
    // each later layout must move the panel only in y and keep the 40.
    Tween::LocalMoveX(Find("x")->node(), 40, 0.1f);
    Frames(2);
    Find("a")->SetHeight(300);
    Frames(10);
    EXPECT_EQ(Box("x"), "40 350 1080 10");
    Find("b")->node()->SetAsFirstSibling();
    EXPECT_EQ(Box("a"), "0 50 1080 300");
    Find("a")->node()->SetActive(false);
    EXPECT_EQ(Box("x"), "40 50 1080 10");
    Find("b")->node()->Destroy();
    // Unlike hiding or reordering, destroying a node is given a frame before the box is read.
    Frames();
    EXPECT_EQ(Box("x"), "40 0 1080 10");
    // A position set by hand must also survive the layout that reading it may bring about.
    Find("x")->node()->SetPosition({123, 456});
    EXPECT_EQ(Centre("x"), (Vec2{123, 456}));
}

TEST_F(UiLayout, LabelsTranslateAndWrapOrShrink) {
    Ui::SetTranslator([](std::string_view) { return "Slows every monster nearby"; });
    Show(R"(<Column width="400"><Label name="wraps" text="Str_Long" wrap="true"/>
            <Label name="shrinks" key="Long"/><Label name="plain" text="Long"/>
            <Label name="tight" text="Str_Long" wrap="true" height="80"/></Column>)");
    // An untranslated label of one line gives the line height that the others are measured by.
    const float line = Find("plain")->Size().y;
    EXPECT_EQ(Find<Label>("plain")->text(), "Long");
    EXPECT_FLOAT_EQ(Find("wraps")->Size().y, 2 * line);
    EXPECT_FLOAT_EQ(Find("shrinks")->Size().y, line);
    EXPECT_FALSE(Find<Label>("shrinks")->Overflows());
    // Two lines fit where only the room above and below the letters would stick out.
    EXPECT_FALSE(Find<Label>("tight")->Overflows());
    // Shrinking has a limit: 80 wide letters don't fit a width of 400.
    Find<Label>("shrinks")->SetText(std::string(80, 'W'));
    EXPECT_TRUE(Find<Label>("shrinks")->Overflows());
}

TEST_F(UiLayout, ALongListScrollsInsteadOfPushingItsPopupOffTheScreen) {
    Show(R"(<Popup closable="false"><ScrollView name="list"><Panel height="5000"/></ScrollView>
            <Button name="ok" text="Ok"/></Popup>)");
    EXPECT_GT(Find("ok")->ScreenRect().min.y, Find("frame")->ScreenRect().min.y);
    // With y counting up, this keeps the bottom edge of the popup on the screen.
    EXPECT_GT(Find("frame")->ScreenRect().min.y, 0);
    // A view can be at most 1920 high here, so content of 5000 leaves at least 3080 to scroll.
    EXPECT_GT(Find<ScrollView>("list")->MaxOffset(), 3000);
}

TEST_F(UiLayout, MistakesAreErrors) {
    for (const char* widgets :
         {R"(<Panel width="wide"/>)", R"(<Panel padding="1 2 3"/>)", R"(<Grid/>)", R"(<Panel anchor="up"/>)",
          R"(<Image sprite="Nowhere"/>)", R"(<Panel with="Label"/>)", R"(<Button click="Nobody"/>)",
          R"(<RecyclingList cell="Nowhere"/>)"}) {
        // Mistakes must surface while the tree is being built, not later when the widget is used.
        EXPECT_THROW(Show(widgets), Error) << widgets;
    }
}

TEST_F(UiLayout, EveryTextOfTheKitFits) {
    for (Label* label : Instantiate("KitGallery")->AllInChildren<Label>(false)) {
        // A failure doesn't stop the loop, so one run names every label that is too long.
        EXPECT_FALSE(label->Overflows()) << label->node()->Path();
    }
}

}  // namespace
}  // namespace engine
