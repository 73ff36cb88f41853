/*
 * Drives the guild screens by scripted touches against a backend that runs inside the test
 * process, on a database of its own for each test. Several players take part by changing the
 * device folder: MoveTo opens a new one, SwitchTo goes back to a known one, and both end in the
 * lobby scene. A typical test founds a guild, lets a second player join, and then compares what
 * the screens draw with GuildCache, the player's balances and direct server requests. Dropped
 * requests leave work half done, and the tests then heal the connection and check that
 * GuildPending settles it with nothing lost or paid twice.
 */
#include "backend/http/http_server.h"
#include "backend/secrets.h"
#include "driver/targets.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/guild_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/map_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/guild/screens/guild_book.h"
#include "game/guild/screens/guild_dungeon.h"
#include "game/guild/screens/guild_entry.h"
#include "game/guild/screens/guild_lobby.h"
#include "game/guild/screens/guild_pending.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_data.h"
#include "game/player/guild_life.h"
#include "game/player/hero_data.h"

namespace game {
namespace {

// Players of one server, each on a device of their own.
class Guilds : public BackInTheLobby {
protected:
    // The members are initialised before this body runs, so http_ already knows its port. The
    // option has to be in place before SetUp starts the game through BackInTheLobby.
    Guilds() { options.game.server = "http://127.0.0.1:" + std::to_string(http_.port()); }
    // Takes the database along with the device folders that tests create beside it, such as the
    // one named bob.
    ~Guilds() override { std::filesystem::remove_all(folder_); }

    // The first player's folder can be read only once the base class has set up a profile. It is
    // kept because Profile::folder() changes with the device, and SwitchTo(ann_) needs it to come
    // back.
    void SetUp() override {
        BackInTheLobby::SetUp();
        ann_ = Profile::folder();
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    }

    // Expects a folder no player has used yet, as the sign-in here stands for a new account. For a
    // return to an earlier player use SwitchTo, which reopens the profile and signs in again.
    void MoveTo(const std::filesystem::path& device) {
        SignInOnAnotherDevice(device);
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    }
    // To a device whose player has signed in before.
    void SwitchTo(const std::filesystem::path& device) {
        // The order matters: the profile is reopened first, so that the sign-in belongs to that
        // device's player, and the lobby scene is entered last with the right account.
        Reopen(device);
        driver().SignIn();
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    }

    // By touch, from the guild list.
    void Found(const std::string& name) {
        // Grants exactly the price, so a completed founding leaves the balance where it was before
        // the call. Tests rely on this when they compare the dia with an amount read before Found.
        Grant(RewardType::Dia, Popup_GuildCreate::needDia);
        Play("popup Popup_GuildJoin; wait 0.5; tap Popup_GuildJoin/create; wait 0.5");
        Play(fmt::format("tap Popup_GuildCreate/inputField; type {}; key Enter", name));
        // Nothing is asserted here on purpose of the callers: one test drops a request beforehand
        // and looks at a founding that stops halfway, while the others check the result
        // themselves.
        Play("tap Popup_GuildCreate/create; wait 1");
    }

    // Returns the lobby's component for calls that the touch controls cannot express, such as
    // donating more than is held. Tests that merely need the lobby open ignore the result.
    Popup_GuildLobby* OpenLobby() {
        Play("popup Popup_GuildLobby; wait 1");
        return PopUpManager::GetPopup(PopUpState::Popup_GuildLobby)->node()->Get<Popup_GuildLobby>();
    }

    // What the guild itself holds, as the backend says.
    double GuildPoint() {
        // The request is awaited before the cache is read. Without it the figure would be whatever
        // the cache held from earlier, and a donation that never arrived could go unnoticed.
        EXPECT_TRUE(Await<bool>([&](auto done) { server().GuildInfo(&owner, done); }));
        return GuildCache::info()->GuildPoint;
    }

    static std::string Toast() { return ToastManager::CurrentText(); }
    // As it is drawn: a literal label shows its markup as characters.
    std::string Drawn(std::string_view target) { return driver().Find(target)->Get<Label>()->text(); }

    // Members are initialised in the order they are declared, so the folder must stay above
    // service_, whose database lies in it. The random suffix keeps test runs at the same time out
    // of each other's files.
    std::filesystem::path folder_ = [] {
        auto folder = std::filesystem::temp_directory_path() / ("gladeward-guild-" + backend::RandomHex(8));
        std::filesystem::create_directory(folder);
        return folder;
    }();
    backend::Service service_{{.database = folder_ / "server.sqlite"}};
    // Built on service_ and therefore declared after it; destruction runs the other way round, so
    // the server goes before the service it answers from.
    backend::HttpServer http_{service_, {}};
    // Device folder of the player who begins the test, set once in SetUp and unchanged by later
    // moves.
    std::filesystem::path ann_;
};

// Follows one guild through two players and four changes of device. The name contains markup so
// that a label which interpreted it would draw something other than the characters typed.
TEST_F(Guilds, OnePlayerFoundsAGuildAnotherJoinsAndTheMasterRenamesHandsOverAndExpels) {
    const std::int64_t dia = Held(RewardType::Dia);
    Found("<b>Oaks</b>");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildMain));
    EXPECT_EQ(Drawn("Popup_GuildMain/tName"), "<b>Oaks</b>");
    EXPECT_EQ(Held(RewardType::Dia), dia);
    EXPECT_FALSE(GuildData::info().l.empty());
    // Copied into a string because GuildCache is about to describe another player, and the id is
    // needed to show that Bob joined this very guild.
    const std::string guild = GuildCache::info()->GuildUid;

    MoveTo(folder_ / "bob");
    // A new account waits for its first midnight, and is told how long.
    Play("popup Popup_GuildJoin; wait 1; tap Popup_GuildJoin/guild/join; wait 0.2");
    // The hours left depend on the time of day, so only the first eight characters of the text,
    // formatted with an empty argument, are compared.
    EXPECT_THAT(Toast(), testing::StartsWith(Lan::Format("Str_LeftTimeH", "").substr(0, 8)));
    EXPECT_FALSE(GuildCache::IsGuildJoined());
    PopUpManager::HideAll();
    // After this call with the present server time, the join that was just refused goes through on
    // the same day.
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
    // Some seconds after joining, the toast still names the full 24 hours.
    EXPECT_EQ(Toast(), Lan::Format("Str_GuildWaitH", 24));

    OpenLobby();
    EXPECT_EQ(GuildCache::info()->L_MemberExtra.size(), 2u);
    // Management belongs to the master, and Bob is an ordinary member here. The same check is
    // reversed on the founder's device further down.
    EXPECT_FALSE(IsVisible("Popup_GuildLobby/manage"));
    // The player's own row comes first, marked as such.
    EXPECT_THAT(TextOf("Popup_GuildLobby/member/tName"), testing::HasSubstr(Lan::Get("Str_Me")));
    EXPECT_TRUE(driver().Find("Popup_GuildLobby/member")->Get<UiGuildMemberElement>()->isMe);
    // Neither has played since founding or joining, and both show their level all the same.
    EXPECT_EQ(GuildCache::info()->GetMyExtraData().l, HeroData::info().GetAccountLv());
    Play("popup Popup_GuildDungeonRanking; wait 0.5");
    // The list is chosen by calling Show on the component, without touching a tab. The rows are
    // read after a short wait.
    PopUpManager::GetPopup(PopUpState::Popup_GuildDungeonRanking)
        ->node()
        ->Get<Popup_GuildDungeonRanking>()
        ->Show(MapType::Guild_1);
    Play("wait 0.2");
    const auto levels = driver::FindVisible("Popup_GuildDungeonRanking/list1/member/tLv");
    // Must stop the test on a mismatch: with an empty list the loop below would pass without
    // having looked at a single level.
    ASSERT_EQ(levels.size(), 2u);
    for (const Node* level : levels) {
        EXPECT_NE(level->Get<Label>()->text(), Lan::Format("Str_Lv", 0));
    }
    PopUpManager::ClosePopUp(PopUpState::Popup_GuildDungeonRanking);

    // Back on the founder's device: the master renames the guild and hands it over.
    const std::filesystem::path bobs = Profile::folder();
    // Bob's folder had to be read before this switch, since afterwards Profile::folder() names
    // Ann's.
    SwitchTo(ann_);
    OpenLobby();
    EXPECT_TRUE(IsVisible("Popup_GuildLobby/manage"));
    Play("tap Popup_GuildLobby/manage; wait 0.5; tap Popup_GuildManage/rename; wait 0.5");
    Play("tap Popup_GuildRename/inputField; type Old Oaks; key Enter; tap Popup_GuildRename/change; wait 1");
    EXPECT_EQ(Drawn("Popup_GuildLobby/tName"), "Old Oaks");
    PopUpManager::ClosePopUp(PopUpState::Popup_GuildRename);
    PopUpManager::ClosePopUp(PopUpState::Popup_GuildManage);
    // The own row comes first, so member#2 is the other player. A target without a number means
    // the first match, which is how the own card is opened below.
    Play("tap Popup_GuildLobby/member#2; wait 0.5; tap Popup_GuildMemberInfo/master; wait 0.3");
    Play("tap Popup_Common/btYes; wait 2");
    // Neither the lobby nor the guild is opened again before these checks: the handover has to
    // reach the cache and the screen that is already showing.
    EXPECT_FALSE(GuildCache::info()->IsGuildMaster());
    EXPECT_FALSE(IsVisible("Popup_GuildLobby/manage"));
    // An ordinary member may only leave, from the own card.
    Play("tap Popup_GuildLobby/member; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_GuildMemberInfo/exit"));
    EXPECT_FALSE(IsVisible("Popup_GuildMemberInfo/ban"));

    // The new master sees the new name, and expels the founder.
    SwitchTo(bobs);
    // The main popup is opened beneath the lobby because the guild's name is read from it, to show
    // that the rename reached a device which did not make it.
    Play("popup Popup_GuildMain; wait 1");
    OpenLobby();
    EXPECT_EQ(Drawn("Popup_GuildMain/tName"), "Old Oaks");
    ASSERT_TRUE(IsVisible("Popup_GuildLobby/manage"));
    Play("tap Popup_GuildLobby/member#2; wait 0.5; tap Popup_GuildMemberInfo/ban; wait 0.3");
    Play("tap Popup_Common/btYes; wait 2");
    EXPECT_EQ(GuildCache::info()->L_MemberExtra.size(), 1u);

    // And the founder, out of the guild, finds its hall closed.
    SwitchTo(ann_);
    // Ann's device has not been told of the expulsion. The lobby has to find out and close by
    // itself, and the script waits for that instead of closing it.
    Play("popup Popup_GuildMain; wait 0.5; popup Popup_GuildLobby; wait-gone Popup_GuildLobby 30");
    EXPECT_FALSE(GuildCache::IsGuildJoined());
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildMain));
}

TEST_F(Guilds, AMemberLeavesFromTheOwnCard) {
    Found("Limes");
    // Kept because the cache no longer points to this guild once Bob has left, while the last
    // check still asks the server about it.
    const std::string guild = GuildCache::info()->GuildUid;
    MoveTo(folder_ / "bob");
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                    API::GuildCheat(ServerManager::GetServerTime(), {&owner, done});
                }).success);
    Play("popup Popup_GuildJoin; wait 1; tap Popup_GuildJoin/guild/join; wait 2");
    OpenLobby();
    Play("tap Popup_GuildLobby/member; wait 0.5");
    EXPECT_FALSE(IsVisible("Popup_GuildMemberInfo/ban"));
    EXPECT_FALSE(IsVisible("Popup_GuildMemberInfo/master"));
    Play("tap Popup_GuildMemberInfo/exit; wait 0.3; tap Popup_Common/btYes; wait 2");
    EXPECT_FALSE(GuildCache::IsGuildJoined());
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
    // Asks the backend for the member rows, so the exit is shown to have happened there and not
    // just in the local cache. The one row left is the founder's.
    EXPECT_EQ(Await<GuildLife::MemberRows>([&](auto done) {
                  server().GuildMemberSearch(guild, &owner, done);
              })->size(),
              1u);
}

TEST_F(Guilds, AFoundingLeftHalfDoneIsFinishedWhenTheHubOpensAndNeverOverdrawsTheDia) {
    const std::int64_t dia = Held(RewardType::Dia);
    // With this request dropped the guild can still be created, but the edit of the founder's
    // member record fails, which leaves the founding between its two halves.
    faults().Drop("guild.editMember");
    Found("Elms");
    // The guild exists, but its founder has declined to try again.
    Play("wait-for Popup_Common/btNo 60; tap Popup_Common/btNo; wait 0.5");
    faults().Heal();
    // The grant made by Found is still there, so the price has not been taken: starting from 500
    // with a price of 300, for example, 800 would be held now and 500 after completion.
    EXPECT_EQ(Held(RewardType::Dia), dia + Popup_GuildCreate::needDia);
    EXPECT_FALSE(GuildPending::Load().founding.guild.empty());

    PopUpManager::HideAll();
    // Opening the hub finishes the founding. The balance must drop by the price exactly once, and
    // the pending entry must be gone so that a later opening has nothing to charge for.
    Play("popup Popup_GuildMain; wait 2");
    EXPECT_EQ(Held(RewardType::Dia), dia);
    EXPECT_TRUE(GuildPending::Load().founding.guild.empty());
    ASSERT_EQ(GuildCache::info()->GuildUid.empty(), false);
    // The founder's own record is in the guild.
    OpenLobby();
    // Reading through at(0) makes an empty member list fail the test here, where an unchecked
    // index would be undefined behaviour.
    EXPECT_EQ(GuildCache::info()->L_MemberExtra.at(0).h, GuildCache::info()->GetMyExtraData().h);
}

// Keeps one account of the points across three failures: 100 at the start, 70 after a donation of
// 30, 50 after another of 20, and 70 again when that last one is returned.
TEST_F(Guilds, DonationsSpendOnlyWhatTheGuildGets) {
    Found("Ashes");
    Grant(RewardType::GuildPoint, 100);
    Popup_GuildLobby* lobby = OpenLobby();
    // Through the quantity dialog, which starts at all that is held and steps by ten.
    const auto donate = [&](int n) {
        Play("tap Popup_GuildLobby/donate; wait 0.5");
        EXPECT_EQ(TextOf("Popup_RewardBuy/buy/text"), Lan::Get("Str_Donate")) << "a donation buys nothing";
        // One tap takes off ten. With 100 held and n = 30 the loop taps seven times, and with 70
        // held and n = 20 five times. The difference between held and n must be a multiple of ten,
        // or the dialog ends below n.
        for (std::int64_t amount = Held(RewardType::GuildPoint); amount > n; amount -= 10) {
            Play("tap Popup_RewardBuy/minus");
        }
        Play("tap Popup_RewardBuy/buy; wait 0.3; tap Popup_Common/btYes; wait 2");
    };
    // Without the member's own record nothing is sent, so nothing is spent.
    faults().Drop("guild.members");
    // Donate is called directly, so the quantity dialog is left out and just the confirmation has
    // to be answered.
    lobby->Donate(50);
    Play("wait 0.3; tap Popup_Common/btYes; wait-for ToastManager/bubble 60");
    faults().Heal();
    EXPECT_EQ(Held(RewardType::GuildPoint), 100);
    // More than is held spends nothing, and the guild gets nothing.
    lobby->Donate(500);
    Play("wait 0.3; tap Popup_Common/btYes; wait 2");
    EXPECT_EQ(Held(RewardType::GuildPoint), 100);
    EXPECT_EQ(GuildPoint(), 0);

    // Points that left the record reach the guild when the lobby next opens.
    faults().Drop("guild.addPoints");
    // The points leave the player's record before the request that fails. From here until the
    // lobby opens again they are neither held nor in the guild, and GuildPending accounts for
    // them.
    donate(30);
    Play("wait-for Popup_Common/btNo 60; tap Popup_Common/btNo; wait 0.5");
    // Healed before the lobby is reopened, since the delivery of the pending points needs the same
    // request.
    faults().Heal();
    EXPECT_EQ(Held(RewardType::GuildPoint), 70);
    EXPECT_EQ(GuildPoint(), 0);
    PopUpManager::HideAll();
    OpenLobby();
    Play("wait 2");
    EXPECT_EQ(GuildPoint(), 30);
    // The pending amount has to be cleared together with the delivery; otherwise the next opening
    // would send the 30 points a second time.
    EXPECT_EQ(GuildPending::Load().donation.point, 0);

    // Or come back to the player who has left that guild meanwhile.
    faults().Drop("guild.addPoints");
    donate(20);
    Play("wait-for Popup_Common/btNo 60; tap Popup_Common/btNo; wait 0.5");
    faults().Heal();
    // Deletes the guild by a direct request, which leaves the screens and the cache untouched.
    // Exit then takes the player out locally, and the join popup finds a donation whose guild is
    // no longer the player's.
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
    // The tap on minus changes a setting without sending it. Deleting right afterwards shows that
    // the unsent change does not keep the popup open.
    Play("tap Popup_GuildLobby/manage; wait 0.5; tap Popup_GuildManage/minus; tap Popup_GuildManage/delete");
    Play("wait 0.3; tap Popup_Common/btYes; wait 2");
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
    // A scene change hides every popup again, and nothing is left to hold this one open.
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildManage));
}

TEST_F(Guilds, ALobbyWhoseGuildCannotBeReadSaysSoAndCloses) {
    Found("Willows");
    // Dropped after the founding is complete, so the failure hits just the lobby's own reading of
    // the guild.
    faults().Drop("guild.membership");
    Play("popup Popup_GuildLobby; wait-gone Popup_GuildLobby 60");
    faults().Heal();
    EXPECT_EQ(Toast(), Lan::Get("Network_Error"));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildLobby));
    // The lobby must not fall back to the main popup either, as no guild could be read to show
    // there.
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildMain));
}

TEST_F(Guilds, AMemberPostsOnceADayAndOnlyThroughAFreshReadOfTheOwnRecord) {
    Found("Rowans");
    OpenLobby();
    // Expects the guest book to be open. It does not check the outcome, because the three calls
    // end differently: accepted, refused for the day, and failed.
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
    // The second post of the day is refused with a toast, and the Escape after it puts away the
    // popup that the refused post leaves open.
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
    // Everything is closed and the lobby opened anew, so that the entry seen next is not merely
    // left over on the screen. The old text must have survived and no second entry may have
    // appeared.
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
    // Rows are numbered from one, so with five quests in the chart quest#5 is visible and quest#6
    // is not. The two checks together pin the number of rows.
    EXPECT_TRUE(IsVisible(fmt::format("Popup_GuildQuest/quest#{}", quests)));
    EXPECT_FALSE(IsVisible(fmt::format("Popup_GuildQuest/quest#{}", quests + 1)));
    QuestData::Quest& list = *QuestData::info().GetQuest(QuestSort::Guild);
    // Whether a quest is already done at this point depends on the charts, so the button is
    // compared with the data, and the claim is tried only if there is something to claim.
    EXPECT_EQ(IsVisible("Popup_GuildQuest/getAll"), list.IsQuestGetAble());
    if (list.IsQuestGetAble()) {
        Play("tap Popup_GuildQuest/getAll; wait 2; key Escape; wait 0.5");
        EXPECT_FALSE(IsVisible("Popup_GuildQuest/getAll"));
    }
}

TEST_F(Guilds, MembersShareTheDaysShopAndBansAndBuyEachSlotOnceADay) {
    Found("Firs");
    // Collects one string per shop slot and then the two ban pictures, in a fixed order, so that
    // two players or two days can be compared with a single equality. It closes the popups at the
    // end, so each call starts from the same state.
    const auto goods = [&] {
        Play("popup Popup_GuildShop; wait 1");
        std::vector<std::string> shown;
        // Slots are counted from one until the first that is not visible. A gap would cut the list
        // short, which the size check after the first call would reveal.
        for (int slot = 1; IsVisible(fmt::format("Popup_GuildShop/slot#{}", slot)); ++slot) {
            const std::string cell = fmt::format("Popup_GuildShop/slot#{}", slot);
            shown.push_back(TextOf(cell + "/tCount") + " " + TextOf(cell + "/price") + " " +
                            driver().Find(cell + "/reward/icon")->Get<Image>()->sprite().name());
        }
        // The first dungeon's bans of the day are the guild's too.
        Play("popup Popup_GuildDungeon; wait 1; tap Popup_GuildDungeon/tab1; wait 1");
        for (const char* ban : {"banHero", "banTower"}) {
            shown.push_back(driver()
                                .Find(fmt::format("Popup_GuildDungeon/dungeon1/{}", ban))
                                ->Get<Image>()
                                ->sprite()
                                .name());
        }
        PopUpManager::HideAll();
        return shown;
    };
    const std::vector<std::string> anns = goods();
    // One entry for each slot in the level table, plus the hero and the tower banned.
    ASSERT_EQ(anns.size(), GuildHelper::GetShopNeedLv().size() + 2);

    MoveTo(folder_ / "bob");
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                    API::GuildCheat(ServerManager::GetServerTime(), {&owner, done});
                }).success);
    Play("popup Popup_GuildJoin; wait 1; tap Popup_GuildJoin/guild/join; wait 2");
    ASSERT_TRUE(GuildCache::IsGuildJoined());
    EXPECT_EQ(goods(), anns);

    // A new guild opens only its first slots; the others ignore the buyer.
    Grant(RewardType::GuildShopCoin, 10000);
    Play("popup Popup_GuildShop; wait 1");
    // Slots are numbered from one, so the size of the level table is also the number of its last
    // slot.
    const int last = static_cast<int>(GuildHelper::GetShopNeedLv().size());
    EXPECT_TRUE(IsVisible(fmt::format("Popup_GuildShop/slot#{}/oLock", last)));
    // Bob holds ample coins, so an unchanged balance shows that the lock refused the purchase and
    // not a lack of money.
    const std::int64_t coins = Held(RewardType::GuildShopCoin);
    Play(fmt::format("tap Popup_GuildShop/slot#{}/buy; wait 1", last));
    EXPECT_EQ(Held(RewardType::GuildShopCoin), coins);
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem));

    Play("tap Popup_GuildShop/slot#1/buy; wait 2");
    EXPECT_LT(Held(RewardType::GuildShopCoin), coins);
    // Closes whatever the purchase has put in front until the shop is foremost again. The limit of
    // five keeps the test from looping for ever if that does not happen.
    for (int popup = 0;
         popup < 5 && PopUpManager::GetFrontPopup() != PopUpManager::GetPopup(PopUpState::Popup_GuildShop);
         ++popup) {
        Play("key Escape; wait 0.5");
    }
    EXPECT_TRUE(IsVisible("Popup_GuildShop/slot#1/oBought"));
    const std::int64_t spent = Held(RewardType::GuildShopCoin);
    Play("tap Popup_GuildShop/slot#1/buy; wait 1");
    EXPECT_EQ(Held(RewardType::GuildShopCoin), spent);

    // At midnight the shop turns over, for everyone at once.
    PopUpManager::HideAll();
    Play("clock +86400");
    // A difference in one slot or one ban is enough; the slots need not all change.
    EXPECT_NE(goods(), anns);
    Play("popup Popup_GuildShop; wait 1");
    EXPECT_FALSE(IsVisible("Popup_GuildShop/slot#1/oBought"));
}

TEST_F(Guilds, TheMasterRecordsTheGuildOnItsBoardsAndEveryTabReadsAgain) {
    Found("Larches");
    OpenLobby();
    Play("tap Popup_GuildLobby/ranking; wait 1");
    // The guild is not on the board until its master records it. After that it appears with 0
    // points, as nothing has been donated.
    EXPECT_TRUE(IsVisible("Popup_GuildRanking/oEmpty"));
    Play("tap Popup_GuildRanking/record; wait 2");
    EXPECT_EQ(Drawn("Popup_GuildRanking/guild/tName"), "Larches");
    EXPECT_EQ(TextOf("Popup_GuildRanking/guild/tScore"), Lan::Format("Str_GuildPoint", 0));
    // A guild of one has no averages, but a best.
    Play("tap Popup_GuildRanking/tabAverage1; wait 1");
    EXPECT_TRUE(IsVisible("Popup_GuildRanking/oEmpty"));
    Play("tap Popup_GuildRanking/tabBest1; wait 1");
    EXPECT_EQ(TextOf("Popup_GuildRanking/guild/tScore"), UiTexts::GetTimeString(0));
}

TEST_F(Guilds, TheDraftCannotBeClosedAndOnlyAFullOneStartsTheSecondDungeon) {
    Found("Yews");
    // Counts the entries used today for the second dungeon, read afresh from CostData at each
    // call.
    const auto entries = [] {
        return CostData::info().GetTimerCount(TimerType::Dungeon_Guild_2, ServerManager::GetServerTime());
    };
    Play("popup Popup_GuildDungeon; wait 1; tap Popup_GuildDungeon/tab2; wait 1");
    // The entry is spent when the draft opens, not when the battle starts, so a draft that is
    // hidden has still cost one of the two.
    Play("tap Popup_GuildDungeon/dungeon2/start; wait 1");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildDungeonSelect));
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(TextOf("Popup_GuildDungeon/dungeon2/tEntries"), "1 / 2") << "the tab under the draft counts it";
    // A scene change hides every popup; a draft hidden so starts nothing.
    PopUpManager::HideAll();
    Play("wait 1");
    EXPECT_FALSE(InBattle());

    Play("popup Popup_GuildDungeon; wait 1; tap Popup_GuildDungeon/tab2; wait 1");
    Play("tap Popup_GuildDungeon/dungeon2/start; wait 1; key Escape; wait 0.5");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildDungeonSelect));
    // Escape has left the draft open, and this second start has used up the day's other entry.
    EXPECT_EQ(entries(), 2);
    // Left alone, the draft picks for the player when its time is up.
    Play("wait 15");
    auto* draft =
        PopUpManager::GetPopup(PopUpState::Popup_GuildDungeonSelect)->node()->Get<Popup_GuildDungeonSelect>();
    EXPECT_NE(draft->hero, UnitType{});
    // The draft takes ten picks: a hero, four items and five towers. Time running out has chosen
    // the hero, these eight taps leave one pick open, and the tap after the loop completes the
    // draft and starts the battle.
    for (int pick = 0; pick < 8; ++pick) {
        Play("tap Popup_GuildDungeonSelect/DraftOption; wait 0.2");
    }
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GuildDungeonSelect));
    Play("tap Popup_GuildDungeonSelect/DraftOption; wait 2");
    EXPECT_TRUE(InBattle());
    const Loading::Guild2Data& loadout = Loading::guild2Data;
    ASSERT_EQ(loadout.l_items.size(), 4u);
    for (size_t i = 0; i < loadout.l_items.size(); ++i) {
        // Items are drafted in the order of their sort, so index 0 holds sort 1 and index 3 holds
        // sort 4.
        EXPECT_EQ(ItemHelper::GetItemSort(loadout.l_items[i]), ItemSort{static_cast<int>(i) + 1});
    }
    EXPECT_EQ(loadout.l_towers.size(), 5u);
}

TEST_F(Guilds, TheDungeonRankingCountsLastWeeksResultsAsNothingInEitherDungeon) {
    Found("Cedars");
    const DateTime now = ServerManager::GetServerTime();
    GuildCache& guild = *GuildCache::info();
    // Replaces the members in the local cache with two made up for the test, so the ranking has
    // known records and the founder's own row is out of the way.
    guild.L_MemberExtra.clear();
    for (const int seconds : {300, 200}) {
        MemberExtra& member = guild.L_MemberExtra.emplace_back(std::to_string(seconds));
        member.n = fmt::format("Seconds{}", seconds);
        // The better result, 300, is dated a week back, and 200 is dated now. If the old one still
        // counted it would lead; as it counts for nothing, the 200 comes first and the other row
        // shows a record of 0.
        member.d2.SetRecord(seconds == 300 ? now.AddDays(-7) : now, seconds);
        member.Check();
    }
    Play("popup Popup_GuildDungeonRanking; wait 0.5");
    PopUpManager::GetPopup(PopUpState::Popup_GuildDungeonRanking)
        ->node()
        ->Get<Popup_GuildDungeonRanking>()
        ->Show(MapType::Guild_2);
    Play("wait 0.2");
    EXPECT_EQ(Drawn("Popup_GuildDungeonRanking/list2/member/tName"), "Seconds200");
    EXPECT_EQ(TextOf("Popup_GuildDungeonRanking/list2/member#2/tRecord"),
              MapDisplay::GetRankRecord(MapType::Guild_2, 0));
}

TEST_F(Guilds, TheGuildsBossKillsOfTheWeekOpenItsTrackAndEachStepIsClaimedOnce) {
    Found("Alders");
    // Writes the kills through the member's record, the way the guild's total is gathered. With a
    // single member the total shown is this player's own 120.
    ASSERT_TRUE(Await<bool>([&](auto done) {
        GuildLife::EditMyExtraData(
            &owner, [](MemberExtra& mine) { mine.d1.SetRecord(ServerManager::GetServerTime(), 120, 75); },
            done);
    }));
    Play("popup Popup_GuildDungeon; wait 1; tap Popup_GuildDungeon/tab1; wait 1");
    EXPECT_EQ(TextOf("Popup_GuildDungeon/dungeon1/tBossKill"), "120");
    // Asks the screen for each step's claim button, counted from 0, so the results can be compared
    // with a list of the whole track.
    const auto claimable = [&] {
        std::vector<bool> shown;
        shown.reserve(UiGuildDungeon::kSteps);
        for (int k = 0; k < UiGuildDungeon::kSteps; ++k) {
            shown.push_back(IsVisible(fmt::format("Popup_GuildDungeon/dungeon1/step{}/claim", k)));
        }
        return shown;
    };
    // With 120 kills the first two of the five steps can be claimed.
    EXPECT_EQ(claimable(), (std::vector{true, true, false, false, false}));
    EXPECT_NEAR(driver().Find("Popup_GuildDungeon/dungeon1/gauge")->Get<Image>()->fill(), 0.4f, 0.001f);

    Play("tap Popup_GuildDungeon/dungeon1/step0/claim; wait 2");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem));
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    // Reopened, the step claimed stays closed for the rest of the week.
    Play("tap Popup_GuildDungeon/tab2; wait 1; tap Popup_GuildDungeon/tab1; wait 1");
    EXPECT_EQ(claimable(), (std::vector{false, true, false, false, false}));
    EXPECT_EQ(GuildData::info().d.l_r, std::vector<int>{0});
}

// The popup is as tall as the tab it shows: the track is followed at once by the ways in, and the frame holds
// them all, also once claims lengthen the track.
TEST_F(Guilds, TheDungeonPopupFitsEachTabWithoutAnEmptyStretch) {
    Found("Alders");
    // The kills open claim buttons on the first tab's track, which makes it longer. That is the
    // layout to be measured there.
    ASSERT_TRUE(Await<bool>([&](auto done) {
        GuildLife::EditMyExtraData(
            &owner, [](MemberExtra& mine) { mine.d1.SetRecord(ServerManager::GetServerTime(), 120, 75); },
            done);
    }));
    // A target that cannot be found is reported by name and yields an empty rectangle, so the test
    // goes on to the remaining measurements without following a null pointer.
    const auto rectOf = [&](const std::string& target) {
        const Node* node = driver().Find("Popup_GuildDungeon/" + target);
        EXPECT_NE(node, nullptr) << target;
        return node != nullptr ? driver::ScreenRectOf(*node) : Rect{};
    };
    // Between two rectangles one above the other.
    const auto gapBetween = [](const Rect& a, const Rect& b) {
        // Positive for a space and negative for an overlap, whichever comes first: heights 0 to 10
        // and 12 to 20 give 12 - 10 = 2, while 0 to 10 and 8 to 20 give 8 - 10 = -2.
        return std::max(a.min.y, b.min.y) - std::min(a.max.y, b.max.y);
    };
    Play("popup Popup_GuildDungeon; wait 1");
    for (const std::string tab : {"1", "2"}) {
        Play("tap Popup_GuildDungeon/tab" + tab + "; wait 1");
        const std::string body = "dungeon" + tab + "/";
        const Rect frame = rectOf("frame");
        const Rect track = rectOf(body + "GuildDungeonTrack");
        const Rect actions = rectOf(body + "GuildDungeonActions");
        EXPECT_GE(gapBetween(track, actions), 0) << "tab " << tab;
        // The limit grows with the frame: at a height of 800 the gap must be under 20.
        EXPECT_LT(gapBetween(track, actions), frame.Size().y / 40) << "tab " << tab;
        // Takes the distance to the nearer edge of the frame, so the check does not depend on
        // which way y runs. A negative value means the buttons stick out of the frame.
        const float below = std::min(actions.min.y - frame.min.y, frame.max.y - actions.max.y);
        EXPECT_GE(below, 0) << "tab " << tab;
        EXPECT_LT(below, frame.Size().y / 20) << "tab " << tab;
        // For the first tab this confirms that the claims were showing while the track was
        // measured. The second tab passes without being asked.
        EXPECT_TRUE(tab == "2" || IsVisible("Popup_GuildDungeon/dungeon1/step1/claim"));
    }
}

}  // namespace
}  // namespace game
