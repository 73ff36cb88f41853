/*
 * Builds small stages from markup, plays input on them and checks what the widgets show and
 * report. Show defines the template "Stage" and instantiates it; tests then find nodes by name,
 * subscribe to their events with the fixture's owner and act through Play scripts or direct calls.
 * Charts, language, red dots and time scale are set through static calls rather than through the
 * stage. The last test needs no stage and sorts plain nodes in a list.
 */
#include "engine/platform/device.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/text/markup.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/display/reward_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/foundation/widgets/ui_button.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;

class Widgets : public GameTest {
protected:
    // Redefines "Stage" on each call, so a later Instantiate("Stage") builds a second copy of the
    // widgets given last.
    static Node* Show(const std::string& widgets) {
        Templates::Define("Stage", "<Canvas><Column>" + widgets + "</Column></Canvas>");
        return Instantiate("Stage");
    }

    const Tracked owner;
};

TEST_F(Widgets, NewLabelsUseTheNewLanguage) {
    ChartManager::UseText(Chart::Chart_Language,
                          "Key,English,German\nStr_Ok,Fine,Gut\nStr_Day,Day {0},Tag {0}");
    // A header without rows leaves the first chart as the sole source of texts.
    ChartManager::UseText(Chart::Chart_Language2, "Key");
    Show(
        R"(<Label name="Str_Ok" class="UiLan"/><Label name="Str_Day" class="UiLanNumber" number="3"/><Label text="Str_Ok"/>)")
        ->SetName("old");
    // The first stage was renamed "old" so that both copies can be read apart: existing labels
    // keep their English text, and labels made from now on are German.
    Global::SetLanguage(SystemLanguage::German);
    Instantiate("Stage");
    Step();
    EXPECT_EQ(TextOf("old"), "Fine Day 3 Fine");
    EXPECT_EQ(TextOf("Stage"), "Gut Tag 3 Gut");
}

TEST_F(Widgets, AnInlinePictureByNumberIsATowersOrElseACurrencys) {
    // A number is looked up as a tower first: 601 gives a tower's icon, 2 gives the icon of
    // RewardType::Dia. A name that is no number passes through unchanged.
    for (const auto& [name, sprite] :
         {std::pair<std::string, std::string>{"2", RewardDisplay::GetRewardIcon(RewardType::Dia)},
          {"601", TowerDisplay::GetTowerIcon(UnitType{601})},
          {"Icon_Gift", "Icon_Gift"}}) {
        EXPECT_EQ(MarkedText::resolveSprite(name), sprite);
    }
    Show(R"(<Label name="sweep"/>)")
        ->Find<Label>("sweep")
        ->SetText(Lan::Format("Str_Reward_Dungeon_Sotang", "\"1\"", 500));
    Play("shot " + (Profile::folder() / "sweep.png").string());
}

TEST_F(Widgets, ALongPressRepeatsAndStillClicks) {
    Node* button =
        Show(R"(<Button name="more" class="UiLongButton" btnType="Mix" size="300"/>)")->Find("more");
    int repeats = 0;
    std::vector<BtnType> clicks;
    button->Get<UiLongButton>()->_onLongPress.Add(&owner, [&] { ++repeats; });
    EventManager::Add_Event<UEventType::ButtonClicked>(
        &owner, [&](UiButton& clicked) { clicks.push_back(BtnTypeOf(clicked)); });

    // Repeats have not begun after 1.9 seconds, and four have come by 2.35. The extra second after
    // that release shows that letting go ends them.
    Play("hold more 1.9");
    EXPECT_EQ(repeats, 0);
    Play("hold more 2.35; wait 1");
    EXPECT_EQ(repeats, 4);
    // The finger stays down for three seconds, longer than the holds above, but leaves the button
    // after one: neither a repeat nor a click follows.
    Play("press more; wait 1; move 10,900; wait 2; release");
    EXPECT_EQ(repeats, 4);
    // One click for each of the two holds, so repeating does not use up the click on release.
    EXPECT_THAT(clicks, ElementsAre(BtnType::Mix, BtnType::Mix));
}

TEST_F(Widgets, AFillBarFollowsTheFinger) {
    Node* bar = Show(R"(<Gauge name="bar" class="FillAmountController" size="400 100"/>)")->Find("bar");
    // Starts outside the range of 0 to 1, so an event that is never raised cannot pass for a fill
    // amount.
    float fill = -1;
    bar->Get<FillAmountController>()->OnFillAmountChanged.Add(&owner, [&](float amount) { fill = amount; });
    Play("press bar");
    // A press without an aim lands in the middle of the bar, which gives half.
    EXPECT_NEAR(fill, 0.5f, 0.01f);
    Play("move 535,20; release");
    EXPECT_EQ(fill, 1);
}

TEST_F(Widgets, ARedDotShowsWhileAnyOfItsReasonsHolds) {
    Node* stage = Show(R"(<Panel name="a" size="100"><Ticker tickers="Post Daily"/></Panel>
                          <Panel name="b" size="100" active="false"><Ticker tickers="Daily"/></Panel>)");
    const auto hasDot = [&](const std::string& name) { return stage->Find(name + "/Image")->IsActive(); };
    EXPECT_FALSE(hasDot("a"));
    RedDots::SetTicker(TickerType::Post, true);
    RedDots::SetTicker(TickerType::Daily, true);
    // Panel "a" lists both Post and Daily. Taking Post away must leave its dot on, because Daily
    // still holds.
    RedDots::SetTicker(TickerType::Post, false);
    EXPECT_TRUE(hasDot("a"));
    // Panel "b" was inactive while its ticker was set, so it has to pick up the current state when
    // it appears rather than wait for the next change.
    stage->Find("b")->SetActive(true);
    EXPECT_TRUE(hasDot("b"));
    RedDots::SetTicker(TickerType::Daily, false);
    EXPECT_FALSE(hasDot("a") || hasDot("b"));
}

TEST_F(Widgets, AnAttendanceDotComesBackWhenItsCountdownEndsAtMidnight) {
    Play("sign-in; scene 00.Lobby; wait 2; popup Popup_DailyCheck; wait 1; tap text:Claim; wait 1.5");
    Play("tap text:OK");
    EXPECT_FALSE(RedDots::GetTicker(TickerType::Attend_0));
    // Asks the server time anew on each call, so it can serve both as the loop's condition and for
    // the final wait.
    const auto secondsLeft = [] {
        return QuestData::info().GetAttendance(0).GetLeftTime(ServerManager::GetServerTime()).TotalSeconds();
    };
    // Absences shorter than half an hour keep the lobby signed in; each brings the countdown up to date.
    while (secondsLeft() > 1800) {
        // Ten seconds under the limit of 1800. With 5000 seconds left, two pauses lead to 3210 and
        // then 1420, where the loop ends.
        Play("pause 1790");
    }
    Play("wait 1");
    EXPECT_THAT(TextOf("tLeftTime"), testing::MatchesRegex("[0-2][0-9] : [0-5][0-9]"));
    EXPECT_FALSE(RedDots::GetTicker(TickerType::Attend_0));
    EXPECT_TRUE(IsVisible("oAlreadyGet"));
    // The format rounds to whole seconds, and the five extra ones carry the wait past the end in
    // any case. The popup stays open throughout, so its mark must vanish without being reopened.
    Play(Format("wait {0:F0}", secondsLeft() + 5));
    EXPECT_TRUE(RedDots::GetTicker(TickerType::Attend_0));
    EXPECT_FALSE(IsVisible("oAlreadyGet"));
}

TEST_F(Widgets, ACountdownTicksInRealTimeUntilItIsHidden) {
    auto* flow = Node::Create("countdown")->Add<UiTimeFlow>();
    std::vector<int> seconds;
    int resumes = 0;
    // With the scale at 0, game time stands still, so the ticks below can come from real time
    // alone.
    Time::SetScale(0);
    // Replaced by the next SetTimer before time moves on. A tick from this one would mean that two
    // timers run on one widget.
    flow->SetTimer(&owner, TimeSpan::FromSeconds(99), [](TimeSpan) { ADD_FAILURE(); });
    flow->SetTimer(
        &owner, TimeSpan::FromSeconds(10), [&](TimeSpan left) { seconds.push_back(left.Seconds()); },
        [&] { ++resumes; });
    Wait(2.5f);
    World::NotifyPause(false);
    // Hiding stops the ticks: the two seconds that follow would otherwise add 6 and 5 to the list.
    flow->node()->SetActive(false);
    Wait(2);
    EXPECT_THAT(seconds, ElementsAre(9, 8, 7));
    EXPECT_EQ(resumes, 1);
}

TEST_F(Widgets, ACountdownThatRestartsFromItsOwnEndDoesNotRecurse) {
    auto* flow = Node::Create("countdown")->Add<UiTimeFlow>();
    int starts = 0;
    // The function hands itself to the timer as its end callback, so it needs a named
    // std::function: an auto variable cannot be used in its own initializer.
    std::function<void()> start = [&] {
        ++starts;
        flow->SetTimer(&owner, TimeSpan::FromSeconds(0.5), {}, {}, start);
    };
    start();
    // Still 1 after SetTimer has returned, so the end callback is not run from inside that call.
    EXPECT_EQ(starts, 1);
    Step(10);
    // About one restart for each of the ten steps. Recursion would instead pile up restarts within
    // a single step.
    EXPECT_NEAR(starts, 10, 1);
}

TEST_F(Widgets, ATabShowsItsBodyTellsTheScreenAndAllTabsMayBeLeftOff) {
    Node* stage = Show(
        R"(<Column with="TabView" bodies="one two"><Tabs name="tabs"><Tab name="first" text="Str_Ok" on="true"/>)"
        R"(<Tab name="second" text="Str_Ok"/></Tabs><Node name="one"/><Node name="two"/></Column>)");
    auto* tabs = stage->FindInChildren<TabView>();
    std::vector<int> told;
    tabs->changed.Add(&owner, [&told](int tab) { told.push_back(tab); });
    EXPECT_EQ(tabs->Current(), 0);

    // Current already gave 0 because the first tab is marked on. The tap tells the listener once
    // and swaps the bodies.
    Play("tap second; wait 0.1");
    EXPECT_THAT(told, ElementsAre(1));
    EXPECT_EQ(tabs->Current(), 1);
    EXPECT_TRUE(tabs->Body(1)->IsActiveSelf());
    EXPECT_FALSE(tabs->Body(0)->IsActiveSelf());

    tabs->SelectWithoutNotify(0);
    EXPECT_THAT(told, ElementsAre(1)) << "a screen that chooses a tab itself is not told";
    EXPECT_TRUE(tabs->Body(0)->IsActiveSelf());
    tabs->SelectNone();
    for (int tab = 0; tab < tabs->Count(); ++tab) {
        EXPECT_FALSE(tabs->Tab(tab)->Get<Toggle>()->IsOn()) << tab;
    }
    // Tab 0 was also the last one chosen before SelectNone, yet tapping it counts as a change.
    Play("tap first; wait 0.1");
    EXPECT_THAT(told, ElementsAre(1, 0)) << "a tab left off is chosen again by a tap";
}

// A row to claim: "g" claimable, "c" claimed, "-" neither.
struct ClaimRow {
    Node* node() const { return row; }
    bool IsGetAble() const { return state == 'g'; }
    bool IsComplete() const { return state == 'c'; }

    Node* row;
    char state;
};

TEST_F(Widgets, ClaimableRowsRiseAndClaimedOnesSinkInTheOrderOfTheWalk) {
    const struct {
        ClaimWalk walk;
        std::string_view after;
    } cases[] = {{ClaimWalk::FromFirst, "g3 g1 -0 -4 c2 c5"}, {ClaimWalk::FromLast, "g1 g3 -0 -4 c5 c2"}};
    // The rows are named -0 g1 c2 g3 -4 c5. Walking from the first, g1 goes to the front and then
    // g3 goes before it, while c2 goes to the end and then c5 after it. Walking from the last
    // reverses both pairs; -0 and -4 keep their order.
    for (const auto& [walk, after] : cases) {
        Node* list = Node::Create("list");
        std::vector<ClaimRow> rows;
        const std::string_view states = "-gcg-c";
        for (size_t i = 0; i < states.size(); ++i) {
            rows.push_back({Node::Create(fmt::format("{}{}", states[i], i), list), states[i]});
        }
        std::vector<const ClaimRow*> shown;
        shown.reserve(rows.size());
        // Pointers are taken after the last push_back, since a growing vector moves its elements
        // and would leave them dangling.
        for (const ClaimRow& row : rows) {
            shown.push_back(&row);
        }
        SortClaimRows(shown, walk);
        std::vector<std::string> order;
        // The order is read from the list's children, so the nodes themselves must have moved, not
        // just the pointers.
        for (const Node* row : list->children()) {
            order.push_back(row->name());
        }
        EXPECT_EQ(fmt::format("{}", fmt::join(order, " ")), after);
        list->Destroy();
    }
}

}  // namespace
}  // namespace game
