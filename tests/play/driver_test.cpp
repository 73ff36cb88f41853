/*
 * Tests the script driver on a small canvas of its own, whose buttons pass a text to TapEcho,
 * which writes it into a label that the scripts can read back. The failing scripts are checked by
 * the message of the error that Play throws.
 */
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/scene/timers.h"
#include "engine/ui/label.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Shows the name that the last button passed.
class TapEcho : public Component {
public:
    // Makes Echo callable from the template: click="Echo:first" passes "first".
    void Load(const Element& element) override { Expose("Echo", &TapEcho::Echo); }

private:
    void Echo(const std::string& text) { node()->Find<Label>("echo")->SetText(text); }
};

REGISTER_COMPONENT(TapEcho);

class DriverTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Two buttons share the name "cell" so that a number or a text must tell them apart. The
        // semicolon in the second text also separates commands, so a target with it needs quotes.
        Templates::Define("Buttons", R"(<Canvas class="TapEcho">
            <Column>
              <Label name="echo"/>
              <Button name="cell" text="One" click="Echo:first"/>
              <Button name="cell" text="Two; three" click="Echo:second"/>
              <Button name="hidden" active="false"/>
            </Column>
          </Canvas>)");
        Templates::Define("Cover", R"(<Canvas name="cover" order="9" blocks="true"/>)");
        Play("open Buttons");
    }

    void ExpectFailure(std::string_view script, const std::string& message) {
        EXPECT_THAT([&] { Play(script); }, ThrowsMessage<Error>(HasSubstr(message)));
    }
};

TEST_F(DriverTest, TapsByNameNumberAndText) {
    Play(R"(tap Buttons/cell#2; expect echo second  # a comment
            tap cell; expect echo first
            tap "text:Two; three"; expect echo second)");
    ExpectFailure("expect echo first", "shows \"second\"");
}

TEST_F(DriverTest, CannotTapWhatIsHiddenOrCovered) {
    ExpectFailure("wait 0.1\ntap hidden", "script:2: tap hidden");
    const Handle<Node> cover = driver().Open("Cover");
    ExpectFailure("tap cell", "cannot reach");
    // The cell exists under the cover, so wait-for asks for more than existence: it must be
    // reachable.
    ExpectFailure("wait-for cell 0.2", "in vain");

    Timer::After(cover, 1, [cover] { cover->Destroy(); });
    Play("wait-for cell; tap cell; expect echo first");
}

TEST_F(DriverTest, StopsAtMistakesAndLoggedErrors) {
    ExpectFailure("hold cell", "usage: hold");
    ExpectFailure("jump", "unknown command");
    Timer::NextFrame(&driver(), [] { Fail("broken"); });
    ExpectFailure("wait 1", "broken");

    // The same kind of failure as above, but announced by the script, so it does not stop it.
    Timer::NextFrame(&driver(), [] { Fail("foreseen"); });
    Play("expect-error foreseen; wait 1");
}

TEST_F(DriverTest, OwnsTheClock) {
    const std::int64_t before = Time::WallMilliseconds();
    Play("wait 2; clock +3600");
    // 2 s waited + 3600 s added = 3,602,000 ms, give or take 50.
    EXPECT_NEAR(static_cast<double>(Time::WallMilliseconds() - before), 3'602'000, 50);
}

}  // namespace
}  // namespace game
