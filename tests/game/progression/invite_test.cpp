#include "driver/targets.h"
#include "engine/platform/device.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/progression/invite/pending_invite.h"
#include "services/services.h"

namespace game {
namespace {

// Two players on the same backend, on one device: the other is a guest of their own.
class Invitations : public BackInTheLobby {
protected:
    void SetUp() override {
        BackInTheLobby::SetUp();
        inviter = ServerManager::UserUniqueID();
        inviterSecret = *services::Services::Get().secrets.Read("Guest");
    }
    void SignInAs(const std::optional<std::string>& secret) {
        auto& secrets = services::Services::Get().secrets;
        secrets.Delete("Guest");
        secrets.Delete("Guest_spare");
        if (secret) {
            secrets.Write("Guest", *secret);
        }
        driver().SignIn();
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
    }
    void OpenInvitations() {
        PopUpManager::Show(PopUpState::Popup_InviteFriend);
        Wait(0.5);
    }
    void EnterCode(const std::string& code, float wait = 1) {
        Play("tap Popup_InviteFriend/inputCode; wait 0.5; tap inputField");
        if (!code.empty()) {
            Play("type " + code);
        }
        Play(fmt::format("tap Popup_FriendCode/confirm; wait {}", wait));
    }
    std::string inviter;
    std::string inviterSecret;
};

TEST_F(Invitations, AnEmptyCodeOrOnesOwnSendsNothing) {
    OpenInvitations();
    EXPECT_EQ(TextOf("Popup_InviteFriend/tNickName"), inviter);
    Play("tap Popup_InviteFriend/copy");
    EXPECT_EQ(Clipboard::Get(), inviter);
    const std::int64_t sent = faults().Sent();
    for (const auto& [code, warning] :
         {std::pair{std::string(), "Str_InputNickName"}, std::pair{inviter, "Warning_InviteMyself"}}) {
        SCOPED_TRACE(warning);
        EnterCode(code);
        EXPECT_EQ(ToastManager::CurrentText(), Lan::Get(warning));
        Play("tap Popup_FriendCode/close; wait 0.5");
    }
    EXPECT_EQ(faults().Sent(), sent);
    // A code that is nobody's warns, and leaves the popup open for another try.
    EnterCode("nobody-at-all", 0.3f);
    EXPECT_FALSE(PendingInvite::Has());
    EXPECT_TRUE(IsVisible("Popup_FriendCode/inputField"));
    const Label* warning =
        PopUpManager::GetPopup(PopUpState::Popup_FriendCode)->node()->Find<Label>("tWarning");
    EXPECT_GT(warning->opacity(), 0.f);
    Wait(1.5);
    EXPECT_EQ(warning->opacity(), 0.f);
}

// Done when: B enters A's code and gets 200 diamonds, and A's mail unlocks the first milestone. The reward
// waits on B's device if its payment fails after the mail went out, and the week's lock holds meanwhile.
TEST_F(Invitations, TheInvitedPlayerIsPaidEvenIfThePaymentFailsOnceAndTheInviterGetsAMilestone) {
    SignInAs(std::nullopt);
    ASSERT_NE(ServerManager::UserUniqueID(), inviter);
    const std::int64_t dia = Held(RewardType::Dia);
    OpenInvitations();
    faults().Refuse("storage.write", backend::errors::kBadRequest, 1);
    EnterCode(inviter);
    Play("wait-for Popup_Common/btNo; tap Popup_Common/btNo; wait 0.5");
    EXPECT_EQ(Held(RewardType::Dia), dia);
    EXPECT_TRUE(PendingInvite::Has());
    PopUpManager::ClosePopUp(PopUpState::Popup_FriendCode);
    Wait(0.5);
    Play("tap Popup_InviteFriend/inputCode; wait 0.5");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Friend_Already_Invite")) << "no second mail this week";

    // The next time the invitations open, the payment is made.
    PopUpManager::HideAll();
    OpenInvitations();
    WaitUntil([] { return !PendingInvite::Has(); });
    EXPECT_EQ(Held(RewardType::Dia), dia + 200);
    PopUpManager::HideAll();
    OpenInvitations();
    EXPECT_TRUE(IsVisible("Popup_InviteFriend/oLock"));

    // The inviter claims the mail, which counts one or two friends.
    SignInAs(inviterSecret);
    ASSERT_EQ(ServerManager::UserUniqueID(), inviter);
    Play(fmt::format("tap menu; tap \"text:{}\"; wait 1", Lan::Get("Str_Post")));
    Play("tap Popup_Post/oBtnGetAll; wait 1");
    const std::int64_t friends = Held(RewardType::InviteFriend);
    EXPECT_TRUE(friends == 1 || friends == 2) << friends;
    PopUpManager::HideAll();
    const std::int64_t before = Held(RewardType::Dia);
    OpenInvitations();
    EXPECT_FALSE(IsVisible("Popup_InviteFriend/oLock"));
    Play("tap Popup_InviteFriend/oBtnGet; wait 1");
    EXPECT_EQ(Held(RewardType::Dia), before + 500);
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    EXPECT_EQ(TextOf("Popup_InviteFriend/tIdx"), Lan::Get("Str_Completed"));
}

}  // namespace
}  // namespace game
