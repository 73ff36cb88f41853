/*
 * Checks the leaderboards through their popups, with rivals who are real accounts on the test's
 * backend. `RecordAs` puts in the scores of other players and `Record` those of the player signed
 * in; `OpenBoard` then shows a board and `Nicknames` reads its rows. The tests cover names, empty
 * boards, repeated and failed reads, leagues, co-op partners, muting and the reward list. The last
 * one lets a season run out and follows its payment in the lobby.
 */
#include "driver/targets.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/scene/time.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/lobby/linked_screens.h"
#include "game/player/rank_data.h"
#include "game/player/reward_tables.h"
#include "game/progression/ranking/popup_rank_profile.h"
#include "game/progression/ranking/popup_ranking.h"
#include "services/services.h"

namespace game {
namespace {

// The board that `RecordAs` and `Record` use when a test names none.
constexpr RankType kLastStand = RankType::Rank_4Way;

// Players on the same backend: each other player is a guest of their own, signed in on this device for a
// moment and then signed out again.
class Leaderboards : public BackInTheLobby {
protected:
    void RecordAs(const std::string& nick, std::int64_t score, RankType type = kLastStand,
                  const std::string& partner = "") {
        auto& secrets = services::Services::Get().secrets;
        // The player has to be signed in as a guest already, because the value read here is
        // unwrapped below to bring that account back.
        const std::optional<std::string> own = secrets.Read("Guest");
        // Both entries have to go: a guest id left in either could lead the sign-in back to the
        // player's own account.
        secrets.Delete("Guest");
        secrets.Delete("Guest_spare");
        ASSERT_TRUE(driver().SignIn());
        // Runs while the new guest is signed in, so the score is filed under that guest.
        Record(nick, score, type, partner);
        secrets.Write("Guest", *own);
        secrets.Write("Guest_spare", *own);
        // Ends with the player signed in again, so what a test does next is done as the player,
        // not as the rival.
        driver().SignIn();
    }
    void Record(const std::string& nick, std::int64_t score, RankType type = kLastStand,
                const std::string& partner = "") {
        RankData data;
        // Each board other than the co-op one gets the same map type, Medusa and the campaign
        // included.
        data.t = type == RankType::Multi_1 ? MapType::Multi_1 : MapType::Rank_4Way;
        data.h = HeroHelper::First_Hero;
        data.n = nick;
        data.la = SystemLanguage::German;
        data.r = score;
        // Without a partner the field is left as it is, which the co-op board then shows as having
        // had no companion.
        if (!partner.empty()) {
            RankData::Multi multi;
            multi.n = partner;
            data.e = ToJson(multi);
        }
        ASSERT_TRUE(Await<bool>([&](auto done) {
            // The league comes from the data of whoever is signed in at this moment. A score
            // therefore lands in the entry league for a new guest, and for the player in the
            // league set last.
            server().LeaderboardPlayerRecord(type, QuestData::info().GetTier(type), score, data.ToJson(),
                                             &owner, done);
        }));
    }
    void OpenBoard(RankType type) {
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
        PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(type);
        // The rows come from the backend, so they can be read only after this wait.
        Wait(1);
    }
    static std::vector<std::string> Nicknames() {
        std::vector<std::string> names;
        // The path is limited to the list, so the player's own row beneath the board is not
        // counted among the names.
        for (const Node* nick : driver::FindVisible("Popup_Ranking/list/tNick")) {
            names.push_back(nick->Get<Label>()->text());
        }
        return names;
    }
    static void SetTier(RankType type, RankTier tier) {
        // Changes the league in the local quest data only. A board without an entry gets one, so
        // the helper works for boards the player has never entered.
        std::vector<QuestData::Rank>& leagues = QuestData::info().l_r;
        const auto found = std::ranges::find(leagues, type, &QuestData::Rank::t);
        if (found == leagues.end()) {
            leagues.emplace_back().Init(type, tier);
        } else {
            found->ti = tier;
        }
    }
};

// What players write for their names is theirs to show, never markup of the game's.
TEST_F(Leaderboards, TheBoardShowsEveryPlayerByTheNameTheyWroteAndThePlayersOwnRow) {
    RecordAs("<b>Lumen</b>", 900);
    RecordAs("<sprite name=Nowhere>", 700);
    // 800 lies between the rivals' 900 and 700, so the player must come second.
    Record("Me", 800);
    Play(fmt::format("scene {}; wait 1; tap menu; tap text:{}; wait 1", SceneManager::kLobby,
                     Lan::Get("Str_Ranking")));
    Play(fmt::format("tap \"text:{}\"; wait 1", Lan::Get("Str_RankTab_4Way")));

    EXPECT_THAT(Nicknames(), testing::ElementsAre("<b>Lumen</b>", "Me", "<sprite name=Nowhere>"));
    EXPECT_EQ(TextOf("uiElement_me/tRank"), "2");
    EXPECT_EQ(TextOf("uiElement_me/tNick"), "Me");

    // The profile of a row is that row's player.
    Play("tap list/info#3; wait 0.5");
    // The third row belongs to the lowest score, 700; a profile that opened for the wrong row
    // would show another name.
    EXPECT_EQ(driver().Find("Popup_RankProfile/tNick")->Get<Label>()->text(), "<sprite name=Nowhere>");
    Play("tap Popup_RankProfile/nick");
    EXPECT_EQ(Clipboard::Get(), "<sprite name=Nowhere>");
}

TEST_F(Leaderboards, ABoardWithoutThePlayersScoreSaysHowToGetOntoItAndTheCampaignsHasNoClock) {
    RecordAs("Rival", 500);
    // The rival's score is on the board, but the player signed in has none, so the line of advice
    // stands in place of the own row.
    OpenBoard(kLastStand);
    EXPECT_FALSE(IsVisible("Popup_Ranking/uiElement_me"));
    ASSERT_TRUE(IsVisible("Popup_Ranking/tEmpty"));
    EXPECT_EQ(TextOf("Popup_Ranking/tEmpty"), Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_4Way")));
    EXPECT_TRUE(IsVisible("Popup_Ranking/oLeftTime"));

    // The campaign's board has no season, so no clock, and a line of its own.
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(RankType::Stage_Normal_1);
    Wait(1);
    EXPECT_FALSE(IsVisible("Popup_Ranking/oLeftTime"));
    EXPECT_EQ(TextOf("Popup_Ranking/tEmpty"), Lan::Get("Str_RankJoin_Stage"));

    // Once the player has a score, the own row stands in the line's place.
    Record("Me", 40, RankType::Medusa);
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(RankType::Medusa);
    Wait(1);
    EXPECT_TRUE(IsVisible("Popup_Ranking/uiElement_me"));
    EXPECT_FALSE(IsVisible("Popup_Ranking/tEmpty"));
}

TEST_F(Leaderboards, ABoardReadInTheLastMinuteIsShownWithoutAskingAgain) {
    RecordAs("Rival", 500);
    OpenBoard(kLastStand);
    PopUpManager::HideAll();
    // Counted after the first reading. The board is then shown directly, as `OpenBoard` would
    // enter the lobby again and might send requests of its own.
    const std::int64_t sent = faults().Sent();
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(kLastStand);
    Wait(1);
    EXPECT_EQ(faults().Sent(), sent) << "the board was read again";
    EXPECT_THAT(Nicknames(), testing::ElementsAre("Rival"));

    // A minute later it is read again; when that fails the older list still shows.
    Time::SkipWallClock(61);
    // 61 seconds is just past the minute for which a board that was read is kept.
    driver().SignIn();
    // Given no count, the refusal stays in force until `Heal`, so each attempt of the popup fails.
    faults().Refuse("leaderboard.range", backend::errors::kBadRequest);
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(kLastStand);
    Wait(3);
    EXPECT_GT(faults().Sent(), sent);
    EXPECT_THAT(Nicknames(), testing::ElementsAre("Rival"));
    // With an older list at hand the failure passes without a dialog.
    EXPECT_FALSE(IsVisible("Popup_Common"));

    // A board never read offers to try again, and then shows.
    faults().Heal();
    // Only one request is refused, so that the retry can get through.
    faults().Refuse("leaderboard.range", backend::errors::kBadRequest, 1);
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(RankType::Medusa);
    Wait(3);
    ASSERT_TRUE(IsVisible("Popup_Common"));
    // Recorded while the dialog is open, so this row can only have come from the second reading.
    RecordAs("Gorgon", 40, RankType::Medusa);
    Play("tap Popup_Common/btYes; wait 1");
    EXPECT_THAT(Nicknames(), testing::ElementsAre("Gorgon"));
}

TEST_F(Leaderboards, LeaguesCanBeBrowsedOnlyByThoseWhoHaveLeftTheEntryLeague) {
    RecordAs("Newcomer", 100);  // a new player, in the entry league
    OpenBoard(kLastStand);
    EXPECT_FALSE(IsVisible("Popup_Ranking/dropDown"));
    EXPECT_FALSE(IsVisible("Popup_Ranking/tab_7")) << "the shared board of all leagues";
    EXPECT_THAT(Nicknames(), testing::ElementsAre("Newcomer"));

    // The leagues are changed before the popup is opened again, so that it is set up from the new
    // ones.
    SetTier(kLastStand, RankTier::Gold);
    SetTier(RankType::Stage_Normal_1, RankTier::Silver);
    PopUpManager::HideAll();
    OpenBoard(kLastStand);
    ASSERT_TRUE(IsVisible("Popup_Ranking/dropDown"));
    EXPECT_TRUE(IsVisible("Popup_Ranking/tab_7"));
    const auto* leagues = driver().Find("Popup_Ranking/dropDown")->Get<Dropdown>();
    EXPECT_EQ(leagues->options().size(), 19u);
    // `value` is the index of the chosen option; the dropdown has to open on the player's own
    // league.
    EXPECT_EQ(leagues->options()[leagues->value()], Lan::Get("Str_Gold"));
    EXPECT_EQ(TextOf("Popup_Ranking/tLeague"), Lan::Format("Str_League", Lan::Get("Str_Gold")));
    // The newcomer's score was filed in the entry league, so the Gold board is empty.
    EXPECT_THAT(Nicknames(), testing::IsEmpty());

    // Any other league can be read, the entry league's too.
    SetTier(kLastStand, RankTier::Lithium);
    PopUpManager::HideAll();
    OpenBoard(kLastStand);
    // Iridium is the entry league, where the new guest's score went, so the same name shows up
    // again.
    Play(fmt::format("tap Popup_Ranking/dropDown; tap \"text:{}\"; wait 1", Lan::Get("Str_Iridium")));
    EXPECT_EQ(TextOf("Popup_Ranking/tLeague"), Lan::Format("Str_League", Lan::Get("Str_Iridium")));
    EXPECT_THAT(Nicknames(), testing::ElementsAre("Newcomer"));
}

TEST_F(Leaderboards, CoopRowsNameThePartnerOrSayThatThereWasNone) {
    RecordAs("Thistle", 300, RankType::Multi_1, "<i>Fennel</i>");
    RecordAs("Sage", 200, RankType::Multi_1);
    OpenBoard(RankType::Multi_1);
    // Co-op rows stand in a list of their own, so `Nicknames` would not find them. The higher
    // score, 300, comes first.
    const auto partners = driver::FindVisible("Popup_Ranking/list_pvp/tPartner");
    ASSERT_EQ(partners.size(), 2u);
    EXPECT_EQ(partners[0]->Get<Label>()->text(), Lan::Format("Str_Colleague", "<i>Fennel</i>"));
    EXPECT_EQ(partners[1]->Get<Label>()->text(), Lan::Get("Str_NoCompanion"));
    EXPECT_FALSE(IsVisible("Popup_Ranking/oLeague"));
}

TEST_F(Leaderboards, MutingAPlayerFromTheProfileLastsUntilItIsUndone) {
    RecordAs("Chatterbox", 500);
    OpenBoard(kLastStand);
    // The mute is stored under a key made from the nickname, so the test asks for the same key as
    // the popup.
    const std::string key = Popup_RankProfile::BanKey("Chatterbox");
    Play("tap list/info; wait 0.5; tap chatOnOff");
    EXPECT_EQ(Preferences::GetInt(key), 1);
    EXPECT_EQ(TextOf("ToastManager/bubble"), Lan::Get("Str_BanChat"));
    // The profile is closed and opened anew, so that the toggle shows what was stored and not
    // merely its last state on screen.
    Play("tap Popup_RankProfile/close; wait 0.5; tap list/info; wait 0.5");
    const auto* muted = driver().Find("chatOnOff")->Get<Toggle>();
    EXPECT_TRUE(muted->IsOn());
    Play("tap chatOnOff");
    // Undoing the mute removes the entry; it does not store a zero.
    EXPECT_FALSE(Preferences::HasKey(key));
    EXPECT_FALSE(muted->IsOn());
}

TEST_F(Leaderboards, TheRewardListShowsTheBracketsOfTheBoardAndNoneOfTheLast) {
    // `Etc1` picks the board: the six rows marked 2 belong to the first board opened, the four
    // marked 8 to Medusa.
    ChartManager::UseText(Chart::Chart_ContentsReward,
                          "ID,Etc1,Min,Max,Reward_1,Reward_2\n"
                          "1,2,1,1,2/100,1/1000\n2,2,2,10,2/50,\n3,2,11,20,2/20,\n4,2,21,50,2/10,\n"
                          "5,2,51,100,2/5,\n6,2,101,999,2/1,\n"
                          "7,8,1,1,2/100,\n8,8,2,5,2/50,\n9,8,6,10,2/20,\n10,8,11,99,2/10,\n");
    OpenBoard(kLastStand);
    Play("tap Popup_Ranking/oReward; wait 0.5");
    // The player has recorded no score here, so there is no placing to name.
    EXPECT_EQ(TextOf("Popup_RankingReward/tMyRank"), Lan::Get("Str_Nothing"));
    const auto ranges = [] {
        std::vector<std::string> texts;
        for (const Node* range : driver::FindVisible("Popup_RankingReward/tRankRange")) {
            texts.push_back(range->Get<Label>()->text());
        }
        return texts;
    };
    // A bracket whose ends are equal is written as one number, the others as a span.
    EXPECT_THAT(ranges(), testing::ElementsAre("1", "2~10", "11~20", "21~50", "51~100", "101~999"));
    // Six brackets with one reward each, and a second reward in the first, make seven cells.
    EXPECT_EQ(driver::FindVisible("Popup_RankingReward/list/RewardCell").size(), 7u);

    PopUpManager::HideAll();
    OpenBoard(RankType::Medusa);
    Play("tap Popup_Ranking/oReward; wait 0.5");
    // The second board has two brackets fewer, so rows left over from the first would show up
    // here.
    EXPECT_THAT(ranges(), testing::ElementsAre("1", "2~5", "6~10", "11~99"));
}

// Done when: a ranked game reaches its board, and when the season has rolled the lobby pays it, once.
TEST_F(Leaderboards, TheLobbyPaysLastSeasonsPlacingOnceAndATopTenPlacingPromotes) {
    // The payment below needs a reward for first place in the chart, so its absence stops the test
    // at once.
    ASSERT_FALSE(RewardTables::GetRankReward(kLastStand, 1).empty());
    Record("Me", 4000);
    OpenBoard(kLastStand);
    EXPECT_EQ(TextOf("uiElement_me/tRank"), "1");
    PopUpManager::HideAll();

    // Taken before the payment; the check afterwards asks only that the amount has grown, so it
    // does not depend on the chart's figures.
    const std::int64_t dia = Held(RewardType::Dia);
    // Eight days carry the clock past the end of the weekly season in which the score was
    // recorded.
    Time::SkipWallClock(TimeSpan::FromDays(8).TotalSeconds());
    driver().SignIn();
    Play(fmt::format("scene {}; wait 2", SceneManager::kLobby));
    // The popup is waited for and not opened here, which shows that the lobby raises it by itself.
    WaitUntil([this] { return IsVisible("Popup_RankingRewardLobby"); });
    EXPECT_EQ(TextOf("Popup_RankingRewardLobby/tRank"), Lan::Format("Str_PreviousRank", 1));
    PopUpManager::HideAll();
    PopUpManager::Show<SeasonRewardScreen>(PopUpState::Popup_RankingRewardLobby);
    Play("tap Popup_RankingRewardLobby/get; wait 1");
    ASSERT_TRUE(IsVisible("Popup_AcquiredItem"));
    EXPECT_GT(Held(RewardType::Dia), dia);
    // The player recorded in the entry league, and first place there has moved them on to Lithium.
    EXPECT_EQ(QuestData::info().GetTier(kLastStand), RankTier::Lithium);

    // The next day the season is settled.
    PopUpManager::HideAll();
    // No score has been recorded since, so the only placing the lobby could offer is the one
    // already paid.
    Time::SkipWallClock(TimeSpan::FromDays(1).TotalSeconds());
    driver().SignIn();
    Play(fmt::format("scene {}; wait 2", SceneManager::kLobby));
    EXPECT_FALSE(IsVisible("Popup_RankingRewardLobby"));
}

}  // namespace
}  // namespace game
