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

// A server of the same database that holds no room for the player: it ends the link at the first try and
// names the server that holds one. Or it lets the player wait in a room of its own first, and then gives that
// room up for an older one on the other server.
class SendingOnLink : public services::CoopLink, private Tracked {
public:
    explicit SendingOnLink(std::vector<json>& asked, bool waitFirst = false)
        : asked_(asked), waitFirst_(waitFirst) {
        World::FrameBegan().Add(this, [this] {
            if (!std::exchange(answer_, false)) {
                return;
            }
            if (std::exchange(waitFirst_, false)) {
                onFrame({{"op", "room"}, {"player", 1}, {"first", true}, {"code", ""}, {"players", {1}}});
                answer_ = true;
                return;
            }
            onFrame({{"op", "closed"}, {"reason", "Moved"}, {"to", "ws://127.0.0.1:9/v1/live"}});
            closed_ = true;
            onClosed("the server closed the link");
        });
    }
    void Send(const json& frame) override {
        if (!closed_ && frame.value("op", "") != "spawn") {
            asked_.push_back(frame);
            answer_ = true;
        }
    }
    bool IsClosed() const override { return closed_; }
    double RoundTripMs() const override { return -1; }

private:
    std::vector<json>& asked_;
    bool waitFirst_;
    bool answer_ = false;
    bool closed_ = false;
};

// Sent to the server that holds the room, the game goes there once and asks the same again; sent on from
// there too, it gives up.
TEST_F(Matching, SentToTheServerOfItsRoomTheGameGoesThereOnceAndAsksAgain) {
    std::vector<json> asked;
    int sendingOn = 1;
    MatchMaking::SetConnector([&]() -> std::unique_ptr<services::CoopLink> {
        if (sendingOn-- > 0) {
            return std::make_unique<SendingOnLink>(asked);
        }
        return std::make_unique<services::RoomLink>(rooms, "player");
    });
    partner.Send({{"op", "create"}, {"code", "4321"}});
    Play("popup Popup_MultiDungeon; tap _inputField; type 4321; tap join; wait 1");
    EXPECT_EQ(asked, std::vector<json>{json({{"op", "join"}, {"code", "4321"}})});
    EXPECT_EQ(MatchMaking::GetLocalPlayer(), 2);
    EXPECT_THAT(partner.Take("joined"), SizeIs(1));
    MatchMaking::ShutDown();
    Step(2);

    asked.clear();
    sendingOn = 2;
    Play("tap join; wait 1");
    EXPECT_THAT(asked, SizeIs(2)) << "one move, and no more";
    EXPECT_EQ(MatchMaking::GetLocalPlayer(), 0);
    EXPECT_EQ(ToastManager::CurrentText(), MatchMaking::ReasonText("Moved"));
}

// Two players asked at once on two servers and both wait: the newer room gives way, and its player goes to
// the older one, where it is a new player with a new player object of its own.
TEST_F(Matching, APlayerWhoseWaitingRoomGivesWayGoesToTheOlderOne) {
    std::vector<json> asked;
    bool first = true;
    MatchMaking::SetConnector([&]() -> std::unique_ptr<services::CoopLink> {
        if (std::exchange(first, false)) {
            return std::make_unique<SendingOnLink>(asked, true);
        }
        return std::make_unique<services::RoomLink>(rooms, "player");
    });
    partner.Send({{"op", "match"}});
    Play("popup Popup_MultiDungeon; tap random; wait 1");
    EXPECT_EQ(asked, std::vector<json>{json({{"op", "match"}})});
    EXPECT_EQ(MatchMaking::GetLocalPlayer(), 2);
    EXPECT_THAT(partner.Take("joined"), SizeIs(1));
    const std::vector<json> spawned = partner.Take("spawn");
    ASSERT_THAT(spawned, SizeIs(1));
    EXPECT_EQ(spawned[0]["from"], 2);
    ASSERT_THAT(MatchMaking::Current()->ObjectsOf(NetplayNetwork::kKind), SizeIs(1))
        << "no object of the room given up";
    EXPECT_EQ(MatchMaking::Current()->ObjectsOf(NetplayNetwork::kKind)[0]->owner(), 2);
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
