// The co-op card and its popups: random matching, a room of one's own, and a code typed in.

#include "engine/core/random.h"
#include "game/coop/coop_popups.h"
#include "game/coop/coop_test.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"

namespace game {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class Matching : public CoopTest {};

TEST_F(Matching, AFailedJoinLeavesNothingBehindThatCouldEndTheNextRoom) {
    Play("popup Popup_MultiDungeon; tap join; wait 0.5");
    EXPECT_EQ(MatchMaking::Current(), nullptr) << "an empty code does nothing";

    Play("tap _inputField; type 9999; tap join; wait 0.5");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_NoRoom"));
    EXPECT_EQ(MatchMaking::GetLocalPlayer(), 0);
    // A second failure, then a room of one's own that must stay open.
    Play("tap join; wait 0.5; tap create; wait 1");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_CreateRoom));
    const std::string code =
        PopUpManager::GetPopup(PopUpState::Popup_CreateRoom)->node()->Get<Popup_CreateRoom>()->code();
    EXPECT_EQ(TextOf("Popup_CreateRoom/tCode"), code);
    EXPECT_EQ(code.size(), 4u);
    EXPECT_GE(std::stoi(code), 1000);
    EXPECT_EQ(MatchMaking::GetLocalPlayer(), 1);
    EXPECT_EQ(rooms.RoomCount(), 1u);

    // The friend types the code; leaving now asks first, and "no" stays.
    partner.Send({{"op", "join"}, {"code", code}});
    WaitUntil([] { return MatchMaking::IsMatching(); });
    Play("tap Popup_CreateRoom/close; wait 0.5");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_MatchWarning"));
    Play("tap btNo; wait 0.5");
    EXPECT_TRUE(MatchMaking::IsMatching());
    EXPECT_THAT(partner.Take("left"), IsEmpty());
    PopUpManager::ClosePopUp();  // the back key
    Step(30);
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_MatchWarning")) << "the back key asks too";
    Play("tap btNo; wait 0.5; tap Popup_CreateRoom/close; wait 0.5; tap btYes; wait 0.5");
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_CreateRoom));
    EXPECT_THAT(partner.Take("left"), SizeIs(1));
}

// The server's limits, each in words of its own: codes tried in vain, and links of one account.
TEST_F(Matching, APlayerTurnedAwayByTheServersLimitsIsToldWhy) {
    Play("popup Popup_MultiDungeon; tap _inputField; type 9999");
    for (int wrong = 0; wrong < 10; ++wrong) {
        Play("tap join; wait 0.3");
        ASSERT_EQ(ToastManager::CurrentText(), Lan::Get("Str_NoRoom")) << "try " << wrong;
    }
    Play("tap join; wait 0.3");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_CoopTooManyJoins"));
    EXPECT_EQ(MatchMaking::Current(), nullptr);

    // Two devices of this account hold all that it may.
    const Partner tablet(rooms, "player");
    const Partner phone(rooms, "player");
    Play("tap random; wait 0.5");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_CoopTooManyLinks"));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_AutoMatching));
    EXPECT_EQ(rooms.LinkCount(), 3u) << "the partner's and the two devices'";
}

TEST_F(Matching, ACodeThatAnOpenRoomHasIsNeverJoinedAndAnotherIsDrawn) {
    constexpr int kSeed = 42;
    const std::string first = std::to_string(Random(kSeed).Range(1000, 10000));
    partner.Send({{"op", "create"}, {"code", first}});
    partner.Take("room");
    Play("popup Popup_MultiDungeon");
    Random::Shared() = Random(kSeed);
    Play("tap create; wait 1");
    const std::string code = TextOf("Popup_CreateRoom/tCode");
    EXPECT_NE(code, first);
    EXPECT_EQ(MatchMaking::GetLocalPlayer(), 1) << "alone in a room of its own";
    EXPECT_THAT(partner.Take("joined"), IsEmpty());
    EXPECT_EQ(rooms.RoomCount(), 2u);
}

TEST_F(Matching, RandomMatchingGivesUpAfter99Seconds) {
    Play("popup Popup_MultiDungeon; tap random; wait 1");
    EXPECT_EQ(TextOf("Popup_AutoMatching/tAutoMatchingTimer"), "01 : 38");
    EXPECT_EQ(rooms.RoomCount(), 1u);
    Wait(97.5f);
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_AutoMatching));
    Wait(1);
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_AutoMatching));
    Step(2);
    EXPECT_EQ(MatchMaking::Current(), nullptr);
    EXPECT_EQ(rooms.RoomCount(), 0u);
}

// With the backend inside the game there is nobody to meet.
TEST_F(BackInTheLobby, TheCoopCardSaysThatPlayingTogetherNeedsAServer) {
    Grant(RewardType::Exp, 40'000);
    Play(fmt::format("scene {}; popup Popup_Dungeon; tap tabMulti; wait 0.5", SceneManager::kLobby));
    Play("tap Multi_1/enter; wait 0.5");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_CoopNeedsServer"));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_MultiDungeon));
}

}  // namespace
}  // namespace game
