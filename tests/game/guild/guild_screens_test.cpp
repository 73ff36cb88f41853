#include "backend/http/http_server.h"
#include "backend/secrets.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/guild/screens/guild_book.h"
#include "game/guild/screens/guild_entry.h"
#include "game/guild/screens/guild_lobby.h"
#include "game/guild/screens/guild_pending.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_data.h"
#include "game/player/quest_helper.h"

namespace game {
namespace {

// Players of one server, each on a device of their own.
class Guilds : public BackInTheLobby {
protected:
    Guilds() { options.game.server = "http://127.0.0.1:" + std::to_string(http_.port()); }
    ~Guilds() override { std::filesystem::remove_all(folder_); }

    void SetUp() override {
        BackInTheLobby::SetUp();
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    }

    void MoveTo(const std::filesystem::path& device) {
        SignInOnAnotherDevice(device);
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    }

    // By touch, from the guild list.
    void Found(const std::string& name) {
        Grant(RewardType::Dia, Popup_GuildCreate::needDia);
        Play("popup Popup_GuildJoin; wait 0.5; tap Popup_GuildJoin/create; wait 0.5");
        Play(fmt::format("tap Popup_GuildCreate/inputField; type {}; key Enter", name));
        Play("tap Popup_GuildCreate/create; wait 1");
    }

    Popup_GuildLobby* OpenLobby() {
        Play("popup Popup_GuildLobby; wait 1");
        return PopUpManager::GetPopup(PopUpState::Popup_GuildLobby)->node()->Get<Popup_GuildLobby>();
    }

    // What the guild itself holds, as the backend says.
    double GuildPoint() {
        EXPECT_TRUE(Await<bool>([&](auto done) { server().GuildInfo(&owner, done); }));
        return GuildCache::info()->GuildPoint;
    }

    static std::string Toast() { return ToastManager::CurrentText(); }
    // As it is drawn: a literal label shows its markup as characters.
    std::string Drawn(std::string_view target) { return driver().Find(target)->Get<Label>()->text(); }

    std::filesystem::path folder_ = [] {
        auto folder = std::filesystem::temp_directory_path() / ("gladeward-guild-" + backend::RandomHex(8));
        std::filesystem::create_directory(folder);
        return folder;
    }();
    backend::Service service_{{.database = folder_ / "server.sqlite"}};
    backend::HttpServer http_{service_, {}};
};

TEST_F(Guilds, OnePlayerFoundsAGuildAnotherJoinsItAndTheNamesAreDrawnAsWritten) {
    const std::int64_t dia = Held(RewardType::Dia);
    Found("<b>Oaks</b>");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildMain));
    EXPECT_EQ(Drawn("Popup_GuildMain/tName"), "<b>Oaks</b>");
    EXPECT_EQ(Held(RewardType::Dia), dia);
    EXPECT_FALSE(GuildData::info().l.empty());
    const std::string guild = GuildCache::info()->GuildUid;

    MoveTo(folder_ / "bob");
    // A new account waits for its first midnight, and is told how long.
    Play("popup Popup_GuildJoin; wait 1; tap Popup_GuildJoin/guild/join; wait 0.2");
    EXPECT_THAT(Toast(), testing::StartsWith(Lan::Format("Str_LeftTimeH", "").substr(0, 8)));
    EXPECT_FALSE(GuildCache::IsGuildJoined());
    PopUpManager::HideAll();
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                    API::GuildCheat(ServerManager::GetServerTime(), {&owner, done});
                }).success);
    Play("popup Popup_GuildJoin; wait 1");
    EXPECT_EQ(Drawn("Popup_GuildJoin/guild/tName"), "<b>Oaks</b>");
    Play("tap Popup_GuildJoin/guild/join; wait 2");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildMain));
    EXPECT_EQ(GuildCache::info()->GuildUid, guild);
    // A player who has just joined waits a day for the shop.
    Play("tap Popup_GuildMain/shop; wait 0.2");
    EXPECT_EQ(Toast(), Lan::Format("Str_LeftTimeH", 24));

    OpenLobby();
    EXPECT_EQ(GuildCache::info()->L_MemberExtra.size(), 2u);
    EXPECT_FALSE(IsVisible("Popup_GuildLobby/manage"));
    // The player's own row comes first, marked as such.
    EXPECT_THAT(TextOf("Popup_GuildLobby/member/tName"), testing::HasSubstr(Lan::Get("Str_Me")));
    EXPECT_TRUE(driver().Find("Popup_GuildLobby/member")->Get<UiGuildMemberElement>()->isMe);

    // An ordinary member may only leave, from the own card.
    Play("tap Popup_GuildLobby/member; wait 0.5");
    EXPECT_FALSE(IsVisible("Popup_GuildMemberInfo/ban"));
    EXPECT_FALSE(IsVisible("Popup_GuildMemberInfo/master"));
    Play("tap Popup_GuildMemberInfo/exit; wait 0.3; tap Popup_Common/btYes; wait 2");
    EXPECT_FALSE(GuildCache::IsGuildJoined());
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
    EXPECT_EQ(Await<GuildHelper::MemberRows>([&](auto done) {
                  server().GuildMemberSearch(guild, &owner, done);
              })->size(),
              1u);
}

TEST_F(Guilds, AFoundingLeftHalfDoneIsFinishedWhenTheHubOpensAndNeverOverdrawsTheDia) {
    const std::int64_t dia = Held(RewardType::Dia);
    faults().Drop("guild.editMember");
    Found("Elms");
    // The guild exists, but its founder has declined to try again.
    Play("wait-for Popup_Common/btNo 60; tap Popup_Common/btNo; wait 0.5");
    faults().Heal();
    EXPECT_EQ(Held(RewardType::Dia), dia + Popup_GuildCreate::needDia);
    EXPECT_FALSE(GuildPending::Load().founding.guild.empty());

    PopUpManager::HideAll();
    Play("popup Popup_GuildMain; wait 2");
    EXPECT_EQ(Held(RewardType::Dia), dia);
    EXPECT_TRUE(GuildPending::Load().founding.guild.empty());
    ASSERT_EQ(GuildCache::info()->GuildUid.empty(), false);
    // The founder's own record is in the guild.
    OpenLobby();
    EXPECT_EQ(GuildCache::info()->L_MemberExtra.at(0).h, GuildCache::info()->GetMyExtraData().h);
}

TEST_F(Guilds, DonationsSpendOnlyWhatTheGuildGets) {
    Found("Ashes");
    Grant(RewardType::GuildPoint, 100);
    Popup_GuildLobby* lobby = OpenLobby();
    const auto donate = [&](int n) {
        lobby->Donate(n);
        Play("wait 0.3; tap Popup_Common/btYes; wait 2");
    };

    // Without the member's own record nothing is sent, so nothing is spent.
    faults().Drop("guild.members");
    lobby->Donate(50);
    Play("wait 0.3; tap Popup_Common/btYes; wait-for ToastManager/bubble 60");
    faults().Heal();
    EXPECT_EQ(Held(RewardType::GuildPoint), 100);
    // More than is held spends nothing, and the guild gets nothing.
    donate(500);
    EXPECT_EQ(Held(RewardType::GuildPoint), 100);
    EXPECT_EQ(GuildPoint(), 0);

    // Points that left the record reach the guild when the lobby next opens.
    faults().Drop("guild.addPoints");
    donate(30);
    Play("wait-for Popup_Common/btNo 60; tap Popup_Common/btNo; wait 0.5");
    faults().Heal();
    EXPECT_EQ(Held(RewardType::GuildPoint), 70);
    EXPECT_EQ(GuildPoint(), 0);
    PopUpManager::HideAll();
    OpenLobby();
    Play("wait 2");
    EXPECT_EQ(GuildPoint(), 30);
    EXPECT_EQ(GuildPending::Load().donation.point, 0);

    // Or come back to the player who has left that guild meanwhile.
    faults().Drop("guild.addPoints");
    donate(20);
    Play("wait-for Popup_Common/btNo 60; tap Popup_Common/btNo; wait 0.5");
    faults().Heal();
    ASSERT_TRUE(
        Await<bool>([&](auto done) { server().GuildDelete(GuildCache::info()->GuildUid, &owner, done); }));
    GuildCache::info()->Exit();
    PopUpManager::HideAll();
    Play("popup Popup_GuildJoin; wait 2");
    EXPECT_EQ(Held(RewardType::GuildPoint), 70);
}

TEST_F(Guilds, DeletingTheGuildClosesTheManagementEvenWithChangesUnsent) {
    Found("Birches");
    OpenLobby();
    Play("tap Popup_GuildLobby/manage; wait 0.5; tap Popup_GuildManage/minus; tap Popup_GuildManage/delete");
    Play("wait 0.3; tap Popup_Common/btYes; wait 2");
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
    // A scene change hides every popup again, and nothing is left to hold this one open.
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildManage));
}

TEST_F(Guilds, ALobbyWhoseGuildCannotBeReadSaysSoAndCloses) {
    Found("Willows");
    faults().Drop("guild.membership");
    Play("popup Popup_GuildLobby; wait-gone Popup_GuildLobby 60");
    faults().Heal();
    EXPECT_EQ(Toast(), Lan::Get("Network_Error"));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildLobby));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildMain));
}

TEST_F(Guilds, AMemberPostsOnceADayAndOnlyThroughAFreshReadOfTheOwnRecord) {
    Found("Rowans");
    OpenLobby();
    const auto post = [&](const char* text) {
        Play("tap Popup_GuildGuestbook/write; wait 0.5");
        Play(fmt::format("tap Popup_GuildPost/inputField; type {}; tap Popup_GuildPost/post; wait 2", text));
    };
    Play("tap Popup_GuildLobby/guestBook; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_GuildGuestbook/oEmpty"));
    post("<i>Hello</i>");
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildPost));
    EXPECT_EQ(Drawn("Popup_GuildGuestbook/entry/tText"), "<i>Hello</i>");
    EXPECT_TRUE(IsVisible("Popup_GuildGuestbook/entry/delete"));
    // The day's post also takes the day's entry into the second guild dungeon.
    EXPECT_EQ(CostData::info().GetTimerCount(Popup_GuildPost::kDailyTimer, ServerManager::GetServerTime()),
              1);
    post("Again");
    EXPECT_EQ(Toast(), Lan::Get("Str_GuestBookWarning"));
    Play("key Escape; wait 0.5");

    // Tomorrow, a post whose member read fails writes nothing, and so wipes nothing.
    Play("clock +86400");
    faults().Drop("guild.members");
    post("Lost");
    Play("wait-for ToastManager/bubble 60");
    faults().Heal();
    EXPECT_EQ(Toast(), Lan::Get("Network_Error"));
    Play("key Escape; wait 0.3; key Escape; wait 0.3");
    PopUpManager::HideAll();
    OpenLobby();
    Play("tap Popup_GuildLobby/guestBook; wait 0.5");
    EXPECT_EQ(Drawn("Popup_GuildGuestbook/entry/tText"), "<i>Hello</i>");
    EXPECT_FALSE(IsVisible("Popup_GuildGuestbook/entry#2"));

    Play("tap Popup_GuildGuestbook/entry/delete; wait 2");
    EXPECT_FALSE(IsVisible("Popup_GuildGuestbook/entry"));
    EXPECT_TRUE(GuildCache::info()->GetMyExtraData().l_b.empty());
}

TEST_F(Guilds, TheGuildQuestsListTheChartsQuestsAndClaimAllOnlyWhileSomeAreDone) {
    Found("Hazels");
    Play("popup Popup_GuildQuest; wait 0.5");
    const size_t quests = QuestHelper::GetChartQuests(QuestSort::Guild).size();
    ASSERT_GT(quests, 0u);
    EXPECT_TRUE(IsVisible(fmt::format("Popup_GuildQuest/quest#{}", quests)));
    EXPECT_FALSE(IsVisible(fmt::format("Popup_GuildQuest/quest#{}", quests + 1)));
    QuestData::Quest& list = *QuestData::info().GetQuest(QuestSort::Guild);
    EXPECT_EQ(IsVisible("Popup_GuildQuest/getAll"), list.IsQuestGetAble());
    if (list.IsQuestGetAble()) {
        Play("tap Popup_GuildQuest/getAll; wait 2; key Escape; wait 0.5");
        EXPECT_FALSE(IsVisible("Popup_GuildQuest/getAll"));
    }
}

}  // namespace
}  // namespace game
