/*
 * Plays injected touches, keys and text against real widgets and checks what they report and what
 * they hold afterwards. Show builds the canvas, the injections queue up events, and Frames hands
 * them to Ui::ProcessInput, so a frame has to run between an injection and the check on it.
 * Callbacks are gathered as words in one string or as entries in a vector, which lets a single
 * comparison cover which calls came, how often and in what order. The text tests tap the field
 * first, since it takes typing and keys only while it is being edited.
 */
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using UiInput = UiTest;

// Adds a word for each callback, with a space after it, so a press and release over the node reads
// "down up click ".
class PressLog : public Component, public PointerHandler {
public:
    void OnPointerDown(const PointerEvent&) override { heard += "down "; }
    void OnPointerUp(const PointerEvent&) override { heard += "up "; }
    void OnPointerExit(const PointerEvent&) override { heard += "exit "; }
    void OnPointerClick(const PointerEvent&) override { heard += "click "; }

    // Empties the log as it returns it, so each expectation sees only the calls since the last
    // Take.
    std::string Take() { return std::exchange(heard, {}); }

protected:
    // Shared with DragLog, which keeps press and drag calls in one sequence.
    std::string heard;
};
REGISTER_COMPONENT(PressLog);

class DragLog : public PressLog, public DragHandler {
public:
    void OnBeginDrag(const PointerEvent&) override { heard += "begin "; }
    void OnEndDrag(const PointerEvent&) override { heard += "end "; }
};
REGISTER_COMPONENT(DragLog);

// Puts both halves of a keystroke in the queue without running a frame. Several strokes may share
// one frame and then act in the order they were injected; the caller has to run Frames before
// looking.
void Stroke(Key key) {
    Input::InjectKey(key, true);
    Input::InjectKey(key, false);
}

TEST_F(UiInput, TheFrontBlockerIsHit) {
    Show(R"(<Canvas name="top" order="9" size="100" anchor="top-left"><TapArea name="bar"/></Canvas>
            <Panel name="floor" bg="@bar" margin="0 0 0 100"/>
            <Panel size="100" clip="true"><TapArea name="clipped" size="400"/></Panel>
            <Label text="Labels and images let fingers through"/>
            <Overlay passThrough="true"><TapArea/></Overlay>)");
    // By its size the clipped area would span x from 340 to 740, but its parent of 100 cuts it to
    // 490 to 590. So x = 540 hits it, with the floor behind, and x = 640 falls through to the
    // floor.
    EXPECT_EQ(Ui::HitTest({540, 960}), Find("clipped"));
    EXPECT_THAT(Ui::HitTestAll({540, 960}), testing::ElementsAre(Find("clipped"), Find("floor")));
    EXPECT_EQ(Ui::HitTest({640, 960}), Find("floor"));
    // Screen points count y from the bottom. The floor's bottom margin of 100 leaves that strip
    // free, so nothing is hit at y = 50.
    EXPECT_EQ(Ui::HitTest({540, 50}), nullptr);

    Make(R"(<Canvas order="5"><Overlay/></Canvas>)");
    Make(R"(<Canvas order="1"><TapArea/></Canvas>)");
    EXPECT_EQ(Ui::HitTest(Centre("bar"))->node()->name(), "Overlay");
    // The order of 9 on a nested canvas counts only once it overrides sorting. Until then its bar
    // lies under the separate canvas of order 5.
    Find<Canvas>("top")->SetOverrideSorting(true);
    EXPECT_EQ(Ui::HitTest(Centre("bar")), Find("bar"));
}

TEST_F(UiInput, APressIsAClickOnlyWhenItEndsOverItsNode) {
    Show(R"(<Panel name="x" class="PressLog" size="200"><Panel bg="@bar" size="50"/></Panel>
            <Overlay name="cover" active="false"/>)");
    auto* log = Find<PressLog>("x");
    // From the centre of a panel of 200, a way of 80 stays within the half width of 100 and ends
    // in a click; 300 leaves it, which gives an exit before the up and no click.
    Drag(Centre("x"), {80, 0});
    EXPECT_EQ(log->Take(), "down up click ");
    Drag(Centre("x"), {300, 0});
    EXPECT_EQ(log->Take(), "down exit up ");

    Press(Centre("x"));
    // A cancelled touch still closes the press with an up, but is no click.
    Input::InjectCancelTouches();
    Frames(2);
    EXPECT_EQ(log->Take(), "down up ");

    Press(Centre("x"));
    // The cover appears under a finger that hasn't moved. The node that took the press still hears
    // the up, but the release is over something else, so there is no click.
    Find("cover")->node()->SetActive(true);
    Lift();
    EXPECT_EQ(log->Take(), "down up ");
}

TEST_F(UiInput, ADragIsNoClickAndEndsEvenWhenItsViewIsHidden) {
    Show(R"(<Panel name="x" class="DragLog" size="600"/>)");
    auto* log = Find<DragLog>("x");
    // A way of 8 by 8, some 11 pixels, is too short to start a drag and still clicks. The 100
    // pixels below start one, which replaces the click.
    Drag(Centre("x"), {8, 8});
    EXPECT_EQ(log->Take(), "down up click ");
    Drag(Centre("x"), {0, 100});
    EXPECT_EQ(log->Take(), "down begin up end ");

    Press(Centre("x"));
    Slide({0, 100});
    // Hiding the node and the later lift must together give one up and one end, not two of each.
    log->node()->SetActive(false);
    Frames(2);
    Lift();
    EXPECT_EQ(log->Take(), "down begin up end ");

    log->node()->SetActive(true);
    Press(Centre("x"));
    Slide({0, 100});
    // The finger goes on moving and lifts after its target is gone. Nothing may use log from here
    // on, so this part stays last.
    log->node()->Destroy();
    Slide({0, 100});
    Lift();
}

TEST_F(UiInput, AButtonWorksUnderASecondFingerUnlessDisabled) {
    Show(R"(<Panel name="pad" class="DragLog"/><Button name="x" anchor="top" text="Pause"/>)");
    std::string heard;
    Button::beforeClick = [&](Button&) { heard += "before "; };
    Button::afterClick = [&](Button&) { heard += "after"; };
    Find<Button>("x")->SetEvent(this, [&] { heard += "click "; });
    // Finger 0 starts a drag on the pad and stays down to the end, while finger 1 taps the button.
    Press({500, 500});
    Slide({100, 0});
    for (const bool interactable : {true, false}) {
        Find<Button>("x")->SetInteractable(interactable);
        Input::InjectTouchDown(1, Centre("x"));
        Frames();
        Input::InjectTouchUp(1, Centre("x"));
        Frames();
        // The same text is expected in both passes: the first fills it, and the disabled button of
        // the second must add nothing.
        EXPECT_EQ(heard, "before click after");
    }
    EXPECT_EQ(Find<DragLog>("pad")->Take(), "down begin ");
    // These hooks are shared by all buttons and capture the local string by reference, so they
    // must be cleared before it goes out of scope.
    Button::beforeClick = Button::afterClick = nullptr;
}

TEST_F(UiInput, TogglesFlipAndTabsExcludeEachOther) {
    Show(
        R"(<Column><Tabs><Tab name="a" on="true"/><Tab name="b"/></Tabs><Toggle name="c" on="true"/></Column>)");
    std::string heard;
    for (const char* name : {"a", "b", "c"}) {
        Find<Toggle>(name)->changed.Add(this,
                                        [&heard, name](bool on) { heard += name + std::to_string(on); });
    }
    // The first tap on b turns a off and then b on, "a0b1". The second changes nothing, as a tab
    // that is on stays on. The toggle c goes off and on again, "c0c1".
    for (const char* name : {"b", "b", "c", "c"}) {
        Tap(Centre(name));
    }
    EXPECT_EQ(heard, "a0b1c0c1");
    EXPECT_FALSE(Find<Toggle>("a")->IsOn());
}

TEST_F(UiInput, ASliderFollowsTheFinger) {
    Show(R"(<Slider name="x" min="1" max="11" whole="true"/>)");
    // Halfway between 1 and 11 is 6. The drag below starts there and its 210 pixels to the left
    // come to two whole steps, giving 4; the 300 pixels of height don't count.
    Tap(Centre("x"));
    EXPECT_EQ(Find<Slider>("x")->value(), 6);
    Drag(Centre("x"), {-210, 300});
    EXPECT_EQ(Find<Slider>("x")->value(), 4);
    // The finger ends far beyond the screen's width of 1080, and the value stops at the maximum.
    Drag(Centre("knob"), {2000, 0});
    EXPECT_EQ(Find<Slider>("x")->value(), 11);
    EXPECT_GT(Centre("knob").x, 1000);
}

TEST_F(UiInput, ADropdownOpensOnTheScreenAndCloses) {
    Show(R"(<Dropdown name="x" anchor="bottom"><option text="A"/><option text="B"/></Dropdown>)");
    std::vector<int> heard;
    Find<Dropdown>("x")->changed.Add(this, [&](int index) { heard.push_back(index); });
    Tap(Centre("x"));
    const Rect second = World::Scene()->Find<Widget>("option1")->ScreenRect();
    // The field sits at the bottom of the screen, so its list has to open upwards.
    EXPECT_GT(second.min.y, Find("x")->ScreenRect().max.y);
    Tap(second.Centre());
    EXPECT_EQ(Find("x/text")->VisibleText(), "B");
    Tap(Centre("x"));
    // A tap away from the list closes it without a choice, so only index 1 was heard.
    Tap({50, 1800});
    EXPECT_EQ(World::Scene()->TryFind("DropdownList"), nullptr);
    EXPECT_THAT(heard, testing::ElementsAre(1));
}

TEST_F(UiInput, AFieldEditsByCharactersWithinItsLimit) {
    Show(R"(<InputField name="x" limit="5"/>)");
    auto* field = Find<InputField>("x");
    Tap(Centre("x"));
    Input::InjectText("a숲é");
    Frames();
    Stroke(Key::Left);
    Stroke(Key::Backspace);
    Frames();
    EXPECT_EQ(field->text(), "aé");

    Input::InjectComposition("ㅅ");
    Stroke(Key::Backspace);
    Frames();
    EXPECT_EQ(field->text(), "aé") << "the key belongs to the input method";

    Input::InjectComposition("");
    Clipboard::Set("森\n林地大");
    Stroke(Key::Paste);
    Frames();
    // The caret stands between the two letters left. Of the pasted text the line break is dropped,
    // and with 2 of 5 characters taken only three more go in.
    EXPECT_EQ(field->text(), "a森林地é");
    Stroke(Key::SelectAll);
    Stroke(Key::Cut);
    Frames();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(Clipboard::Get(), "a森林地é");
}

// Each case is a text of three letters as a player sees them; none may come apart under the caret or a key.
struct Letters {
    const char* script;
    // Each entry is one letter to the player but may be several code points: the first family has
    // seven, four people and three joiners.
    std::array<const char*, 3> letters;
};

TEST_F(UiInput, TheCaretMovesAndKeysDeleteByWholeLetters) {
    const Letters cases[] = {
        {"ASCII", {"a", "b", "c"}},
        {"a combining accent", {"e\u0301", "a\u0300", "o"}},
        {"Thai with marks", {"\u0E17\u0E35\u0E48", "\u0E19\u0E49\u0E33", "\u0E01"}},
        {"Devanagari", {"\u0915", "\u092E\u0940", "\u0938\u094D"}},
        {"a skin-toned emoji", {"\U0001F44D\U0001F3FD", "\U0001F44B\U0001F3FF", "x"}},
        {"a flag", {"\U0001F1EF\U0001F1F5", "\U0001F1E9\U0001F1EA", "\U0001F1F7\U0001F1FA"}},
        {"a keycap", {"1\uFE0F\u20E3", "#\uFE0F\u20E3", "2"}},
        {"a joined family",
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "\U0001F3F3\uFE0F\u200D\U0001F308",
          "y"}},
    };
    Show(R"(<InputField name="x"/>)");
    auto* field = Find<InputField>("x");
    Tap(Centre("x"));
    for (const auto& [script, letters] : cases) {
        SCOPED_TRACE(script);
        const auto [first, second, third] = letters;
        const std::string all = std::string(first) + second + third;
        // Setting the text must leave the caret at its end, or the Backspace below would take
        // another letter.
        field->SetText(all);
        Stroke(Key::Backspace);
        Frames();
        EXPECT_EQ(field->text(), std::string(first) + second) << "Backspace at the end";

        // What is typed in a frame goes in before the frame's keys act.
        Stroke(Key::Left);
        Frames();
        Input::InjectText("|");
        Frames();
        EXPECT_EQ(field->text(), std::string(first) + "|" + second) << "Left over the last letter";

        Stroke(Key::Home);
        Stroke(Key::Right);
        Stroke(Key::Delete);
        Frames();
        EXPECT_EQ(field->text(), std::string(first) + second) << "Right over the first, Delete of the bar";
        Stroke(Key::Delete);
        Stroke(Key::Left);
        Stroke(Key::Delete);
        Frames();
        EXPECT_EQ(field->text(), "") << "Delete of the second and then of the first";

        // Shift and Right select a letter, which Cut takes whole.
        field->SetText(all);
        Stroke(Key::Home);
        Frames();
        // Shift is held down across the frame in which Right acts, so it can't go through Stroke.
        Input::InjectKey(Key::Shift, true);
        Frames();
        Stroke(Key::Right);
        Frames();
        Input::InjectKey(Key::Shift, false);
        Stroke(Key::Cut);
        Frames();
        EXPECT_EQ(Clipboard::Get(), first);
        EXPECT_EQ(field->text(), std::string(second) + third);
    }
}

// The limit counts characters, as the server does, and takes only the letters that fit whole.
TEST_F(UiInput, ALimitLeavesOutWholeLettersThatDoNotFit) {
    Show(R"(<InputField name="x" limit="6"/>)");
    auto* field = Find<InputField>("x");
    Tap(Centre("x"));
    const char* family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    // Each row holds what is typed and the whole text after it, and builds on the row before. With
    // 2 of 6 taken, the family of five code points is left out whole; x and the toned thumb make
    // 5; the flag and the accented e need two each and stay out; of "cd" only c fits.
    const std::pair<const char*, const char*> typings[] = {
        {"ab", "ab"},
        {family, "ab"},
        {"x\U0001F44D\U0001F3FD", "abx\U0001F44D\U0001F3FD"},
        {"\U0001F1EF\U0001F1F5", "abx\U0001F44D\U0001F3FD"},
        {"e\u0301", "abx\U0001F44D\U0001F3FD"},
        {"cd", "abx\U0001F44D\U0001F3FDc"},
    };
    for (const auto& [typed, expected] : typings) {
        Input::InjectText(typed);
        Frames();
        EXPECT_EQ(field->text(), expected) << "after typing " << typed;
    }
}

TEST_F(UiInput, EditingEndsOnceByEnterEscapeOrAPressElsewhere) {
    Show(R"(<InputField name="x" digits="true"/>)");
    std::vector<std::string> ended;
    Find<InputField>("x")->editEnded.Add(this, [&](const std::string& text) { ended.push_back(text); });
    const std::function<void()> endings[] = {[] { Stroke(Key::Enter); }, [] { Stroke(Key::Escape); },
                                             [this] {
                                                 Tap({10, 10});
                                             }};
    for (const auto& end : endings) {
        Tap(Centre("x"));
        Input::InjectText("x7");
        Frames();
        end();
        Frames();
        // The field must use up the Escape that ends editing, so that other code asking for the
        // key in that frame doesn't act on it too.
        EXPECT_FALSE(Input::KeyPressed(Key::Escape));
        EXPECT_FALSE(Input::textInputField());
    }
    // One entry for each ending shows that none is reported twice. The x is refused as no digit,
    // and the text grows by a 7 each round because Escape keeps it as well.
    EXPECT_THAT(ended, testing::ElementsAre("7", "77", "777"));
}

}  // namespace
}  // namespace engine
