/*
 * Follows mail from the backend through the inbox into the player's record, and checks how a mail
 * item is turned into rewards. Claiming takes the mail out of the inbox first and saves the record
 * afterwards, with PendingPost holding what is still owed in between. The Mail tests play this
 * through in the lobby, with a refused write and a restart, while the ItemRules test calls
 * PostClaim directly and needs no screen.
 */
#include "driver/targets.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/item_rules.h"
#include "game/player/reward_tables.h"
#include "game/progression/mail/post_claim.h"
#include "services/services.h"
#include "support/record_test.h"

namespace game {
namespace {

class Mail : public BackInTheLobby {
protected:
    // Mail as anybody could send it, whatever it holds.
    void Send(const std::string& code, int count, const std::string& title = "Str_Post") {
        // Each call sends one mail with one item to the signed-in player and waits for the
        // backend's answer, so the mail is there before the inbox opens.
        ASSERT_TRUE(Await<services::Status>([&](auto done) {
                        services::Services::Get().backend.SendMail(&owner, ServerManager::UserUniqueID(),
                                                                   {{code, count}}, title, 7, done);
                    }).ok());
    }
    // Goes through the lobby's menu, so it needs the label of the mail entry in the current
    // language.
    void OpenInbox() {
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
        Play(fmt::format("tap menu; tap \"text:{}\"; wait 1", Lan::Get("Str_Post")));
    }
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        // Reads only the titles that are visible, in the form the labels hold them.
        for (const Node* title : driver::FindVisible("Popup_Post/tMessage")) {
            titles.push_back(title->Get<Label>()->text());
        }
        return titles;
    }
};

TEST_F(Mail, ItemsThatAreNothingTheGameKnowsAreLeftOutAndTheRestIsGranted) {
    Send("1", 500);
    Send("abc", 5);
    Send("77777", 1);
    // Code 150 is an invitation, so its title is set into the invitation text. The tags in the
    // nickname must come out as plain characters.
    Send("150", 1, "<b>Ann</b>");
    OpenInbox();
    // A title is shown as its sender wrote it; an invitation's title is the friend's nickname.
    EXPECT_THAT(Titles(), testing::Contains(Lan::Format("Str_InviteTitle", "<b>Ann</b>")));
    // The two mails with unknown codes are listed as well; they are sorted out only when claimed.
    EXPECT_EQ(driver::FindVisible("Popup_Post/tMessage").size(), 4u);

    const std::int64_t gold = Held(RewardType::Gold);
    const std::int64_t invites = Held(RewardType::InviteFriend);
    Play("tap Popup_Post/oBtnGetAll; wait 1");
    ASSERT_TRUE(IsVisible("Popup_AcquiredItem"));
    EXPECT_EQ(Held(RewardType::Gold), gold + 500);
    EXPECT_EQ(Held(RewardType::InviteFriend), invites + 1);
    // Nothing is owed any more once the grant has been saved.
    EXPECT_TRUE(PendingPost::Get().empty());
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    EXPECT_TRUE(IsVisible("Popup_Post/tEmpty"));
    EXPECT_FALSE(IsVisible("Popup_Post/oBtnGetAll"));
}

// The inbox gives mail up before the record is saved with what it held: nothing may be lost in between.
TEST_F(Mail, AGrantRefusedAfterTheInboxGaveItsMailUpIsMadeAtTheNextLobby) {
    Send("1", 300);
    Send("2", 20);
    OpenInbox();
    const std::int64_t gold = Held(RewardType::Gold);
    const std::int64_t dia = Held(RewardType::Dia);
    // Refuses just one write. It is set after the inbox has opened, so that the claim's save is
    // the one to fail and not an earlier write.
    faults().Refuse("storage.write", backend::errors::kBadRequest, 1);
    Play("tap Popup_Post/oBtnGetAll; wait-for Popup_Common/btNo; tap Popup_Common/btNo; wait 1");
    // The refused grant must not show in the balance, although the mail is already gone.
    EXPECT_EQ(Held(RewardType::Gold), gold);
    EXPECT_TRUE(IsVisible("Popup_Post/tEmpty")) << "the mail has left the inbox";

    // The game is killed, and opened again.
    const std::string player = ServerManager::UserUniqueID();
    Reopen();
    driver().SignIn();
    // A new guest would have other balances and no pending mail, so the checks below make sense
    // only for the same player.
    ASSERT_EQ(ServerManager::UserUniqueID(), player);
    // The gold and the diamonds have outlived the restart and are still to be granted.
    EXPECT_EQ(PendingPost::Get().rewards.size(), 2u);
    Play(fmt::format("scene {}; wait 2", SceneManager::kLobby));
    // The lobby makes the grant in the background; an empty PendingPost is the sign that it is
    // done.
    WaitUntil([] { return PendingPost::Get().empty(); });
    EXPECT_EQ(Held(RewardType::Gold), gold + 300);
    EXPECT_EQ(Held(RewardType::Dia), dia + 20);

    // Once, however often the lobby opens.
    Play(fmt::format("scene {}; wait 2", SceneManager::kLobby));
    // The second visit must not pay again, which would make it 600 more.
    EXPECT_EQ(Held(RewardType::Gold), gold + 300);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using ItemRules = RecordTest;

// A code must be a number from start to end, so "12x" gives nothing, and neither does a count of
// zero or less. A known number may stand for a reward type, a package or a free shop row, and for
// a package the count decides: 2001 once becomes its contents, three times it stays a package.
TEST_F(ItemRules, AMailItemCountsAsARewardAPackageOrNothing) {
    const ShopID package{2001};
    const std::vector<Reward> contents = RewardTables::GetPackageRewards(package);
    // With an empty package the "2001" once case would look the same as an unknown code.
    ASSERT_FALSE(contents.empty());
    const struct {
        services::MailItem item;
        std::vector<Reward> rewards;
        std::vector<ShopID> packages;
    } cases[] = {
        {{"1", 500}, {Reward::GetReward(RewardType::Gold, std::int64_t{500})}, {}},
        {{"11", 2}, {Reward::GetReward(RewardType::RandItem, 2, 6)}, {}},
        {{"2001", 1}, contents, {}},   // a package once is its contents
        {{"2001", 3}, {}, {package}},  // more than once goes through the shop
        {{"110", 1}, {Reward::GetReward(RewardType{110}, std::int64_t{1})}, {}},  // a free shop row
        {{"abc", 1}, {}, {}},
        {{"12x", 1}, {}, {}},
        {{"", 1}, {}, {}},
        {{"77777", 1}, {}, {}},
        {{"1", 0}, {}, {}},
        {{"2", -50}, {}, {}},
    };
    for (const auto& [item, rewards, packages] : cases) {
        SCOPED_TRACE(item.item_code + " x " + std::to_string(item.item_count));
        const PostClaim claim = PostClaim::FromItems({item});
        // Both lists are compared for each item, so one that counts as nothing must leave both
        // empty, and none may land in the wrong list.
        EXPECT_EQ(claim.rewards, rewards);
        EXPECT_EQ(claim.packages, packages);
    }
}

}  // namespace
}  // namespace game
