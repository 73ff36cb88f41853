/*
 * Ends battles in different ways and checks the result screen, the rewards it pays, the way back
 * to the lobby and the entries sent to the leaderboards. Most tests go through a helper that
 * starts a battle, grants gold, moves the clock on and ends the battle; after that the result is
 * read directly and the buttons are tapped. Entries are checked by asking the server for the
 * player's record, so those tests have to sign in first. Ads and the player's purchases are set
 * before the end, because they decide which buttons appear and whether the screen leaves by
 * itself.
 */
#include "battle_ui_test.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/coop_partner.h"
#include "game/foundation/lan.h"
#include "game/foundation/scene_manager.h"
#include "game/player/rank_data.h"
#include "services/services.h"

namespace game {
namespace {

// Replaces the lobby by an empty node, so that reaching it shows in the scene's name alone.
class Result : public BattleUiTest {
protected:
    void SetUp() override {
        BattleUiTest::SetUp();
        // Only the way there matters, not what the lobby then does with the result.
        Templates::Replace(SceneManager::kLobby, "<Node/>");
    }

    static bool InLobby() { return World::SceneName() == SceneManager::kLobby; }
    // Needs a gold entry in the result, as the found position is used without a check for the end
    // of the list. Finish grants gold before the end for this reason. The count is read anew on
    // each call, so a test keeps the earlier value itself to see a doubling.
    static int64_t Gold() {
        return std::ranges::find(result()->listRewards, RewardType::Gold, &Reward::rewardType)->count;
    }

    // The gold and the 40 seconds must come before the end, because the result is made from the
    // battle as it stands then.
    void Finish(EndResult outcome, MapType map = MapType::Stage_1) {
        StartBattle(map);
        GameManager::AddReward(RewardType::Gold, 50);
        TickClockTo(40);
        End(outcome);
    }

    // The player's entry on a leaderboard.
    std::optional<RankData> Posted(RankType board) {
        // The outer optional tells whether the server has answered, the inner one whether the
        // board has an entry. The callback writes into this local, so the function waits here
        // until the answer is in.
        std::optional<std::optional<services::LeaderboardEntry>> answer;
        ServerManager::instance().LeaderboardPlayerRecord(board, record().quest.GetTier(board),
                                                          ServerManager::UserUniqueID(), &driver(),
                                                          [&](const auto& entry) { answer = entry; });
        WaitUntil([&] { return answer.has_value(); });
        // An entry without extra data counts as no entry.
        return *answer && !(*answer)->ExtraData.empty()
                   ? std::optional(RankData::FromJson((*answer)->ExtraData))
                   : std::nullopt;
    }
};

TEST_F(Result, ThePauseScreenSwitchesOptionsListsDamageAndGivesUp) {
    StartBattle();
    BattleManager::AddDmg(UnitType::Tower_7, 75);
    BattleManager::AddDmg(UnitType::Hero_18_Token, 25);
    const bool numbers = GameManager::_dmgFont;
    Play("tap Bt_Option; tap DmgTxt; tap Low; tap sfx");
    // The switch must reach both the running game and the saved options.
    EXPECT_NE(GameManager::_dmgFont, numbers);
    EXPECT_NE(LocalSaving::GetOption().dmgTxt, numbers);
    EXPECT_EQ(IsVisible("Low/oOn"), !LocalSaving::GetOption().low);
    // A tap lands in the middle of the slider, which sets it to about a half.
    EXPECT_NEAR(LocalSaving::GetOption().sfx, 0.5f, 0.01f);
    // The tower that hit, the hero and the deck, but not the summoned double.
    EXPECT_EQ(CountOf("share"), 2 + TowerManager::GetEquips().size());
    // The share is 75 of 75 + 25: the double's damage counts in the total although it has no row
    // of its own.
    EXPECT_EQ(TextOf("share/tRatio"), "75%");

    Play("tap exit; tap btNo");
    // Saying no leaves the battle without a result, so it is still running and can be given up
    // again.
    EXPECT_EQ(result(), nullptr);
    Play("tap exit");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_GiveUpConfirm"));
    Play("tap btYes");
    EXPECT_EQ(TextOf("tDefeatReason"), Lan::Get("Str_GaveUp"));
    // The buttons are not there at once; after the back key and 0.7 seconds the plain one can be
    // tapped.
    EXPECT_FALSE(IsVisible("oBts"));
    Play("key Escape; wait 0.7; tap oBtn_x1");
    EXPECT_TRUE(InLobby());
}

TEST_F(Result, OnlyAWatchedAdDoublesTheRewards) {
    for (const bool watch : {false, true}) {
        Finish(EndResult::Defeat);
        // Taken before the button is tapped, since the doubling changes the result itself.
        const int64_t gold = Gold();
        EXPECT_EQ(CountOf("RewardCell"), result()->listRewards.size());
        Wait(0.7f);
        TapForAd("oBtn_Ads", watch);
        // A broken-off ad pays nothing extra and keeps the player on the result, but its button is
        // gone all the same. A watched one doubles the gold and goes straight to the lobby.
        EXPECT_EQ(Gold(), watch ? 2 * gold : gold);
        EXPECT_EQ(InLobby(), watch);
        EXPECT_FALSE(IsVisible("oBtn_Ads"));
    }
}

// The first training offers no doubled reward, so its plain button is the only way out, with advertisements
// or without.
TEST_F(Result, TheFirstTrainingIsLeftByItsPlainButtonAlsoWithoutAds) {
    for (const bool noAds : {false, true}) {
        SCOPED_TRACE(noAds ? "without ads" : "with ads");
        loadout._noAds = noAds;
        StartBattle(MapType::Tuto);
        End(EndResult::Win);
        // By now the buttons have come up, so a missing ad button is really missing and not just
        // late.
        Wait(0.7f);
        EXPECT_FALSE(IsVisible("oBtn_Ads"));
        Play("tap oBtn_x1");
        EXPECT_TRUE(InLobby());
    }
}

TEST_F(Result, AutoPlayLeavesAfterAWinButNotAfterADefeat) {
    SetAuto();
    loadout._noAds = true;
    Finish(EndResult::Defeat);
    Wait(3);
    // After a defeat even three seconds lead nowhere, and the plain button is not shown.
    EXPECT_FALSE(InLobby() || IsVisible("oBtn_x1"));
    Finish(EndResult::Win);
    const int64_t gold = Gold();
    // After a win 1.6 seconds are enough to leave. The gold is doubled without a tap or a video,
    // as ads are turned off for this player.
    Wait(1.6f);
    EXPECT_TRUE(InLobby());
    EXPECT_EQ(Gold(), 2 * gold);
}

TEST_F(Result, AStageIsPostedToBothBoardsAlsoAfterAFailure) {
    driver().SignIn();
    // Requests to post an entry now get lost, until Heal is called. The failure message may take a
    // while, hence the wait of up to 60 seconds.
    services::Services::Get().transport.Drop("leaderboard.record");
    Finish(EndResult::Win);
    Play("wait-for tMessage 60; wait 1");
    EXPECT_EQ(TextOf("tMessage"), Lan::Get("Str_Fail_Rank"));
    services::Services::Get().transport.Heal();
    // The retry must come after Heal. Both boards are then checked, as a retry that posted to only
    // one would otherwise go unseen.
    Play("tap btYes; wait 1");
    for (const RankType board : {RankType::Stage_Normal_1, RankType::Stage_Normal_All}) {
        const RankData posted = Posted(board).value();
        EXPECT_EQ(posted.s, 1);
        EXPECT_EQ(posted.r, result()->record);
        EXPECT_EQ(posted.h, loadout._hero.t);
        EXPECT_EQ(posted.l_t.size(), loadout.l_eTowers.size());
    }
}

TEST_F(Result, YesterdaysDailyDungeonIsNotPosted) {
    driver().SignIn();
    // Yesterday comes first: an entry from today's run would stay on the board and hide whether
    // the old dungeon was posted.
    for (const bool today : {false, true}) {
        loadout._time = ServerManager::GetServerTime().AddDays(today ? 0 : -1);
        Finish(EndResult::Defeat, MapType::DailyDungeon);
        // Without a record there might be nothing to post, and the check for a missing entry would
        // prove nothing.
        ASSERT_GT(result()->record, 0);
        Wait(1);
        EXPECT_EQ(Posted(RankType::Daily).has_value(), today);
    }
}

TEST_F(Result, ACoopGameIsPostedWithThePartnerBesideThePlayer) {
    driver().SignIn();
    StartBattle(MapType::Multi_1);
    // As the co-op game names its partner.
    const RankData::Multi partner{"Mira", SystemLanguage::German};
    // The source keeps its own copy of the partner. It has to be set before the battle ends, as
    // the entry is sent with the result.
    CoopPartner::SetSource([partner] { return RankData::Multi(partner); });
    // The co-op clock counts the record, after its lead-in.
    Wait(8);
    End(EndResult::Win);
    ASSERT_GT(result()->record, 0);
    Wait(1);
    // The chart names the board for this map, so the test follows it if the map is moved to
    // another board.
    const auto board =
        static_cast<RankType>(ChartManager::GetDataInt(Chart::Chart_MapManager, result()->mapID, "Rank"));
    EXPECT_EQ(Posted(board).value().e, ToJson(partner));
}

}  // namespace
}  // namespace game
