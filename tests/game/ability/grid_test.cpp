/*
 * Plays the ability page as a player would, through scripts of taps and waits, and checks what the
 * screen shows against what the player has learned and holds. A test usually sets gold, diamonds
 * or learned nodes in the stored record first, then opens the grid and taps nodes, whose info
 * panel offers the learn button. The tests cover single nodes, paths picked with the tool, resets,
 * refused and failed saves, the chart behind the board, the tutorial hand and the panned position.
 */
#include "ability_page.h"
#include "driver/targets.h"
#include "engine/ui/label.h"
#include "engine/ui/pan_view.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/ability_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/lobby/battle_input.h"
#include "game/lobby/lobby.h"
#include "game/lobby/tuto_hand.h"
#include "game/lobby_pages/ability/ability_growth.h"

namespace game {
namespace {

// Around the start, 144: 143 and 142 to its left, 119 and 94 above it, 145 to its right, 169 below it.
constexpr int kLeft = 143;
// Two steps from the start, so it opens only once a neighbour such as kLeft is learned.
constexpr int kFarLeft = 142;
constexpr int kUp = 119;
constexpr int kFarUp = 94;

bool Learned(int id) {
    return HeroData::info().IsActive(id);
}

// "oSelect" is the frame that marks what can be learned next, and "oLock" the sign of a node not
// yet learned. The start has neither a lock nor an info panel.
TEST_F(AbilityPage, TheStartIsOpenAndItsNeighboursAreTheFirstToLearn) {
    OpenGrid();
    EXPECT_TRUE(IsVisible("Start"));
    EXPECT_FALSE(IsVisible("Start/oLock"));
    for (const int next : {kLeft, kUp, 145, 169}) {
        EXPECT_TRUE(IsVisible(Node(next, "oSelect"))) << next;
        EXPECT_TRUE(IsVisible(Node(next, "oLock"))) << next;
    }
    EXPECT_FALSE(IsVisible(Node(kFarLeft, "oSelect")));
    Play("tap Start; wait 0.3");
    EXPECT_FALSE(IsVisible("Popup_AbilityInfo"));
}

TEST_F(AbilityPage, ANodeIsLearnedForItsPointsAndGoldAndThenOffersNoLearnButton) {
    SetHeld(RewardType::Gold, 1000);
    const int points = HeroData::info().GetAbilityCount();
    OpenGrid();
    TapNode(kLeft);
    ASSERT_TRUE(IsVisible("Popup_AbilityInfo/oBtnLearn"));
    EXPECT_EQ(TextOf("Popup_AbilityInfo/tPoint"), "1");
    EXPECT_EQ(TextOf("Popup_AbilityInfo/tGold"), "120");
    Play("tap oBtnLearn; wait 0.5");
    EXPECT_TRUE(Learned(kLeft));
    // 1000 - 120 = 880.
    EXPECT_EQ(Held(RewardType::Gold), 880);
    EXPECT_EQ(TextOf("tAbilityLeft"), std::to_string(points - 1));
    EXPECT_FALSE(IsVisible(Node(kLeft, "oLock")));
    EXPECT_TRUE(IsVisible(Node(kLeft, "oEf")));
    // Learned, and so open: the next one along is the frontier now.
    EXPECT_TRUE(IsVisible(Node(kFarLeft, "oSelect")));
    EXPECT_TRUE(IsVisible("oBtnReset"));
    // The next battle brings it along.
    const OutGameData loadout = MakeBattleInput(kFirstStage, 0, ServerManager::GetServerTime());
    // Only the learned node counts here; the start, though open, is not in the list.
    EXPECT_EQ(loadout.l_ab.size(), 1u);
    const HeroData::Ability learned{.id = kLeft};
    // At least, not exactly, as the stat may hold more than this node's share.
    EXPECT_GE(StatManager::GetStat(loadout).GetStat(learned.GetStatType()), learned.GetValue());

    // A learned node next to an open one still shows its frame when tapped, but cannot be learned again.
    TapNode(kLeft);
    EXPECT_TRUE(IsVisible("Popup_AbilityInfo"));
    EXPECT_FALSE(IsVisible("Popup_AbilityInfo/oBtnLearn"));
    EXPECT_TRUE(IsVisible(Node(kLeft, "oSelect")));
    // A tap moves the frame to the tapped node, so the frontier's own frames go out even though
    // kFarLeft can still be learned.
    EXPECT_FALSE(IsVisible(Node(kFarLeft, "oSelect")));
}

TEST_F(AbilityPage, TheInfoPanelLetsTheGridBehindItBeTapped) {
    OpenGrid();
    TapNode(kLeft);
    ASSERT_TRUE(IsVisible("Popup_AbilityInfo"));
    // Any button closes it, and the grid takes the tap, which opens the other node.
    TapNode(kUp);
    EXPECT_TRUE(IsVisible("Popup_AbilityInfo"));
    // A visible panel alone could still be the first one; the frames tell that it now belongs to
    // kUp.
    EXPECT_TRUE(IsVisible(Node(kUp, "oSelect")));
    EXPECT_FALSE(IsVisible(Node(kLeft, "oSelect")));
}

TEST_F(AbilityPage, ANodeThatCostsMoreThanIsHeldIsRefusedBeforeAnythingIsSent) {
    const int points = HeroData::info().GetAbilityCount();
    struct Case {
        std::int64_t gold;
        int spent;  // points spent already
    };
    // The node costs 120 gold and one point. The first case is one gold short with every point
    // free, the second has the exact gold but no point left; both get the same message.
    for (const Case& held : {Case{119, 0}, Case{120, points}}) {
        SCOPED_TRACE(held.spent);
        SetHeld(RewardType::Gold, held.gold);
        // The reset clears the nodes learned for the case before, so that exactly `spent` points
        // are used. Learning straight in the record takes no gold, which keeps the amount set
        // above.
        Change([spent = held.spent] {
            // Nodes far from the start, which cost one point each.
            HeroData::info().ResetAbility();
            for (int id = 0; id < spent; ++id) {
                HeroData::info().LearnAbility(1000 + id);
            }
        });
        OpenGrid();
        // Read after the page has opened, so that requests made by opening it do not count.
        const std::int64_t sent = faults().Sent();
        TapNode(kLeft);
        Play("tap oBtnLearn; wait 0.3");
        EXPECT_EQ(Toast(), Lan::Get("NoGold"));
        EXPECT_EQ(faults().Sent(), sent);
        EXPECT_FALSE(Learned(kLeft));
    }
}

// The tool collects taps into a path, each of which must touch something open or already picked,
// and learns nothing until "yes". That is why kFarLeft is refused at first and accepted after
// kLeft.
TEST_F(AbilityPage, APathPickedWithTheToolIsLearnedTogetherAndOnlyFromWhatIsOpen) {
    SetHeld(RewardType::Gold, 10000);
    OpenGrid();
    Play("tap tool; wait 0.3");
    // The frontier's frames go, so that they cannot pass for a path.
    EXPECT_FALSE(IsVisible(Node(kLeft, "oSelect")));
    // Beside the frontier, but joined to nothing open or picked.
    TapNode(kFarLeft);
    EXPECT_FALSE(IsVisible(Node(kFarLeft, "oSelect")));
    TapNode(kLeft);
    TapNode(kFarLeft);
    EXPECT_TRUE(IsVisible(Node(kLeft, "oSelect")));
    EXPECT_TRUE(IsVisible(Node(kFarLeft, "oSelect")));
    Play("tap btYes; wait 0.5");
    EXPECT_TRUE(Learned(kLeft));
    EXPECT_TRUE(Learned(kFarLeft));
    EXPECT_EQ(Held(RewardType::Gold),
              10000 - AbilityHelper::GetNeedGold(kLeft) - AbilityHelper::GetNeedGold(kFarLeft));
    EXPECT_TRUE(IsVisible(Node(kLeft, "oEf")));

    // The next path starts empty, and one left with "no" learns nothing.
    Play("tap tool; wait 0.3");
    TapNode(kUp);
    TapNode(kFarUp);
    Play("tap btNo; wait 0.5");
    EXPECT_FALSE(Learned(kUp));
    // Saying yes to an untouched path shows that "no" dropped the earlier picks: had they been
    // kept, kUp and kFarUp would be learned here.
    Play("tap tool; wait 0.3; tap btYes; wait 0.5");
    EXPECT_FALSE(Learned(kUp));
    EXPECT_FALSE(Learned(kFarUp));
    // Normal taps are back.
    TapNode(kUp);
    EXPECT_TRUE(IsVisible("Popup_AbilityInfo/oBtnLearn"));
}

TEST_F(AbilityPage, ALearnThatTheRecordRefusesShowsNoEffect) {
    // Less than the 120 that the node costs, so the record must refuse. With the 500 added below
    // the screen counts 600, which gets the tap past the page's own check.
    SetHeld(RewardType::Gold, 100);
    OpenGrid();
    // The screen believes in gold that the stored record does not hold.
    CostData::info().AddReward(Reward::GetReward(RewardType::Gold, std::int64_t{500}));
    TapNode(kLeft);
    Play("tap oBtnLearn; wait 0.5");
    EXPECT_FALSE(Learned(kLeft));
    // The effect and the opened lock must wait for the answer, or they would show a node that the
    // player does not have.
    EXPECT_FALSE(IsVisible(Node(kLeft, "oEf")));
    EXPECT_TRUE(IsVisible(Node(kLeft, "oLock")));
}

TEST_F(AbilityPage, ALearnWhoseSaveFailsChangesNothingAndARetryLearnsOnce) {
    SetHeld(RewardType::Gold, 1000);
    OpenGrid();
    // From here until Heal every storage write is lost, so the learn can only end in the network
    // error, which may take a while to appear.
    faults().Drop("storage.write");
    TapNode(kLeft);
    Play("tap oBtnLearn");
    WaitUntil([this] { return Toast() == Lan::Get("Network_Error"); }, 60);
    EXPECT_FALSE(Learned(kLeft));
    // Gold is not taken ahead of the save, so there is nothing to give back when it fails.
    EXPECT_EQ(Held(RewardType::Gold), 1000);
    EXPECT_TRUE(IsVisible(Node(kLeft, "oLock")));
    faults().Heal();
    TapNode(kLeft);
    Play("tap oBtnLearn; wait 0.5");
    EXPECT_TRUE(Learned(kLeft));
    // Exactly one price is gone; had the failed attempt been applied after all, the gold would be
    // lower.
    EXPECT_EQ(Held(RewardType::Gold), 1000 - AbilityHelper::GetNeedGold(kLeft));
}

TEST_F(AbilityPage, AResetAsksForItsDiamondsAndGivesTheGoldBack) {
    SetHeld(RewardType::Gold, 1000);
    // Learned in the record without paying, so the gold stays at 1000 and the refund of both
    // prices comes on top of it.
    Change([] {
        HeroData::info().LearnAbility(kLeft);
        HeroData::info().LearnAbility(kFarLeft);
    });
    // One diamond short: the message comes at once, without the question whether to reset.
    SetHeld(RewardType::Dia, Ability_Growth::kResetDia - 1);
    OpenGrid();
    Play("tap oBtnReset; wait 0.3");
    EXPECT_EQ(Toast(), Lan::Get("NoGold"));
    EXPECT_FALSE(IsVisible("Popup_Common"));

    SetHeld(RewardType::Dia, Ability_Growth::kResetDia);
    Play("tap oBtnReset; wait 0.3");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Warning_AbilityReset"));
    Play("tap btYes; wait 0.5");
    EXPECT_FALSE(Learned(kLeft));
    // The price was held exactly, so a reset that took it once leaves nothing.
    EXPECT_EQ(Held(RewardType::Dia), 0);
    EXPECT_EQ(Held(RewardType::Gold),
              1000 + AbilityHelper::GetNeedGold(kLeft) + AbilityHelper::GetNeedGold(kFarLeft));
    EXPECT_TRUE(IsVisible("Popup_AcquiredItem"));
    EXPECT_TRUE(IsVisible(Node(kLeft, "oLock")));
}

TEST_F(AbilityPage, ADearNodeShowsItsPriceInTheWarningColourWithoutLosingItsButton) {
    constexpr int kDearest = 457;  // a corner, of the highest price level
    constexpr int kBeside = 458;
    // One gold less than the node's 250000, so that only the price colour can tell that it is out
    // of reach.
    SetHeld(RewardType::Gold, 249'999);
    // A node opens through a learned neighbour, and a corner is far from the start, so the one
    // beside it is learned directly.
    Change([] { HeroData::info().LearnAbility(kBeside); });
    OpenGrid();
    auto* grid = driver().Find("growth")->Get<Ability_Growth>();
    // The board opens on the start, with the corner outside the window, so it is panned there
    // before the tap.
    driver().Find("pan")->Get<PanView>()->ScrollToShow(grid->GetNode(kDearest)->node()->Get<Widget>());
    Play("wait 0.3");
    TapNode(kDearest);
    EXPECT_EQ(TextOf("Popup_AbilityInfo/tPoint"), "4");
    EXPECT_EQ(TextOf("Popup_AbilityInfo/tGold"), "250000");
    EXPECT_EQ(driver().Find("Popup_AbilityInfo/tGold")->Get<Label>()->color(),
              MainUiHelper::ColorDeActivated);
    // Its learned neighbour decides the button, whatever the gold.
    EXPECT_TRUE(IsVisible("Popup_AbilityInfo/oBtnLearn"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Checks the chart first and then the board built from it: 25 x 25 different ids with the start in
// the middle, and a walk from the start along the neighbour links that must arrive at every node
// whose type is not 0. A node cut off from the start could never be learned.
TEST_F(AbilityPage, EveryNodeOfTheBoardReachesTheStartThroughItsNeighbours) {
    const ChartSheet& ids = ChartManager::GetSheet(Chart::Chart_AbilityID);
    const ChartSheet& levels = ChartManager::GetSheet(Chart::Chart_AbilityLevel);
    ASSERT_EQ(ids.size(), 25u);
    EXPECT_EQ(ids[12][12], Ability_Growth::START);
    EXPECT_EQ(ids[12][11], kLeft);
    std::set<int> unique;
    for (size_t r = 0; r < ids.size(); ++r) {
        ASSERT_EQ(ids[r].size(), 25u);
        for (size_t c = 0; c < ids[r].size(); ++c) {
            unique.insert(ids[r][c]);
            // The level is used as an index into the prices. The cast turns a negative level into
            // a huge number, so that fails here as well.
            EXPECT_LT(static_cast<size_t>(levels.at(r).at(c)), AbilityHelper::Price_Level.size());
        }
    }
    // 25 * 25 = 625, so no id appears twice.
    EXPECT_EQ(unique.size(), 625u);

    OpenGrid();
    const auto* grid = driver().Find("growth")->Get<Ability_Growth>();
    std::set<const UiAbility*> reached{grid->GetNode(Ability_Growth::START)};
    std::vector<const UiAbility*> next(reached.begin(), reached.end());
    while (!next.empty()) {
        const UiAbility* from = next.back();
        next.pop_back();
        for (const UiAbility* neighbour : from->l_adj) {
            // insert reports true only for a node not seen before, so each is queued once and the
            // walk ends although the links lead back and forth.
            if (reached.insert(neighbour).second) {
                next.push_back(neighbour);
            }
        }
    }
    for (const int id : unique) {
        const UiAbility* node = grid->GetNode(id);
        if (node->type != 0) {
            EXPECT_TRUE(reached.contains(node)) << id;
            // Its kind has a value for each price level.
            EXPECT_NO_THROW(
                ChartManager::GetDataFloat(Chart::Chart_AbilityPage, node->type,
                                           fmt::format("Value_{}", AbilityHelper::Price_Level.size())));
        }
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The hand moves on with each step, from the page's button to the first node and then to its learn
// button, and the tutorial ends once the node is learned.
TEST_F(AbilityPage, TheFirstStepsHandLeadsFromThePageToTheFirstNodeAndItsLearnButton) {
    SetHeld(RewardType::Gold, 1000);
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    Lobby::ShowTutoHand(TrTuto::GetTr(TutoType::Ability), TutoType::Ability);
    Play("wait 0.3; tap btnAbility; wait 1");
    EXPECT_FALSE(IsVisible("btnAbility/TutorialHand"));
    EXPECT_TRUE(IsVisible(Node(kLeft, "TutorialHand")));
    TapNode(kLeft);
    EXPECT_TRUE(IsVisible("Popup_AbilityInfo/oBtnLearn/TutorialHand"));
    Play("tap oBtnLearn; wait 0.5");
    EXPECT_TRUE(Learned(kLeft));
    EXPECT_FALSE(Ef_TouchHand::IsTutoActivated(TutoType::Ability));
    // Looks for a hand anywhere on the screen, not just at the three places it has been.
    EXPECT_TRUE(driver::FindVisible("TutorialHand").empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(AbilityPage, TheBoardOpensOnItsStartAndKeepsWhereThePlayerPannedIt) {
    OpenGrid();
    const Rect view = driver::ScreenRectOf(*driver().Find("pan"));
    EXPECT_TRUE(view.Contains(driver::ScreenRectOf(*driver().Find("Start")).Centre()));
    // Finds the view afresh at each call, so the comparison does not rely on the same PanView
    // outliving the change of tabs.
    const auto offset = [this] { return driver().Find("pan")->Get<PanView>()->offset(); };
    const Vec2 opened = offset();
    // Left to coast to a stop.
    Play("drag pan 100,300 0.3; wait 4");
    const Vec2 panned = offset();
    EXPECT_NE(panned, opened);
    Play("tap tabRelics; wait 0.3; tap tabGrowth; wait 0.3");
    // Within one unit is enough: the point is that coming back does not centre the board on its
    // start again.
    EXPECT_NEAR(offset().x, panned.x, 1);
    EXPECT_NEAR(offset().y, panned.y, 1);
}

}  // namespace
}  // namespace game
