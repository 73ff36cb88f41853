// The chat as a player meets it in the lobby, over the embedded backend, with another player on the same
// service.

#include <nlohmann/json.hpp>

#include "backend/secrets.h"
#include "engine/platform/preferences.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/ranking_helper.h"
#include "game/chat/chat_listener.h"
#include "game/chat/popup_chatting.h"
#include "game/chat/ui_chat.h"
#include "game/display/item_display.h"
#include "game/display/map_display.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/fields.h"
#include "game/player/item_data.h"
#include "game/player/reward.h"
#include "services/backend/embedded_transport.h"
#include "services/chat/chat_client.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
// Counted from 0, so the announcement for this stage carries 20.
constexpr int kStageTwenty = 19;

// Another player's game on the same service: it sends lines and reads the channel directly.
class Rival : public services::ChatClientListener {
public:
    // Opens the same database file as the game through a transport of its own, then signs in,
    // takes a nickname and subscribes. It returns only once the subscription stands, so what is
    // announced afterwards can be heard. The waiting function passed in has to keep the game
    // running meanwhile.
    Rival(const std::string& nickname, const std::function<void(const std::function<bool()>&)>& waitUntil)
        : transport_(Profile::folder() / "backend.sqlite", services::Pace::NextFrame),
          backend_(transport_),
          waitUntil_(waitUntil) {
        bool done = false;
        // The nickname is requested inside the answer to the sign-in, because it belongs to the
        // account which that answer brings.
        backend_.GuestSignIn(&owner_, backend::NewSecret(), [&](const auto&) {
            backend_.SetNickname(&owner_, nickname, [&](const auto&) { done = true; });
        });
        waitUntil_([&] { return done; });
        // Connecting leads to OnConnected, which subscribes; Pump has to run for either to go
        // forward.
        chat_.Connect();
        Pump([&] { return chat_.IsSubscribed(ChatListener::CH); });
    }

    void SayJson(const Json& message) {
        // As a player types: the service, like the game, refuses lines that come too close together.
        const std::int64_t typed = engine::Time::WallMilliseconds() + 600;
        waitUntil_([&] { return engine::Time::WallMilliseconds() >= typed; });
        // Empty until the reply comes, which keeps "no answer yet" apart from a refusal. A refusal
        // fails the test but leaves only this function.
        std::optional<services::Status> answer;
        backend_.SendChat(&owner_, ChatListener::CH, message.dump(),
                          [&](const auto& reply) { answer = reply; });
        waitUntil_([&] { return answer.has_value(); });
        ASSERT_TRUE(answer->ok()) << answer->errorCode;
    }
    // The name sent here is made up on purpose: the tests expect the line under the account's own
    // nickname.
    void Say(const std::string& text) {
        SayJson(Json{{"t", 0}, {"n", "whoever"}, {"c", text}, {"l", 9}, {"lv", 9}});
    }

    // Reads the channel until a message of that kind has come.
    Chat AwaitHeard(ChatType type) {
        // Searches all that was heard so far, so a message that came earlier ends the wait at
        // once, and the oldest of its kind is returned.
        Pump([&] { return std::ranges::any_of(heard, [&](const Chat& chat) { return chat.t == type; }); });
        return *std::ranges::find(heard, type, &Chat::t);
    }

    // Subscribing here, and not after Connect, means it happens when the connection is really up.
    void OnConnected() override { chat_.Subscribe(ChatListener::CH); }
    void OnDisconnected() override {}
    void OnSubscribed(const std::string&) override {}
    void OnUnsubscribed(const std::string&) override {}
    void OnPublicMessage(const std::string&, const services::ChatLine& line) override {
        heard.push_back(Chat::FromJson(line.Message));
    }
    void OnNotice(const std::string&, const std::string&) override {}

    // Never cleared, so tests can count how often a kind of message came during the rival's whole
    // life.
    std::vector<Chat> heard;

private:
    // The client is served by hand. Service runs before the condition is tested, so a message
    // taken in on this turn already counts.
    void Pump(const std::function<bool()>& until) {
        waitUntil_([&] {
            chat_.Service(engine::Time::Now(engine::Clock::Real));
            return until();
        });
    }

    // Members are built in this order and destroyed in reverse: the backend needs the transport,
    // the chat client needs the backend, and the owner of the requests goes last.
    Tracked owner_;
    services::EmbeddedTransport transport_;
    services::BackendClient backend_;
    services::ChatClient chat_{backend_, *this};
    std::function<void(const std::function<bool()>&)> waitUntil_;
};

class ChatInTheLobby : public BackInTheLobby {
protected:
    // May be called several times in one test, and each call loads the scene again. Popups are
    // closed before the wait for the chat, and the listener is tested for null because it may not
    // exist yet.
    void EnterLobby() {
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        CloseLobbyPopups();
        WaitUntil([] { return UiChat::listener() && UiChat::listener()->IsOn(); });
        Wait(2);
    }
    // Answers a common popup with yes and closes others with Escape. The limit of ten keeps a
    // popup that will not close from holding the test forever.
    void CloseLobbyPopups() {
        for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
            Play(IsVisible("Popup_Common/btYes") ? "tap btYes; wait 1" : "key Escape; wait 1");
        }
    }
    // The function handed over captures this fixture, so a rival must not outlive the test that
    // made it.
    std::unique_ptr<Rival> NewRival(const std::string& nickname) {
        return std::make_unique<Rival>(nickname, [this](const auto& condition) { WaitUntil(condition); });
    }
    // Needs the chat window to have been opened before; the popup is used without a null check.
    static Popup_Chatting& Window() {
        return *PopUpManager::GetPopup(PopUpState::Popup_Chatting)->node()->Get<Popup_Chatting>();
    }
    // Counts active rows only, since rows() can also hold rows that are switched off.
    static int VisibleRows() {
        return static_cast<int>(
            std::ranges::count_if(Window().rows(), [](const auto& row) { return row->node()->IsActive(); }));
    }
    // Chat lines become "name: text"; other kinds give only the name of their type, so a notice
    // reads "Notify".
    static std::vector<std::string> History() {
        std::vector<std::string> lines;
        for (const Chat& chat : UiChat::data()) {
            lines.push_back(chat.t == ChatType::Chat ? chat.n + ": " + chat.c : EnumName(chat.t));
        }
        return lines;
    }
    void Type(const std::string& text) {
        Play(fmt::format("tap _inputField; type {}; tap send; wait 2", text));
    }
};

TEST_F(ChatInTheLobby, ATypedLineComesBackOnceOnTheRightExactlyAsTyped) {
    EnterLobby();
    EXPECT_EQ(TextOf("tChat"), Lan::Get("Str_Connected"));
    Play("tap oImage; wait 1");
    // Looks like markup so that any stripping or escaping on the way to the service and back would
    // change the text compared below.
    const std::string line = "<sprite name=nope> <b>bold</b>";
    Type(line);
    const std::string me = ServerManager::GetNickName();
    EXPECT_EQ(History(), std::vector{me + ": " + line});
    // Asserted because front() on the next line needs a row.
    ASSERT_EQ(VisibleRows(), 1);
    UiChatElement& row = *Window().rows().front();
    EXPECT_TRUE(row.IsMine());
    EXPECT_EQ(row.node()->Find<engine::Label>("tContent")->text(), line);
    EXPECT_TRUE(IsVisible("lead"));
    EXPECT_FALSE(IsVisible("mute"));
    EXPECT_TRUE(TextOf("tNick").starts_with(me + " (Lv. "));
    const auto field = [] { return Window().node()->Find<engine::InputField>("_inputField")->text(); };
    EXPECT_EQ(field(), "");

    // A long line soon after another is refused, and stays in the field.
    Play("tap _inputField; type again and again; tap send");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_ChatWarning"));
    // The refused text stays in the field, so the next step can send it after the wait without
    // typing it again.
    EXPECT_EQ(field(), "again and again");
    Play("wait 4; tap send; wait 2");
    EXPECT_EQ(History().size(), 2U);

    // A line longer than the service takes, as a field without its limit would send, is refused in words.
    Window().node()->Find<engine::InputField>("_inputField")->SetText(std::string(201, 'a'));
    // Six seconds let the pause between lines pass, so that the refusal is about the length alone.
    Play("wait 6; tap send; wait 0.3");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_ChatTooLong"));
    EXPECT_EQ(History().size(), 2U);
}

TEST_F(ChatInTheLobby, OthersLinesCarryTheirRealNameAndCanBeMuted) {
    EnterLobby();
    const auto rival = NewRival("Rival");
    Play("tap oImage; wait 1");
    // Claims the player's own nickname; the history still shows "Rival", so the name in the
    // message is not the one believed.
    rival->SayJson(
        Json{{"t", 0}, {"n", ServerManager::GetNickName()}, {"c", "I am you"}, {"l", 1}, {"lv", 1}});
    Wait(2);
    EXPECT_EQ(History(), std::vector<std::string>{"Rival: I am you"});
    EXPECT_TRUE(IsVisible("mute"));
    EXPECT_TRUE(IsVisible("trail"));
    EXPECT_EQ(TextOf("tChat"), "Rival : I am you");

    Play("tap mute");
    // The mute is kept in the preferences under the author's nickname.
    EXPECT_TRUE(Preferences::HasKey("ban_Rival"));
    rival->Say("hear me?");
    Wait(2);
    EXPECT_EQ(History().size(), 1U) << "a muted author's later lines are dropped";
    EXPECT_EQ(TextOf("tChat"), "Rival : I am you");
    // A second tap lifts the mute. The line dropped meanwhile does not return: only what is said
    // from now on is added.
    Play("tap mute");
    rival->Say("back");
    Wait(2);
    EXPECT_EQ(History().back(), "Rival: back");

    // A line that calls itself a notice is a forgery: the listener drops it. The operator's notice is shown.
    UiChat::listener()->OnPublicMessage(
        ChatListener::CH, {.Id = 99, .Nickname = "Rival", .Message = R"({"t":1,"n":"GM","c":"free gems"})"});
    Operator().PostChatNotice(ChatListener::CH, "Back at noon");
    Wait(2);
    EXPECT_EQ(History().back(), "Notify");
    EXPECT_EQ(History().size(), 3U);
    EXPECT_EQ(Window().rows()[2]->chat.c, "Back at noon");
}

TEST_F(ChatInTheLobby, SwitchingTheChatOffEmptiesItAndTheWindowShowsNoOldRows) {
    EnterLobby();
    const auto rival = NewRival("Rival");
    rival->Say("one");
    rival->Say("two");
    Wait(2);
    Play("tap oImage; wait 1");
    EXPECT_EQ(VisibleRows(), 2);
    Play("tap close; popup Popup_LobbyOption; tap chat; wait 1");
    EXPECT_FALSE(IsVisible("UiChat/oImage"));
    EXPECT_FALSE(UiChat::listener()->IsOn());
    EXPECT_TRUE(UiChat::data().empty());
    // Nothing is sent while the chat is off.
    UiChat::SendChat(Chat::ToJson({.t = ChatType::Chat, .c = "unsent"}));
    // Escape closes the options popup, which would otherwise cover the button that opens the chat
    // window.
    Play("tap chat; wait 2; key Escape; wait 1; tap oImage; wait 1");
    EXPECT_TRUE(UiChat::listener()->IsOn());
    rival->Say("three");
    Wait(2);
    // Neither the two lines from before nor the unsent one come back after the chat is switched on
    // again.
    EXPECT_EQ(History(), std::vector<std::string>{"Rival: three"});
    // Two rows were in use earlier, so one visible row shows that the spare one was hidden.
    EXPECT_EQ(VisibleRows(), 1);
}

TEST_F(ChatInTheLobby, TheHistoryKeepsTheNewest200) {
    EnterLobby();
    ChatListener& listener = *UiChat::listener();
    // One notice more than the history holds, handed straight to the listener without the service:
    // the first is pushed out and "2" becomes the oldest.
    for (int notice = 1; notice <= 201; ++notice) {
        listener.OnNotice(ChatListener::CH, std::to_string(notice));
    }
    EXPECT_EQ(listener.data().size(), ChatListener::MAX);
    EXPECT_EQ(listener.data().front().c, "2");
    EXPECT_EQ(listener.data().back().c, "201");
}

TEST_F(ChatInTheLobby, LinesSentWhileNoLobbyPumpsAreShownAfterwards) {
    EnterLobby();
    const auto rival = NewRival("Rival");
    Play("battle Stage_1:0; wait 1");
    rival->Say("while you were away");
    Wait(3);
    // The line was accepted by the service, but during the battle it does not reach the history;
    // entering the lobby again brings it in.
    EXPECT_TRUE(UiChat::data().empty());
    EnterLobby();
    EXPECT_EQ(History(), std::vector<std::string>{"Rival: while you were away"});
}

TEST_F(ChatInTheLobby, FeatsAreAnnouncedOnceToOtherPlayers) {
    const int stageTwenty = MapHelper::GetMapID(MapType::Stage_1, kStageTwenty);
    // The result has to be saved before the lobby is entered, since the lobby is where feats are
    // announced. The rival is made in between, so that it is already listening.
    LeaveResult(stageTwenty, kStageTwenty);
    const auto rival = NewRival("Rival");
    EnterLobby();
    const Chat cleared = rival->AwaitHeard(ChatType::Stage_Clear);
    EXPECT_EQ(cleared.l, 20);
    EXPECT_EQ(cleared.n, ServerManager::GetNickName());

    // Clearing it again is no news; the tenth defeat in a row is, and the eleventh is not.
    LeaveResult(stageTwenty, kStageTwenty);
    EnterLobby();
    // The number is the defeats in a row before this one: 9 makes this the tenth, which is
    // announced, and 10 makes it the eleventh, which is not.
    for (const int before : {9, 10}) {
        GameResult lost = Result(stageTwenty, kStageTwenty, /*won=*/false);
        lost.lose_consequently = before;
        lost.Save();
        EnterLobby();
    }
    const Chat failed = rival->AwaitHeard(ChatType::Stage_Fail_10);
    EXPECT_EQ(failed.i, stageTwenty);
    Wait(3);
    const auto count = [&](ChatType type) { return std::ranges::count(rival->heard, type, &Chat::t); };
    EXPECT_EQ(count(ChatType::Stage_Clear), 1);
    EXPECT_EQ(count(ChatType::Stage_Fail_10), 1);

    // A God-grade item shown among rewards.
    ShopPopups::ShowRewardPopup({Reward::GetReward(RewardType::Item, 1, ItemType::Sword, ItemGrade::God, 1)});
    EXPECT_EQ(rival->AwaitHeard(ChatType::God_Item).GetMessage(),
              Lan::Format("Str_Chat_God_Item", ServerManager::GetNickName(),
                          ItemDisplay::GetName(ItemType::Sword)));
}

TEST_F(ChatInTheLobby, FirstPlaceOnALeaderboardIsAnnouncedWhenItIsNew) {
    constexpr int kFourWays = 301;
    const auto rival = NewRival("Rival");
    const RankType board = RankingHelper::GetRankType(kFourWays);
    // The result screen has put the player first, as the only one on the board.
    ASSERT_TRUE(Await<bool>([&](auto done) {
        server().LeaderboardPlayerRecord(board, QuestData::info().GetTier(board), 502, "{}", &owner, done);
    }));
    // The rank held before the result: coming from 2, first place is new, while coming from 1 it
    // is not. The records are 502 and 501.
    for (const int before : {2, 1}) {
        GameResult result = Result(kFourWays, 0, /*won=*/true, /*record=*/500 + before);
        result.rank_p = before;
        result.Save();
        EnterLobby();
    }
    const Chat first = rival->AwaitHeard(ChatType::Rank_1);
    // The message carries the leaderboard as JSON, so it is parsed to check that the right board
    // is named.
    EXPECT_EQ(FromJson<QuestData::Rank>(first.e).t, board);
    EXPECT_EQ(first.GetMessage(),
              Lan::Format("Str_Chat_Rank_1", ServerManager::GetNickName(), MapDisplay::GetName(kFourWays)));
    Wait(3);
    EXPECT_EQ(std::ranges::count(rival->heard, ChatType::Rank_1, &Chat::t), 1) << "already first before";
}

}  // namespace
}  // namespace game
