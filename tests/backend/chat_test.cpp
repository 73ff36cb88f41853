// The public chat, wherever the service runs: players alternate between two servers on one database, so a
// line that one sends reaches the other through the database alone.

#include <chrono>
#include <future>
#include <latch>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/harness.h"
#include "backend/rules/chat.h"
#include "services/chat/chat_client.h"
#include "services/coop/live_link.h"

namespace backend::test {
namespace {

using namespace errors;
using testing::ElementsAre;
using testing::IsEmpty;
using C = BackendClient;
using Json = nlohmann::json;
using services::ChatLine;

const std::string kChannel = "CH04";

// As the game writes it, keys in order.
std::string Typed(const std::string& text, const std::string& author = "someone") {
    return nlohmann::ordered_json{{"t", 0},  {"n", author}, {"c", text}, {"l", 3},
                                  {"e", ""}, {"i", 0},      {"lv", 3}}
        .dump();
}

std::string TextOf(const ChatLine& line) {
    return Json::parse(line.Message).at("c");
}

class Chat : public BackendTest {
protected:
    // Lines here come faster than anyone types: the limits have tests of their own. (The game's own
    // backend keeps the default limits, on the game's clock.)
    Chat() {
        chatLimits_.linesPerMinute = 100000;
        chatLimits_.leewayMs = 60000;
    }

    Player& NewTalker(const std::string& nickname) {
        Player& player = NewGuest();
        EXPECT_THAT(player.Call(&C::SetNickname, nickname), IsOk());
        return player;
    }

    static std::int64_t Head(Player& reader) {
        const auto page = reader.Call(&C::ReadChat, kChannel, std::nullopt);
        EXPECT_THAT(page, IsOk());
        return page.value.Last;
    }
};

INSTANTIATE_TEST_SUITE_P(, Chat, testing::Values(Setup::Embedded, Setup::SqliteServer, Setup::PostgresServer),
                         SetupName);

TEST_P(Chat, ALineReachesEveryReaderUnderItsSendersRealName) {
    Player& ann = NewTalker("Ann");
    Player& bob = NewTalker("Bob");
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("before Bob came")), IsOk());
    const std::int64_t joined = Head(bob);
    SkipTime(std::chrono::seconds(6));

    // Whatever name the message claims, the service writes the sender's own.
    const auto sent = ann.Call(&C::SendChat, kChannel, Typed("hi <b>all</b>", "Bob"));
    ASSERT_THAT(sent, IsOk());
    EXPECT_EQ(sent.value, joined + 1);

    const auto page = bob.Call(&C::ReadChat, kChannel, joined);
    ASSERT_THAT(page, IsOk());
    ASSERT_EQ(page.value.Items.size(), 1U);
    const ChatLine& line = page.value.Items.front();
    EXPECT_EQ(line.UserId, ann.id);
    EXPECT_EQ(line.Nickname, "Ann");
    EXPECT_FALSE(line.Notice);
    const Json message = Json::parse(line.Message);
    EXPECT_EQ(message.at("n"), "Ann");
    EXPECT_EQ(message.at("c"), "hi <b>all</b>");
    // The game reads the keys in their order.
    EXPECT_EQ(line.Message.substr(0, 14), R"({"t":0,"n":"An)");

    // Read again from the same place, it is the same line; from its own id, nothing.
    EXPECT_EQ(ann.Call(&C::ReadChat, kChannel, joined).value.Items.front().Id, line.Id);
    EXPECT_THAT(ann.Call(&C::ReadChat, kChannel, line.Id).value.Items, IsEmpty());
}

TEST_P(Chat, ForgedNoticesLongLinesAndStrangeMessagesAreRefused) {
    Player& ann = NewTalker("Ann");
    const Json notice = {{"t", 1}, {"n", "GM"}, {"c", "free gems"}};
    EXPECT_THAT(ann.Call(&C::SendChat, kChannel, notice.dump()), FailsWith(kForbidden));
    EXPECT_THAT(ann.Call(&C::SendChat, kChannel, Typed(std::string(chat::kMaxTypedCharacters + 1, 'a'))),
                FailsWith(kTooLarge));
    // Counted in characters, not bytes.
    std::string hangul;
    for (int i = 0; i < chat::kMaxTypedCharacters; ++i) {
        hangul += "한";
    }
    EXPECT_THAT(ann.Call(&C::SendChat, kChannel, Typed(hangul)), IsOk());
    const Json huge = {{"t", 2}, {"n", "Ann"}, {"e", std::string(chat::kMaxMessageBytes, 'x')}};
    EXPECT_THAT(ann.Call(&C::SendChat, kChannel, huge.dump()), FailsWith(kTooLarge));
    for (const std::string bad :
         {"not json", "[1]", R"({"t":9})", R"({"c":"no kind"})", R"({"t":0,"c":7})"}) {
        EXPECT_THAT(ann.Call(&C::SendChat, kChannel, bad), FailsWith(kBadRequest)) << bad;
    }
    EXPECT_THAT(ann.Call(&C::SendChat, "CH99", Typed("elsewhere")), FailsWith(kNotFound));
    EXPECT_THAT(ann.Call(&C::ReadChat, "CH99", std::nullopt), FailsWith(kNotFound));
    // Only the line of Hangul went through.
    EXPECT_EQ(Head(ann), 1);
}

TEST_P(Chat, TheOperatorsNoticeComesWithoutASender) {
    Player& ann = NewTalker("Ann");
    service(1).PostChatNotice(kChannel, "Maintenance at <b>noon</b>");
    const auto page = ann.Call(&C::ReadChat, kChannel, 0);
    ASSERT_EQ(page.value.Items.size(), 1U);
    EXPECT_TRUE(page.value.Items.front().Notice);
    EXPECT_EQ(page.value.Items.front().UserId, "");
    EXPECT_EQ(page.value.Items.front().Message, "Maintenance at <b>noon</b>");
    EXPECT_THROW(service().PostChatNotice("CH99", "nobody hears"), std::invalid_argument);
}

TEST_P(Chat, LinesSentAtOnceThroughBothServersAreNumberedWithoutGaps) {
    std::vector<Player*> talkers;
    for (const char* name : {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay"}) {
        talkers.push_back(&NewTalker(name));
    }
    std::latch start(std::ssize(talkers));
    std::vector<std::future<Response>> answers;
    for (std::size_t i = 0; i < talkers.size(); ++i) {
        const Request request{.call = "chat.send",
                              .token = talkers[i]->token,
                              .id = "race-" + std::to_string(i),
                              .body = Json{{"channel", kChannel}, {"message", Typed("go")}}.dump()};
        answers.push_back(std::async(std::launch::async, [&, request, i] {
            start.arrive_and_wait();
            return service(i).Handle(request);
        }));
    }
    std::vector<std::int64_t> ids;
    for (auto& answer : answers) {
        const Response response = answer.get();
        ASSERT_EQ(response.status, kStatusOk) << response.body;
        ids.push_back(Json::parse(response.body).at("Id"));
    }
    std::ranges::sort(ids);
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(talkers[0]->Call(&C::ReadChat, kChannel, 0).value.Items.size(), talkers.size());
}

// The limits as a server has them by default.
class ChatLimits : public Chat {
protected:
    ChatLimits() { chatLimits_ = {}; }

    // A line straight to one of the two services, as from a client that ignores the game's own rule.
    Response SendThrough(std::size_t server, const Player& player, const std::string& message) {
        return service(server).Handle({.call = "chat.send",
                                       .token = player.token,
                                       .id = "line-" + std::to_string(sent_++),
                                       .body = Json{{"channel", kChannel}, {"message", message}}.dump()});
    }

    int sent_ = 0;
};

INSTANTIATE_TEST_SUITE_P(, ChatLimits,
                         testing::Values(Setup::Embedded, Setup::SqliteServer, Setup::PostgresServer),
                         SetupName);

TEST_P(ChatLimits, TheGamesSpamRuleHoldsOnTheServerAsLinesArrive) {
    Player& ann = NewTalker("Ann");
    struct Step {
        float after;
        std::string text;
        bool refused;
    };
    // The game's own cases, as the server meets them; a quarter of a second is forgiven for the way there.
    const Step steps[] = {
        {0, "hello", false},      {0.1f, "other", true},     {2, "helloo", true}, {0, "abc", false},
        {3, "abcdefghijk", true}, {6, "abcdefghijk", false}, {0.3f, "ok", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        StepFor(step.after);
        const auto sent = ann.Call(&C::SendChat, kChannel, Typed(step.text));
        if (step.refused) {
            EXPECT_THAT(sent, FailsWith(kChatTooSoon));
        } else {
            EXPECT_THAT(sent, IsOk());
        }
    }
    // Announcements are the game's, not typed: the rule leaves them be.
    const Json cleared = {{"t", 3}, {"n", "Ann"}, {"l", 20}};
    EXPECT_THAT(ann.Call(&C::SendChat, kChannel, cleared.dump()), IsOk());
}

TEST_P(ChatLimits, AFloodAcrossBothServersIsCutToTheRateWhileOthersAreServed) {
    Player& ann = NewTalker("Ann");
    Player& bob = NewTalker("Bob");
    const int rate = chat::Limits{}.linesPerMinute;
    const Json cleared = {{"t", 3}, {"n", "Ann"}, {"l", 20}};
    int taken = 0;
    for (int line = 0; line < 600; ++line) {
        const Response response = SendThrough(line, ann, cleared.dump());
        if (response.status == kStatusOk) {
            ++taken;
        } else {
            ASSERT_THAT(response, IsRefusal(kChatTooMany));
        }
    }
    // The servers share one count: the flood had a minute's lines in all, however it was spread.
    EXPECT_EQ(taken, rate);
    ASSERT_THAT(bob.Call(&C::SendChat, kChannel, Typed("can anyone hear me")), IsOk());
    const auto page = ann.Call(&C::ReadChat, kChannel, rate);
    ASSERT_EQ(page.value.Items.size(), 1U);
    EXPECT_EQ(TextOf(page.value.Items.front()), "can anyone hear me");

    // The allowance comes back at the rate: a line every two seconds.
    StepFor(2.1f);
    EXPECT_EQ(SendThrough(0, ann, cleared.dump()).status, kStatusOk);
    EXPECT_THAT(SendThrough(1, ann, cleared.dump()), IsRefusal(kChatTooMany));
}

// What the chat client tells, in order.
struct Heard : services::ChatClientListener {
    void OnConnected() override { said.emplace_back("connected"); }
    void OnDisconnected() override { said.emplace_back("disconnected"); }
    void OnSubscribed(const std::string& channel) override { said.push_back("subscribed " + channel); }
    void OnUnsubscribed(const std::string& channel) override { said.push_back("unsubscribed " + channel); }
    void OnPublicMessage(const std::string&, const ChatLine& line) override {
        said.push_back(line.Nickname + ": " + TextOf(line));
    }
    void OnNotice(const std::string&, const std::string& text) override { said.push_back("notice " + text); }
    void OnError(const services::Status& status) override { ++errors; }

    std::vector<std::string> said;
    int errors = 0;
};

// A client whose pump the test turns, on a clock of the test's own; with a server's address, one that the
// server pushes to.
struct Pumped {
    explicit Pumped(Player& player, const std::string& server = "")
        : client(
              player.client, heard, server.empty() ? services::ChatClient::LinkMaker() : [&player, server] {
                  return std::make_unique<services::LiveLink>(
                      server, player.client.AccessToken(),
                      services::LiveLink::Kind{.path = "/v1/chat", .pingEveryMs = 0});
              }) {}

    void PumpFor(double seconds) {
        for (double until = now + seconds; now < until; now += 0.1) {
            StepFor(0.1f);
            client.Service(now);
        }
    }

    // Pumps at the game's pace, on the real clock, until the client has heard that much.
    void PumpUntilHeard(std::size_t lines) {
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             heard.said.size() < lines;) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "heard only " << heard.said.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            PumpFor(0.05);
        }
    }

    Heard heard;
    services::ChatClient client;
    double now = 0;
};

TEST_P(Chat, TheClientHearsOnlyInsideItsPumpAndGoesOnAfterADroppedConnection) {
    Player& ann = NewTalker("Ann");
    Player& bob = NewTalker("Bob");
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("too early")), IsOk());
    Pumped chat(bob);
    chat.client.Connect();
    StepFor(1);
    EXPECT_THAT(chat.heard.said, IsEmpty());
    chat.PumpFor(0.5);
    chat.client.Subscribe(kChannel);
    chat.PumpFor(0.5);
    EXPECT_THAT(chat.heard.said, ElementsAre("connected", "subscribed CH04"));

    // Lines that come while nobody pumps wait for the pump.
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("one")), IsOk());
    StepFor(5);
    EXPECT_EQ(chat.heard.said.size(), 2U);
    chat.PumpFor(1.5);

    // The connection drops for a while; what is sent meanwhile comes once it is back, and only once.
    bob.transport.Drop("chat.read");
    chat.PumpFor(1.5);
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("two")), IsOk());
    service().PostChatNotice(kChannel, "three");
    chat.PumpFor(20);
    EXPECT_GT(chat.heard.errors, 0);
    bob.transport.Heal();
    chat.PumpFor(20);

    // Its own lines come back through the channel; one whose answer was lost is sent again, and counts once.
    bob.transport.LoseAnswer("chat.send", 1);
    chat.client.PublishMessage(kChannel, Typed("four"));
    chat.PumpFor(10);
    EXPECT_THAT(chat.heard.said, ElementsAre("connected", "subscribed CH04", "Ann: one", "Ann: two",
                                             "notice three", "Bob: four"));

    chat.client.Disconnect();
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("unheard")), IsOk());
    chat.PumpFor(3);
    EXPECT_EQ(chat.heard.said.back(), "disconnected");
}

TEST_P(Chat, AReaderFarBehindPagesForwardThroughEveryLineOnce) {
    Player& ann = NewTalker("Ann");
    Player& bob = NewTalker("Bob");
    Pumped chat(bob);
    chat.client.Connect();
    chat.client.Subscribe(kChannel);
    chat.PumpFor(0.5);
    ASSERT_THAT(chat.heard.said, ElementsAre("connected", "subscribed CH04"));

    // A flood arrives between two reads, and an honest line after it.
    constexpr int kFlood = 2 * chat::kMaxRead + 50;
    for (int i = 1; i <= kFlood; ++i) {
        service().PostChatNotice(kChannel, std::to_string(i));
    }
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("still here")), IsOk());

    const auto page = bob.Call(&C::ReadChat, kChannel, 0);
    ASSERT_EQ(page.value.Items.size(), std::size_t{chat::kMaxRead});
    EXPECT_EQ(page.value.Items.front().Id, 1) << "oldest first";
    EXPECT_EQ(page.value.Last, kFlood + 1);

    chat.PumpFor(3);
    std::vector<std::string> expected = {"connected", "subscribed CH04"};
    for (int i = 1; i <= kFlood; ++i) {
        expected.push_back("notice " + std::to_string(i));
    }
    expected.emplace_back("Ann: still here");
    EXPECT_EQ(chat.heard.said, expected);
}

TEST_P(Chat, TheServerPushesEveryLineAndALinkThatDropsGoesOnFromItsLastLine) {
    if (servers_.empty()) {
        GTEST_SKIP() << "the game's own backend has nobody else to push to";
    }
    Player& ann = NewTalker("Ann");
    Player& bob = NewTalker("Bob");
    const std::uint16_t port = servers_[1]->port();
    Pumped chat(bob, "http://127.0.0.1:" + std::to_string(port));
    chat.client.Connect();
    chat.client.Subscribe(kChannel);
    chat.PumpUntilHeard(2);
    ASSERT_THAT(chat.heard.said, ElementsAre("connected", "subscribed CH04"));
    EXPECT_TRUE(chat.client.IsPushed(kChannel));

    // Pushed, not read: a read would be refused, and told.
    bob.transport.Refuse("chat.read", kForbidden);
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("one")), IsOk());
    chat.PumpUntilHeard(3);
    EXPECT_EQ(chat.heard.errors, 0);
    bob.transport.Heal();

    // Bob's server goes away and comes back; what was said meanwhile comes once, and nothing twice.
    servers_[1].reset();
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("two")), IsOk());
    service(0).PostChatNotice(kChannel, "three");
    chat.PumpFor(1);
    servers_[1] = std::make_unique<HttpServer>(service(1), HttpServer::Options{.port = port});
    chat.PumpUntilHeard(5);
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("four")), IsOk());
    chat.PumpUntilHeard(6);
    for (int pumps = 0; pumps < 20 && !chat.client.IsPushed(kChannel); ++pumps) {
        chat.PumpFor(1);
    }
    EXPECT_TRUE(chat.client.IsPushed(kChannel)) << "linked again";
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("five")), IsOk());
    chat.PumpUntilHeard(7);
    chat.PumpFor(2);
    EXPECT_THAT(chat.heard.said, ElementsAre("connected", "subscribed CH04", "Ann: one", "Ann: two",
                                             "notice three", "Ann: four", "Ann: five"));
}

// A chat link as a hostile client might use it.
struct RawLink {
    RawLink(std::uint16_t port, const std::string& token)
        : link("http://127.0.0.1:" + std::to_string(port), token,
               services::LiveLink::Kind{.path = "/v1/chat", .pingEveryMs = 0}) {
        link.onFrame = [this](const nlohmann::json& frame) { frames.push_back(frame.value("op", "")); };
        link.onClosed = [this](const std::string&) { closed = true; };
    }

    services::LiveLink link;
    std::vector<std::string> frames;
    bool closed = false;
};

// Steps frames on the real clock until the condition holds, or for that long when it never does.
bool AwaitReal(const std::function<bool()>& condition,
               std::chrono::milliseconds most = std::chrono::seconds(10)) {
    for (const auto deadline = std::chrono::steady_clock::now() + most; !condition();) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        StepFor(0.05f);
    }
    return true;
}

TEST_P(Chat, TheChatLinkTakesOnlyOneSubscriptionFromALiveSession) {
    if (servers_.empty()) {
        GTEST_SKIP() << "the game's own backend has no links";
    }
    Player& ann = NewTalker("Ann");
    const std::uint16_t port = servers_[0]->port();

    RawLink stranger(port, "not a token");
    EXPECT_TRUE(AwaitReal([&] { return stranger.closed; }));
    EXPECT_THAT(stranger.frames, IsEmpty());

    // Frames that are not its one subscription are dropped, and change nothing.
    RawLink mine(port, ann.client.AccessToken());
    for (const Json& frame : {Json{{"op", "line"}, {"channel", kChannel}, {"Message", "forged"}},
                              Json{{"op", "subscribe"}, {"channel", "CH99"}},
                              Json{{"op", "subscribe"}, {"channel", kChannel}, {"after", -1}},
                              Json{{"op", "subscribe"}, {"channel", 4}}, Json{{"op", 7}}, Json::object()}) {
        mine.link.Send(frame);
    }
    mine.link.Send({{"op", "subscribe"}, {"channel", kChannel}});
    mine.link.Send({{"op", "subscribe"}, {"channel", kChannel}, {"after", 0}});
    ASSERT_TRUE(AwaitReal([&] { return !mine.frames.empty(); }));
    ASSERT_THAT(ann.Call(&C::SendChat, kChannel, Typed("heard once")), IsOk());
    ASSERT_TRUE(AwaitReal([&] { return mine.frames.size() == 2; }));
    EXPECT_FALSE(
        AwaitReal([&] { return mine.frames.size() > 2 || mine.closed; }, std::chrono::milliseconds(500)));
    EXPECT_THAT(mine.frames, ElementsAre("subscribed", "line"));

    // An account holds four links; a fifth is let go at once, and a frame that is too large ends its link.
    std::vector<std::unique_ptr<RawLink>> more;
    more.reserve(4);
    for (int i = 0; i < 4; ++i) {
        more.push_back(std::make_unique<RawLink>(port, ann.client.AccessToken()));
    }
    EXPECT_TRUE(AwaitReal(
        [&] { return std::ranges::count_if(more, [](const auto& each) { return each->closed; }) == 1; }));
    EXPECT_FALSE(mine.closed);
    mine.link.Send({{"op", "subscribe"}, {"channel", std::string(2000, 'x')}});
    EXPECT_TRUE(AwaitReal([&] { return mine.closed; }));
}

TEST_P(Chat, AChatLinkEndsWithItsSession) {
    if (servers_.empty()) {
        GTEST_SKIP() << "the game's own backend has no links";
    }
    const std::uint16_t port = servers_[0]->port();
    Player& ann = NewTalker("Ann");
    RawLink link(port, ann.client.AccessToken());
    link.link.Send({{"op", "subscribe"}, {"channel", kChannel}});
    ASSERT_TRUE(AwaitReal([&] { return !link.frames.empty(); }));
    EXPECT_FALSE(AwaitReal([&] { return link.closed; }, std::chrono::milliseconds(600))) << "while it lasts";
    // Signing out ends it within a second, as would a sign-in elsewhere.
    ASSERT_THAT(ann.Call(&C::EndSession), IsOk());
    EXPECT_TRUE(AwaitReal([&] { return link.closed; }, std::chrono::milliseconds(1500)));
}

TEST_P(Chat, ARefusedLineIsToldToItsSender) {
    Player& ann = NewTalker("Ann");
    Pumped chat(ann);
    chat.client.Connect();
    std::optional<services::Status> answer;
    chat.client.PublishMessage(kChannel, Typed(std::string(300, 'a')),
                               [&](const auto& status) { answer = status; });
    StepFor(1);
    EXPECT_FALSE(answer) << "told outside the pump";
    chat.PumpFor(1);
    ASSERT_TRUE(answer);
    EXPECT_THAT(*answer, FailsWith(kTooLarge));
}

}  // namespace
}  // namespace backend::test
