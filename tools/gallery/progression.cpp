/*
 * Pictures the screens that show a player's progress: rankings, quests, mail, invitations, passes
 * and events. Each gallery signs in, brings the player's record or the server into the state to be
 * shown, and only then opens the popup, so that the popup is built from that state. Some state is
 * written straight into the record through references, and some goes through asynchronous calls
 * whose callbacks set a local flag or counter that WaitUntil watches. Those locals are captured by
 * reference, so each wait must end before they leave scope. Most galleries also call HideAll after
 * loading the lobby, to start without popups.
 */
#include "driver/gallery.h"
#include "game/catalogue/battle_types.h"
#include "game/catalogue/quest_helper.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/lobby/linked_screens.h"
#include "game/player/cost_data.h"
#include "game/player/fields.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"
#include "game/player/rank_data.h"
#include "game/player/server/server_manager.h"
#include "game/progression/ranking/popup_rank_profile.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace {

using namespace game;

// Other players on the same boards: each signs in as a guest of their own and records a game.
struct Rival {
    const char* nick;
    SystemLanguage flag;
    UnitType hero;
    std::int64_t score;
    // Empty means a game played alone; RecordRivals then leaves the partner's part of the record
    // out.
    const char* partner = "";
};

// Call this only after a sign-in, because the current account's "Guest" secret is read first and
// put back at the end. In between, each rival deletes the stored guest and signs in as a new one,
// so every record belongs to a different account.
void RecordRivals(driver::Gallery& gallery, RankType type, MapType map, const std::vector<Rival>& rivals) {
    auto& secrets = services::Services::Get().secrets;
    // Read before the loop, whose first pass deletes it.
    const std::optional<std::string> own = secrets.Read("Guest");
    const Tracked owner;
    for (const Rival& rival : rivals) {
        secrets.Delete("Guest");
        secrets.Delete("Guest_spare");
        gallery.SignIn();
        RankData data;
        data.t = map;
        data.h = rival.hero;
        data.n = rival.nick;
        data.la = rival.flag;
        // Spreads the values between 10 and 46 without a field of its own in Rival: a score of
        // 9120 leaves 18 when divided by 37, which gives 28. This counts on scores not being
        // negative.
        data.l = 10 + static_cast<int>(rival.score % 37);
        data.r = rival.score;
        data.l_p = {UnitType::Pet_1, UnitType::Pet_4};
        data.l_h = {HouseType{3}, HouseType{201}, HouseType{302}};
        // Tests the first character, so the default "" skips the block. The partner is turned into
        // JSON of its own and stored inside the record, which is itself sent as JSON.
        if (*rival.partner) {
            RankData::Multi partner;
            partner.n = rival.partner;
            partner.la = SystemLanguage::Japanese;
            data.e = ToJson(partner);
        }
        // Declared anew for each rival, so that one rival's answer cannot end the wait for the
        // next. The wait also keeps the sign-ins apart: no account is replaced while its record is
        // still on its way.
        bool done = false;
        // The tier is asked for after SignIn, so it comes from the rival's own quest data. The
        // score travels twice, as the value to record and inside the JSON.
        ServerManager::instance().LeaderboardPlayerRecord(type, QuestData::info().GetTier(type), data.r,
                                                          data.ToJson(), &owner, [&](bool) { done = true; });
        gallery.WaitUntil([&] { return done; }, 10, "a record");
    }
    // Both secrets were deleted in the loop, so both are written back before signing in; the
    // galleries then go on as the first player, with the rivals as strangers on the board.
    secrets.Write("Guest", *own);
    secrets.Write("Guest_spare", *own);
    gallery.SignIn();
}

void Show(driver::Gallery& gallery, std::string_view script, const std::string& name) {
    gallery.Run(script);
    gallery.Wait(0.8f);
    gallery.Save(name);
}

// Puts the end of the current event `days` from now.
void EndEventIn(int days) {
    // Counts from the server's time, not the device's, and overwrites the configured end as text.
    // Call it before opening a popup that shows the event.
    AssetManager::GetConfig().ev_bingo_end =
        MainUiHelper::DateTimeToString(ServerManager::GetServerTime() + TimeSpan::FromDays(days));
}

// Grants `rewards` and waits until they are held.
void Grant(driver::Gallery& gallery, const std::vector<Reward>& rewards, std::string_view what) {
    // The callback holds references to these locals, which is why the function must not return
    // before the wait below is over.
    const Tracked owner;
    bool granted = false;
    API::GetOnlyRewards(rewards, {&owner, [&](const ApiCallBack&) { granted = true; }});
    gallery.WaitUntil([&] { return granted; }, 10, what);
}

}  // namespace

GALLERY(ranking) {
    gallery.SignIn();
    // One nick carries literal bold tags and one rival has an unknown language, so the board is
    // pictured with both among ordinary rows.
    RecordRivals(gallery, RankType::Rank_4Way, MapType::Rank_4Way,
                 {{"Bramblewick", SystemLanguage::Korean, UnitType::Hero_3, 9120},
                  {"<b>Lumen</b>", SystemLanguage::German, UnitType::Hero_1, 8450},
                  {"Pip the Brave", SystemLanguage::Unknown, UnitType::Hero_5, 7310},
                  {"Marigold", SystemLanguage::French, UnitType::Hero_2, 5020}});
    // Thistle has a partner and Solo Sage has none, so the co-op board gets a record of each kind.
    RecordRivals(gallery, RankType::Multi_1, MapType::Multi_1,
                 {{"Thistle", SystemLanguage::Spanish, UnitType::Hero_4, 3300, "Fennel"},
                  {"Solo Sage", SystemLanguage::Polish, UnitType::Hero_2, 2100}});
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(RankType::Rank_4Way);
    Show(gallery, "wait 1", "ranking_board");
    Show(gallery, "tap info#2", "ranking_profile");
    Show(gallery, "tap chatOnOff", "ranking_profile_muted");
    // The second tap on chatOnOff undoes the muting from the picture before. The path in front of
    // `close` says which popup is meant, as the ranking popup is still open beneath.
    gallery.Run("tap chatOnOff; tap Popup_RankProfile/close");
    Show(gallery, "tap oReward", "ranking_rewards");
    gallery.Run("tap Popup_RankingReward/close");
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(RankType::Multi_1);
    Show(gallery, "wait 1", "ranking_coop");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_RankingDailyDungeon; wait 1", "ranking_daily");
    PopUpManager::HideAll();
    // The season's result is handed to SetUi directly, so this popup needs no finished season in
    // the record.
    PopUpManager::Show<SeasonRewardScreen>(PopUpState::Popup_RankingRewardLobby)
        ->SetUi(RankType::Rank_BossDeal, RankTier::Iridium, 7, 3);
    Show(gallery, "", "ranking_season_reward");
    PopUpManager::HideAll();
    PopUpManager::Show<RankingScreen>(PopUpState::Popup_Ranking)->ShowRank(RankType::Stage_Normal_1);
    Show(gallery, "wait 1", "ranking_campaign");
}

GALLERY(quests) {
    gallery.SignIn();
    // A reference into the player's own record, so the changes below are what the quest popup
    // reads later.
    QuestData::Quest& daily = *QuestData::info().GetQuest(QuestSort::Daily);
    // Done before the counts are written, so that any reset it makes cannot wipe them.
    daily.CheckTimer(ServerManager::GetServerTime());
    const std::vector<QuestType> rows = QuestHelper::GetChartQuests(QuestSort::Daily);
    for (size_t i = 0; i < rows.size(); ++i) {
        QuestData::QuestElement& element = daily.GetElement(rows[i]);
        const int target = daily.GetTargetValue(rows[i]);
        // The first three rows are complete and later ones partly filled by their place: with a
        // target of 50, row 3 gets 15 and row 7 gets 35. Multiplying before dividing matters,
        // since i / 10 alone would be 0 for rows below 10. From row 10 on the result reaches the
        // target or passes it.
        element.c = i < 3 ? target : static_cast<int>(target * i / 10);
        element.g = i == 1;
    }
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_Quest; wait 0.5", "quests_daily");
    Show(gallery, "tap tabWeekly", "quests_weekly");
    Show(gallery, "tap tabAchievement", "quests_achievements");
}

GALLERY(mail) {
    gallery.SignIn();
    const Tracked owner;
    int sent = 0;
    // Items and titles are paired by index, so both arrays must stay the same length, and the 4 in
    // the loop and in the wait must follow them. Three titles have the form of text keys and one
    // is a plain word.
    const std::vector<services::MailItem> items[] = {{{"2", 50}}, {{"150", 1}}, {{"1", 3000}}, {{"11", 1}}};
    const char* titles[] = {"Str_AttendClaim", "Marigold", "Str_Rewards", "Str_Post"};
    for (int i = 0; i < 4; ++i) {
        services::Services::Get().backend.SendMail(&owner, ServerManager::UserUniqueID(), items[i], titles[i],
                                                   7, [&](const services::Status&) { ++sent; });
    }
    // The answers are only counted, so they may arrive in any order.
    gallery.WaitUntil([&] { return sent == 4; }, 10, "the mail");
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_Post; wait 1", "mail");
    Show(gallery, "tap oBtnGetAll; wait 1", "mail_claimed");
    // Closes just the popup with the claimed items; the mailbox stays open beneath it for the next
    // picture.
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Show(gallery, "wait 0.5", "mail_empty");
}

GALLERY(invitations) {
    gallery.SignIn();
    CostData::info().AddReward(Reward::GetReward(RewardType::InviteFriend, std::int64_t{3}));
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    CostData::info().AddReward(Reward::GetReward(RewardType::InviteFriend, std::int64_t{3}));
    CostData::info().DoEtc(EtcType::Friend_Reward_1, 1);
    Show(gallery, "popup Popup_InviteFriend; wait 0.5", "invitations");
    Show(gallery, "tap inputCode; wait 0.5", "invitations_code");
    // The timer starts while the popup is open, so the popup is closed and opened again to be
    // built with it.
    CostData::info().DoTimer(TimerType::InviteFriend, ServerManager::GetServerTime(), 1);
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_InviteFriend; wait 0.5", "invitations_locked");
}

GALLERY(passes) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    QuestData::info().sp24.p.score = 180;
    QuestData::info().sp24.p.isB = true;
    Show(gallery, "popup Popup_BattlePass; wait 0.5", "passes_battle");
    Show(gallery, "tap tabLevel", "passes_level");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_SeasonPass; wait 0.5", "passes_season");
    Show(gallery, "popup Popup_SeasonPassQuest; wait 0.5", "passes_season_quests");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_SPassBuyScore; wait 0.5", "passes_buy_points");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_PassNewbie; wait 0.5", "passes_newbie");
    PopUpManager::HideAll();
    // Both heroes are added before Popup_HeroPass opens, so it finds them in the record.
    HeroData::info().AddHero(UnitType{110}, 0);
    HeroData::info().AddHero(UnitType{106}, 0);
    Show(gallery, "popup Popup_HeroPass; wait 0.5", "passes_hero");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_SeasonPass; wait 0.5; tap oBtnBuyDark", "passes_purchase_sheet");
}

GALLERY(quest_events) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    QuestData::Quest& milestones = *QuestData::info().GetQuest(QuestSort::Event2M);
    for (const QuestType row : QuestHelper::GetChartQuests(QuestSort::Event2M)) {
        // Every row gets the same count, so what differs between rows is how it compares with
        // their own targets. Only the first row is then marked with g.
        milestones.GetElement(row).c = 60;
    }
    milestones.GetElement(QuestHelper::GetChartQuests(QuestSort::Event2M).front()).g = true;
    Show(gallery, "popup Popup_200Event; wait 0.5", "quest_events_milestones");
    PopUpManager::HideAll();
    QuestData::Quest& growth = *QuestData::info().GetQuest(QuestSort::HNewGrowth);
    const std::vector<QuestType> missions = QuestHelper::GetChartQuests(QuestSort::HNewGrowth);
    // Five missions reach their targets and the first three of them also get g. The chart must
    // hold at least five rows, as the index is not checked against its size.
    for (size_t i = 0; i < 5; ++i) {
        QuestData::QuestElement& element = growth.GetElement(missions[i]);
        element.c = growth.GetTargetValue(missions[i]);
        element.g = i < 3;
    }
    growth.GetReward(0);
    Show(gallery, "popup Popup_NewHeroGrowth; wait 0.5", "quest_events_growth");
}

GALLERY(bingo) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    EndEventIn(12);
    Grant(gallery,
          {Reward::GetReward(RewardType::BingoTicket, std::int64_t{14}),
           Reward::GetReward(RewardType::BingoFlower, std::int64_t{120})},
          "the tickets");
    // The first draw is followed by a question in Popup_Common, answered with btYes; the three
    // draws after it are tapped without one.
    gallery.Run(
        "popup Popup_Bingo; wait 0.5; tap Popup_Bingo/draw; wait 0.5; tap Popup_Common/btYes; wait 1");
    gallery.Run("tap Popup_Bingo/draw; wait 1; tap Popup_Bingo/draw; wait 1; tap Popup_Bingo/draw; wait 1");
    Show(gallery, "", "bingo_card");
    Show(gallery, "tap tabMission", "bingo_missions");
    Show(gallery, "tap tabShop", "bingo_shop");
    Show(gallery, "tap tabCard; tap Popup_Bingo/addTicket; wait 0.5", "bingo_tickets");
}

GALLERY(roulette) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    Grant(gallery, {Reward::GetReward(RewardType::RouletteTicket, std::int64_t{8})}, "the tickets");
    Show(gallery, "popup Popup_Roulette; wait 0.5", "roulette");
    // Half a second here and 0.8 in Show put the spinning picture about 1.3 seconds after the tap;
    // the next one follows some 2.8 seconds later, when the prize popup is up.
    gallery.Run("tap Popup_Roulette/spinAll; wait 0.5");
    Show(gallery, "", "roulette_spinning");
    Show(gallery, "wait 2", "roulette_won");
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Show(gallery, "wait 0.5", "roulette_after");
    Show(gallery, "tap tabMission", "roulette_missions");
}

GALLERY(event_shops) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    const Tracked owner;
    bool bought = false;
    // Bought before the shop popup opens, so that the shop is pictured with this purchase already
    // made.
    API::InApp(ShopID{96002}, {&owner, [&](const ApiCallBack&) { bought = true; }});
    gallery.WaitUntil([&] { return bought; }, 10, "a purchase");
    Show(gallery, "popup Popup_EventShop; wait 0.5", "event_shop");
    PopUpManager::HideAll();
    Show(gallery, "popup Popup_SeasonShop; wait 0.5", "season_shop");
}

GALLERY(board) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    EndEventIn(5);
    Grant(gallery,
          {Reward::GetReward(RewardType::BoardDice, std::int64_t{4}),
           Reward::GetReward(RewardType::BoardStar, std::int64_t{30})},
          "the dice");
    Show(gallery, "popup Popup_Board; wait 0.5", "board");
    // The pictures follow one roll: the die about 1.3 seconds after the tap, the walk at about 5,
    // and the result at about 8.8, counting the 0.8 seconds in each Show. Changing one wait shifts
    // all the later pictures.
    gallery.Run("tap Popup_Board/roll; wait 0.5");
    Show(gallery, "", "board_die");
    gallery.Run("wait 2.5");
    Show(gallery, "wait 0.4", "board_walk");
    Show(gallery, "wait 3", "board_after");
}
