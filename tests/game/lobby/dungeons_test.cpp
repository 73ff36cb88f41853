/*
 * Drives the lobby's dungeon popups with scripted taps and checks the outcome on screen and in the
 * player's data. The tests share the BackInTheLobby fixture: Grant and Played bring the account to
 * the wanted state, Play then loads the lobby and opens a popup, and TextOf, IsVisible or
 * driver::FindVisible read what it shows. The state is set before the popup opens, or the popup is
 * reopened after a change, so that what is read was drawn from it. Steps that need no screen call
 * API directly and are awaited. ShownLoadout and FoughtLoadout give the popup's cells and the
 * battle's input the same form, so that the two can be compared.
 */
#include <gmock/gmock.h>

#include "driver/targets.h"
#include "engine/platform/device.h"
#include "engine/scene/world.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/lobby/dungeons/ui_dungeon_heretic.h"
#include "game/lobby/lobby.h"
#include "game/lobby/tuto_hand.h"
#include "game/player/cost_data.h"
#include "game/player/game_result.h"
#include "game/player/item_data.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/tower_data.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The first entry of the day goes through API without the popup, so the tap on the card is the
// second. The same tap is then tried before and after the purchase, which leaves the purchase as
// the one difference between refusal and entry.
TEST_F(BackInTheLobby, TheSecondDailyEntryOfARewardDungeonIsPaidWithAnAdvertisement) {
    Grant(RewardType::Exp, 40'000);
    // An ASSERT inside a lambda returns from the lambda alone: a refused entry marks the test as
    // failed, but the steps below still run.
    const auto enter = [&] {
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::GameStart(kGoldDungeon, ServerManager::GetServerTime(), {&owner, done});
                    }).success);
    };
    enter();
    // No advertisement can be shown here: the entry is refused.
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabSpecial; wait 0.5", SceneManager::kLobby));
    // The toast is read half a second after the tap, while it is still up.
    Play("tap Gold_1/start; wait 0.5");
    EXPECT_EQ(TextOf("ToastManager/bubble"), Lan::Get("NoAds"));
    EXPECT_FALSE(InBattle());

    // A player who bought the end of advertisements goes in without one.
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) { API::InApp(ShopID::NoAds, {&owner, done}); }).success);
    // The scene is loaded again so that the card is built after the purchase.
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabSpecial; wait 0.5", SceneManager::kLobby));
    Play("tap Gold_1/start; wait 0.5");
    EXPECT_TRUE(InBattle());
}

// The two rows differ in their first number alone. 620 stands in both and the second row lets the
// player in, so it is 101 that turns the player away.
TEST_F(BackInTheLobby, MedusaTurnsAwayAPlayerWhoBringsABannedUnit) {
    Grant(RewardType::Exp, 40'000);
    for (const auto& [bans, refused] : {std::pair{"101/620", true}, std::pair{"110/620", false}}) {
        SCOPED_TRACE(bans);
        // The ban list is set before the lobby loads, so the card is built from it. Its numbers
        // are parted by a slash, and two of them must give two ban icons.
        AssetManager::GetConfig().medusa_ban = bans;
        Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabRank; wait 0.5", SceneManager::kLobby));
        EXPECT_EQ(driver::FindVisible("Medusa/oBans/ban").size(), 2u);
        // The wheel turns the ranked list first, to bring the card's start button within reach of
        // the tap.
        Play("wheel Popup_Dungeon/rank 10; wait 0.5; tap Medusa/start; wait 0.5");
        // Refusal and entry exclude each other: the refused row must show the message and stay out
        // of battle, the other must do the opposite.
        EXPECT_EQ(IsVisible("Popup_Common/tMessage"), refused);
        EXPECT_EQ(InBattle(), !refused);
    }
}

// A ranked dungeon's lesson leads from the battle button to the ranked tab, and once that is tapped to the
// dungeon's start button, which the list scrolls into view.
TEST_F(BackInTheLobby, ADungeonsLessonLeadsToItsTabAndThenToItsCardScrolledIntoView) {
    Grant(RewardType::Exp, 40'000);
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    Lobby::ShowTutoHand(TrTuto::GetTr(TutoType::Dungeon), TutoType::Dungeon_Medusa);
    // A hand hangs as a child of the button it points at, so the parent's path names the target.
    // The whole list is returned, and matching it against a single element also proves that no
    // second hand is showing.
    const auto pointedAt = [] {
        std::vector<std::string> anchors;
        for (const Node* hand : driver::FindVisible("TutorialHand")) {
            anchors.push_back(hand->parent()->Path());
        }
        return anchors;
    };
    Play("wait 0.3; tap battle; wait 0.5");
    EXPECT_THAT(pointedAt(), testing::ElementsAre(testing::EndsWith("/tabRank")));

    // The longer wait leaves the list time to scroll before the positions are measured.
    Play("tap tabRank; wait 1");
    EXPECT_THAT(pointedAt(), testing::ElementsAre(testing::AllOf(testing::HasSubstr("/Medusa/"),
                                                                 testing::EndsWith("/start"))));
    const Rect list = driver::ScreenRectOf(*driver().Find("Popup_Dungeon/rank"));
    const Rect start = driver::ScreenRectOf(*driver().Find("Medusa/start"));
    // With both opposite corners inside the list, the whole button is in view and not just an edge
    // of it.
    EXPECT_TRUE(list.Contains(start.min) && list.Contains(start.max));
    // Reaching the start button does not end the lesson, since the button has not been pressed
    // yet.
    EXPECT_TRUE(Ef_TouchHand::IsTutoActivated(TutoType::Dungeon_Medusa));
}

TEST_F(BackInTheLobby, BelowTheirCapTheTicketsShowAClockThatTicksAndRefills) {
    // Tickets show once the training is done.
    for (int training = 0; training < 3; ++training) {
        Played(MapHelper::GetMapID(MapType::Tuto, training), training, /*won=*/true);
    }
    Play(fmt::format("scene {}; popup Popup_Dungeon; wait 0.5", SceneManager::kLobby));
    EXPECT_FALSE(IsVisible("oTicket/tTimer"));
    // The count is asked for at the current server time on every call, because it depends on the
    // clock as well as on what was spent.
    const auto held = [] { return CostData::info().GetTicket(ServerManager::GetServerTime()); };
    // Starts stages until fewer than 40 tickets are left, the point from which the clock must
    // show. The ASSERT stands in the test body here, so a refused start ends the test and the loop
    // cannot spin forever.
    while (held() >= 40) {
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::GameStart(kFirstStage, ServerManager::GetServerTime(), {&owner, done});
                    }).success);
    }
    // The tickets were spent through API behind the open popup, so it is closed and opened again
    // before the timer is looked for.
    Play("key Escape; wait 0.5; popup Popup_Dungeon; wait 0.5");
    ASSERT_TRUE(IsVisible("oTicket/tTimer"));
    const std::string before = TextOf("oTicket/tTimer");
    Play("wait 2");
    EXPECT_NE(TextOf("oTicket/tTimer"), before);
    // Left open, the count goes up by itself when the clock runs out.
    const int count = held();
    // With 39 tickets held, the text has to begin with "40". Comparing the beginning leaves room
    // for whatever follows the number. Nothing is tapped meanwhile, so the popup must refresh
    // itself.
    WaitUntil([&] { return TextOf("oTicket/tCount").starts_with(std::to_string(count + 1)); }, 3600);
}

TEST_F(BackInTheLobby, TheStagesTabFillsThePopupDownToItsFloor) {
    for (int training = 0; training < 3; ++training) {
        Played(MapHelper::GetMapID(MapType::Tuto, training), training, /*won=*/true);
    }
    Play(fmt::format("scene {}; popup Popup_Dungeon; wait 1", SceneManager::kLobby));
    // Screen heights grow upwards here: min.y is the lower edge of a rectangle and max.y the upper
    // one.
    const Rect body = driver::ScreenRectOf(*driver().Find("Popup_Dungeon/body"));
    const Rect rewards = driver::ScreenRectOf(*driver().Find("stageList/waveRewards"));
    const Rect card = driver::ScreenRectOf(*driver().Find("stageList/stages"));
    // The wave rewards close the tab at the popup's floor, and the stage card takes the height between.
    EXPECT_NEAR(rewards.min.y, body.min.y, 24);
    // The card's lower edge lies above the rewards' upper edge, so the two do not overlap.
    EXPECT_GT(card.min.y, rewards.max.y);
}

TEST_F(BackInTheLobby, TheStageListOpensAtTheNextStageAndMovesByArrowsAndByNumber) {
    for (int training = 0; training < 3; ++training) {
        Played(MapHelper::GetMapID(MapType::Tuto, training), training, /*won=*/true);
    }
    // Stage indices count from 0 while the cards count from 1. Winning indices 0 to 7 makes index
    // 8 the next one, and its card reads "Stage 9".
    const std::vector<int> stages = MapHelper::GetMapIds(MapType::Stage_1);
    for (int stage = 0; stage < 8; ++stage) {
        Played(stages.at(static_cast<size_t>(stage)), stage, /*won=*/true);
    }
    Play(fmt::format("scene {}; popup Popup_Dungeon; wait 1", SceneManager::kLobby));
    // The card in the middle of the list.
    const auto shown = [this] {
        const Rect list = driver::ScreenRectOf(*driver().Find("stageList/stages"));
        for (const Node* cell : driver::FindVisible("stageList/stages/placeholder")) {
            if (list.Contains(driver::ScreenRectOf(*cell).Centre())) {
                return driver::TextOf(*cell);
            }
        }
        return std::string("none");
    };
    EXPECT_EQ(shown(), "Stage 9");
    struct Step {
        const char* script;
        const char* shows;
    };
    // The steps build on one another and their order matters: 9 goes back to 8, typing 3 jumps to
    // 3, typing 50 leaves the list at 3, "x5" is read as 5, and the arrow then leads to 6.
    for (const Step& step :
         {Step{"tap oBtn_Prev", "Stage 8"}, Step{"tap stageInput; type 3; key Enter", "Stage 3"},
          Step{"tap stageInput; type 50; key Enter", "Stage 3"},
          // The field takes digits only, so a stray letter does not spoil the number.
          Step{"tap stageInput; type x5; key Enter", "Stage 5"}, Step{"tap oBtn_Next", "Stage 6"}}) {
        SCOPED_TRACE(step.script);
        // The wait lets the list finish moving, so that a card's centre is inside it when it is
        // read.
        Play(fmt::format("{}; wait 0.6", step.script));
        EXPECT_EQ(shown(), step.shows);
    }
}

TEST_F(BackInTheLobby, FromTheTenthStageTheLastWonStageCanBeSweptForFiveTickets) {
    for (int training = 0; training < 3; ++training) {
        Played(MapHelper::GetMapID(MapType::Tuto, training), training, /*won=*/true);
    }
    const std::vector<int> stages = MapHelper::GetMapIds(MapType::Stage_1);
    // The popup is checked after every win and not just after the tenth, which also proves that
    // the button stays hidden for the nine wins before.
    for (int stage = 0; stage < 10; ++stage) {
        Played(stages.at(static_cast<size_t>(stage)), stage, /*won=*/true);
        Play(fmt::format("scene {}; popup Popup_Dungeon; wait 0.5", SceneManager::kLobby));
        // Only once ten stages are won, and only on the last of them.
        Play("tap oBtn_Prev; wait 0.6");
        // The list opens one stage past the last win, so a single step back shows that win. At
        // index 9 ten stages have been won and the button must appear.
        EXPECT_EQ(IsVisible("stageList/oBtnSotang"), stage == 9) << stage;
    }
    // Both counters are read before the sweep, so the checks below measure what it took and do not
    // rely on starting amounts.
    const DateTime now = ServerManager::GetServerTime();
    const int tickets = CostData::info().GetTicket(now);
    const int sweeps = CostData::info().GetSotang(now);
    // The acquired items popup appears once the sweep has been answered, so waiting for it keeps
    // the counters from being read too early.
    Play("tap stageList/oBtnSotang; wait-for Popup_AcquiredItem/ok; tap ok");
    EXPECT_EQ(CostData::info().GetTicket(ServerManager::GetServerTime()), tickets - 5);
    EXPECT_EQ(CostData::info().GetSotang(ServerManager::GetServerTime()), sweeps - 1);
}

TEST_F(BackInTheLobby, TheLastHereticStagePaysItsFirstClearReward) {
    Grant(RewardType::Exp, 500'000);
    // The stage total is asked for rather than written down, so the test follows the catalogue.
    // The last index is total - 1.
    const int total = UiDungeon_Heretic::GetMaxStage(MapType::Heretic_1);
    for (int stage = 0; stage < total; ++stage) {
        Played(kHeretic, stage, /*won=*/true);
    }
    const QuestData::Map::Stage& last =
        *QuestData::info().GetMap(MapType::Heretic_1)->GetStage(kHeretic, total - 1);
    // The wins alone must not have paid anything yet, or the payment checked below would prove
    // nothing.
    ASSERT_TRUE(last.l_r.empty());
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabSpecial", SceneManager::kLobby));
    // Nothing is tapped to claim the reward: opening the tab is enough to bring up the acquired
    // items.
    Play("wait-for Popup_AcquiredItem/ok; tap ok");
    // The stage is looked up again instead of being read through the earlier reference, so the
    // check does not rely on that object outliving the payment.
    EXPECT_FALSE(QuestData::info().GetMap(MapType::Heretic_1)->GetStage(kHeretic, total - 1)->l_r.empty());
}

TEST_F(BackInTheLobby, TheSweepPreviewShowsWhatTheChosenStagePays) {
    Grant(RewardType::Exp, 500'000);
    // The last argument is what the run mined. Three different amounts tell the sources apart: 300
    // belongs to the chosen stage, 100 to the one before, and 700 to the lost run that must not
    // count.
    Played(kGoldDungeon, 0, /*won=*/true, 100);
    Played(kGoldDungeon, 1, /*won=*/true, 300);
    // The stage after the last win, lost with the best record of all.
    Played(kGoldDungeon, 2, /*won=*/false, 700);
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabSpecial; wait 0.5", SceneManager::kLobby));
    // The card opens at the third stage, next after the last win, so one step back chooses the
    // second.
    Play("tap Gold_1/prev; wait 0.2");
    EXPECT_THAT(TextOf("Gold_1/tReward"), testing::HasSubstr("300"));
    const std::int64_t gold = Held(RewardType::Gold);
    Play("tap Gold_1/sweep; wait-for Popup_AcquiredItem/ok");
    // The gold must rise by exactly the previewed 300, so that the preview and the payment cannot
    // drift apart.
    EXPECT_EQ(Held(RewardType::Gold), gold + 300);
}

TEST_F(BackInTheLobby, ASweepOfAStageThatMinedNothingPromisesAndShowsNoGold) {
    Grant(RewardType::Exp, 500'000);
    // A win that mined 0 still opens the stage to sweeping, which is the edge case here.
    Played(kGoldDungeon, 0, /*won=*/true, 0);
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabSpecial; wait 0.5", SceneManager::kLobby));
    Play("tap Gold_1/prev; wait 0.2");
    EXPECT_THAT(TextOf("Gold_1/tReward"), testing::HasSubstr("only a chance of relics"));
    const std::int64_t gold = Held(RewardType::Gold);
    Play("tap Gold_1/sweep; wait-for Popup_AcquiredItem/ok; wait 1");
    EXPECT_EQ(Held(RewardType::Gold), gold);
    // The popup may still list other things, so each visible count is checked: a reward of nothing
    // must be left out and not drawn as "0".
    for (const Node* count : driver::FindVisible("Popup_AcquiredItem/tCount")) {
        EXPECT_NE(driver::TextOf(*count), "0");
    }
}

TEST_F(BackInTheLobby, TheDungeonCardsNameTheirStageInThePlayersLanguage) {
    Grant(RewardType::Exp, 500'000);
    // The language is switched before the popup opens, so its texts are made in German.
    Global::SetLanguage(SystemLanguage::German);
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabSpecial; wait 0.5", SceneManager::kLobby));
    EXPECT_EQ(TextOf("Gold_1/tStage"), "Stufe 1");
    EXPECT_EQ(TextOf("Heretic_1/placeholder"),
              Lan::Format("Str_StageOfTotal", 1, UiDungeon_Heretic::GetMaxStage(MapType::Heretic_1)));
    // The check above takes its text from the same table as the card and would hold in any
    // language. This one fixes the German word.
    EXPECT_THAT(TextOf("Heretic_1/placeholder"), testing::StartsWith("Stufe 1 / "));
    // Both letters are dropped, which leaves the field empty, and it must go back to showing its
    // placeholder.
    Play("tap Heretic_1/stageInput; type ab; key Enter; wait 0.2");
    EXPECT_EQ(TextOf("Heretic_1/stageInput"), TextOf("Heretic_1/placeholder"))
        << "the field takes digits only";
    // The language is global, so it is put back for the tests that follow. The checks above are
    // EXPECTs, which do not leave the test before this line.
    Global::SetLanguage(SystemLanguage::English);
}

// A locked card says what it is and when it opens, and nothing of how it is played; and the stage list that
// was shown before the player rose refreshes when its tab comes back.
TEST_F(BackInTheLobby, ALockedDungeonCardShowsOnlyItsNameAndItsLevel) {
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabSpecial; wait 0.5", SceneManager::kLobby));
    EXPECT_TRUE(IsVisible("Gold_1/oLock"));
    EXPECT_TRUE(IsVisible("Gold_1/tName"));
    EXPECT_FALSE(IsVisible("Gold_1/body"));
    EXPECT_FALSE(IsVisible("Gold_1/start"));
    Play("key Escape; wait 0.3");
    Grant(RewardType::Exp, 500'000);
    // No tab is tapped and the scene is not reloaded this time: the popup must come back to the
    // special tab by itself and redraw the card it had shown as locked.
    Play("popup Popup_Dungeon; wait 0.5");
    EXPECT_FALSE(IsVisible("Gold_1/oLock"));
    EXPECT_TRUE(IsVisible("Gold_1/start"));
}

// The hero, the towers and the items, by their numbers.
using Loadout = std::vector<int>;

// Reads the visible cells kind by kind, hero, then towers, then items. FoughtLoadout uses the same
// order, since the lists are compared place by place.
Loadout ShownLoadout() {
    Loadout shown;
    for (const char* cell :
         {"Popup_DungeonDaily/hero", "Popup_DungeonDaily/tower", "Popup_DungeonDaily/item"}) {
        for (const Node* node : driver::FindVisible(cell)) {
            const Reward& reward = node->Get<UiRewardElement>()->GetReward();
            // An item's number comes from its item data, while heroes and towers carry theirs in
            // the reward's id.
            shown.push_back(reward.rewardType == RewardType::Item ? ToInt(reward.item().t) : reward.id);
        }
    }
    return shown;
}

// Lists what the battle was started with, in the order ShownLoadout uses. It reads the game
// manager's shared input, so it is called after the battle scene has come up.
Loadout FoughtLoadout() {
    const OutGameData& input = GameManager::_outGameData();
    Loadout fought{ToInt(input._hero.t)};
    for (const TowerData::Tower& tower : input.l_eTowers) {
        fought.push_back(ToInt(tower.t));
    }
    for (const ItemData::Item& item : input.l_items) {
        fought.push_back(ToInt(item.t));
    }
    return fought;
}

TEST_F(BackInTheLobby, TheDailyDungeonLendsTheLoadoutItsPopupShowsAndTheSameToEveryone) {
    std::vector<std::pair<Loadout, Loadout>> accounts;
    const std::string firstPlayer = ServerManager::UserUniqueID();
    const fs::path otherDevice = Profile::folder() / "other-device";
    fs::create_directories(otherDevice);
    for (int account = 0; account < 2; ++account) {
        SCOPED_TRACE(account);
        if (account > 0) {
            SignInOnAnotherDevice(otherDevice);
            // Without a second account the comparison below would match a player with himself.
            ASSERT_NE(ServerManager::UserUniqueID(), firstPlayer);
        }
        Play(fmt::format("scene {}; popup Popup_DungeonDaily; wait 0.5", SceneManager::kLobby));
        // The cells are read before the tap, because the popup goes away with the lobby scene.
        const Loadout shown = ShownLoadout();
        Play("tap Popup_DungeonDaily/start");
        WaitUntil([] { return World::SceneName() == GameManager::SceneName; }, 20);
        accounts.emplace_back(shown, FoughtLoadout());
    }
    // The size is checked first: if the cells were not found, two empty lists would be equal and
    // the rest would pass.
    EXPECT_EQ(accounts[0].first.size(), 10u);
    EXPECT_EQ(accounts[0].first, accounts[0].second);
    EXPECT_EQ(accounts[1].first, accounts[0].first);
    EXPECT_EQ(accounts[1].second, accounts[0].second);
}

TEST_F(BackInTheLobby, TheDailyDungeonIsEnteredOnceADayAndNeverWithYesterdaysLoadout) {
    Play(fmt::format("scene {}; popup Popup_DungeonDaily; wait 0.5", SceneManager::kLobby));
    EXPECT_EQ(TextOf("Popup_DungeonDaily/tLeftCount"), "1 / 1");
    Play("tap Popup_DungeonDaily/start");
    WaitUntil([] { return World::SceneName() == GameManager::SceneName; }, 20);
    Play(fmt::format("scene {}; popup Popup_DungeonDaily; wait 0.5", SceneManager::kLobby));
    EXPECT_EQ(TextOf("Popup_DungeonDaily/tLeftCount"), "0 / 1");
    // With no entry left the same tap must change nothing, so the scene is still the lobby.
    Play("tap Popup_DungeonDaily/start; wait 0.5");
    EXPECT_EQ(World::SceneName(), SceneManager::kLobby);

    // The next day, a little before its end: the player is warned, and the answer comes after midnight.
    const DateTime now = ServerManager::GetServerTime();
    // Seconds to the coming midnight, plus a whole day, less ten minutes. At 15:00 that is 32400 +
    // 86400 - 600 = 118200, which lands on 23:50 of the next day.
    const int toLateEvening =
        static_cast<int>((MainUiHelper::GetNextDay(now) - now).TotalSeconds()) + 86400 - 600;
    Play(fmt::format("key Escape; clock +{}; popup Popup_DungeonDaily; wait 0.5", toLateEvening));
    EXPECT_EQ(TextOf("Popup_DungeonDaily/tLeftCount"), "1 / 1");
    // The evening's loadout is kept to be compared with the one shown after midnight.
    const Loadout evening = ShownLoadout();
    Play("tap Popup_DungeonDaily/start; wait-for Popup_Common/btYes");
    EXPECT_EQ(TextOf("tMessage"), Lan::Format("Str_RankingWarning", 30));
    // Some 600 seconds of the day were left, so 900 more pass midnight by about five minutes while
    // the question is still open. Answering yes must then not start the battle.
    Play("clock +900; tap btYes; wait 0.5");
    EXPECT_EQ(World::SceneName(), SceneManager::kLobby);
    // Staying in the lobby is not enough: the popup must also have replaced its cells with the new
    // day's loadout.
    EXPECT_NE(ShownLoadout(), evening);
}

}  // namespace
}  // namespace game
