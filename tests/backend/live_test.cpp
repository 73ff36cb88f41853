// The co-op rooms: matching, codes, and what a player may send a partner.

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>

#include "backend/harness.h"
#include "backend/live/rooms.h"
#include "backend/secrets.h"
#include "services/coop/live_link.h"

namespace backend::test {
namespace {

using live::Rooms;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// A device as the rooms see it: it keeps what it was sent.
class FakePeer : public live::Peer {
public:
    void Deliver(std::string text) override { got.push_back(json::parse(text)); }
    void Close() override { closed = true; }

    // The frames of this operation, taken out.
    std::vector<json> Take(std::string_view op) {
        std::vector<json> taken;
        std::erase_if(got, [&](const json& frame) {
            if (frame["op"] != op) {
                return false;
            }
            taken.push_back(frame);
            return true;
        });
        return taken;
    }

    std::vector<json> got;
    bool closed = false;
};

class LiveRooms : public testing::Test {
protected:
    FakePeer& Connect(const std::string& account, const std::string& address = "",
                      const std::string& session = "") {
        auto& peer = peers_.emplace_back(std::make_shared<FakePeer>());
        rooms_->Join(peer, {.account = account, .session = session, .address = address});
        return *peer;
    }
    void Send(FakePeer& peer, const json& frame) { rooms_->Receive(peer, frame.dump()); }
    // Rooms of other limits, before anyone has come.
    void Limit(const live::Limits& limits) {
        rooms_ = std::make_unique<Rooms>([this](const std::string& line) { log_.push_back(line); }, limits,
                                         [this] { return now_; });
    }

    // Two players in one random room, their greetings taken.
    std::pair<FakePeer*, FakePeer*> Pair() {
        FakePeer& first = Connect("A");
        FakePeer& second = Connect("B");
        Send(first, {{"op", "match"}});
        Send(second, {{"op", "match"}});
        first.got.clear();
        second.got.clear();
        return {&first, &second};
    }

    std::vector<std::string> log_;
    std::chrono::steady_clock::time_point now_;
    std::unique_ptr<Rooms> rooms_ = std::make_unique<Rooms>(
        [this](const std::string& line) { log_.push_back(line); }, live::Limits{}, [this] { return now_; });
    std::vector<std::shared_ptr<FakePeer>> peers_;
};

TEST_F(LiveRooms, RandomMatchingPairsTwoAccountsAndSkipsCodedRooms) {
    FakePeer& host = Connect("host");
    Send(host, {{"op", "create"}, {"code", "4321"}});
    FakePeer& a = Connect("A");
    FakePeer& aAgain = Connect("A");
    FakePeer& b = Connect("B");
    Send(a, {{"op", "match"}});
    Send(aAgain, {{"op", "match"}});  // the same account on another device is not its own partner
    Send(b, {{"op", "match"}});

    EXPECT_THAT(host.Take("joined"), IsEmpty());
    const json room = a.Take("room").at(0);
    EXPECT_EQ(room["first"], true);
    EXPECT_EQ(room["player"], 1);
    const json joinedB = b.Take("room").at(0);
    EXPECT_EQ(joinedB["player"], 2);
    EXPECT_EQ(joinedB["first"], false);
    EXPECT_EQ(joinedB["players"], json::array({1, 2}));
    EXPECT_THAT(a.Take("joined"), ElementsAre(json{{"op", "joined"}, {"player", 2}}));
    EXPECT_EQ(aAgain.Take("room").at(0)["player"], 1);  // alone in a room of its own
    EXPECT_EQ(rooms_->RoomCount(), 3u);
}

TEST_F(LiveRooms, ACodeInUseIsRefusedAndAJoinFindsOnlyOpenRooms) {
    FakePeer& host = Connect("host");
    Send(host, {{"op", "create"}, {"code", "1234"}});
    EXPECT_EQ(host.Take("room").at(0)["code"], "1234");

    FakePeer& rival = Connect("rival");
    Send(rival, {{"op", "create"}, {"code", "1234"}});
    EXPECT_THAT(rival.Take("refused"),
                ElementsAre(json{{"op", "refused"}, {"to", "create"}, {"reason", "CodeInUse"}}));
    EXPECT_THAT(rival.Take("room"), IsEmpty());

    FakePeer& stranger = Connect("stranger");
    Send(stranger, {{"op", "join"}, {"code", "9999"}});
    EXPECT_EQ(stranger.Take("refused").at(0)["reason"], "NoRoom");

    FakePeer& guest = Connect("guest");
    Send(guest, {{"op", "join"}, {"code", "1234"}});
    EXPECT_EQ(guest.Take("room").at(0)["player"], 2);
    // Full, and then moved on to the pick scene, which frees the code.
    Send(stranger, {{"op", "join"}, {"code", "1234"}});
    EXPECT_EQ(stranger.Take("refused").at(0)["reason"], "NoRoom");
    Send(host, {{"op", "scene"}, {"name", "05.Loading_PvP"}});
    EXPECT_EQ(guest.Take("scene").at(0)["name"], "05.Loading_PvP");
    Send(rival, {{"op", "create"}, {"code", "1234"}});
    EXPECT_THAT(rival.Take("room"), SizeIs(1));

    for (const char* code : {"0123", "123", "12345", "12a4", " 123"}) {
        FakePeer& odd = Connect("odd");
        Send(odd, {{"op", "create"}, {"code", code}});
        EXPECT_THAT(odd.Take("room"), IsEmpty()) << code;
    }
}

TEST_F(LiveRooms, ThePartnerGetsWhatWasSentWithTheSenderFilledInByTheServer) {
    auto [a, b] = Pair();
    Send(*a, {{"op", "spawn"},
              {"obj", 7},
              {"kind", "Player"},
              {"props", {{"seed", -5}, {"tower", "{\"t\":[]}"}}}});
    Send(*a, {{"op", "rpc"}, {"kind", 1}, {"json", ""}, {"from", 2}});
    Send(*a, {{"op", "set"}, {"obj", 7}, {"props", {{"pick", "{}"}}}, {"from", 2}});

    EXPECT_THAT(b->Take("spawn"), ElementsAre(json{{"op", "spawn"},
                                                   {"from", 1},
                                                   {"obj", 7},
                                                   {"kind", "Player"},
                                                   {"props", {{"seed", -5}, {"tower", "{\"t\":[]}"}}}}));
    EXPECT_THAT(b->Take("rpc"), ElementsAre(json{{"op", "rpc"}, {"from", 1}, {"kind", 1}, {"json", ""}}));
    EXPECT_EQ(b->Take("set").at(0)["from"], 1);
    EXPECT_THAT(a->got, IsEmpty()) << "nothing comes back to the sender";

    // A newcomer would see the objects as they are now; one who leaves is announced.
    Send(*a, {{"op", "leave"}});
    EXPECT_THAT(b->Take("left"), ElementsAre(json{{"op", "left"}, {"player", 1}}));
    rooms_->Leave(*b);
    EXPECT_EQ(rooms_->RoomCount(), 0u);
}

TEST_F(LiveRooms, ForgedOutOfRangeAndOversizedFramesAreDroppedAndLogged) {
    auto [a, b] = Pair();
    Send(*a, {{"op", "spawn"}, {"obj", 1}, {"kind", "Player"}, {"props", json::object()}});
    b->got.clear();
    const std::string longest(492, 'x');
    struct Case {
        const char* what;
        json frame;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"a change of the partner's object",
         {{"op", "set"}, {"obj", 1}, {"props", {{"pick", "{}"}}}},
         "no such object"},
        {"a message over 492 bytes", {{"op", "rpc"}, {"kind", 0}, {"json", longest + "x"}}, "493 bytes"},
        {"a message without a kind", {{"op", "rpc"}, {"json", "{}"}}, "no kind"},
        {"an unknown object", {{"op", "spawn"}, {"obj", 2}, {"kind", "Dragon"}}, "no such kind"},
        {"a property it lacks",
         {{"op", "spawn"}, {"obj", 2}, {"kind", "Player"}, {"props", {{"gold", 1}}}},
         "no property"},
        {"a tower list over 4096",
         {{"op", "spawn"}, {"obj", 2}, {"kind", "Player"}, {"props", {{"tower", std::string(4097, 'x')}}}},
         "longer than 4096"},
        {"a seed that is no integer",
         {{"op", "spawn"}, {"obj", 2}, {"kind", "Player"}, {"props", {{"seed", "1"}}}},
         "wrong type"},
        {"a negative object id", {{"op", "despawn"}, {"obj", -1}}, "no object id"},
        {"a scene moved by the second player", {{"op", "scene"}, {"name", "11.PvE"}}, "first player"},
        {"an unknown operation", {{"op", "teleport\nnow"}}, "teleport?now"},
    };
    for (const Case& example : cases) {
        log_.clear();
        // A minute apart, so that each has a line of its own.
        now_ += std::chrono::minutes(1);
        Send(*b, example.frame);
        EXPECT_THAT(a->got, IsEmpty()) << example.what;
        ASSERT_THAT(log_, SizeIs(1)) << example.what;
        EXPECT_THAT(log_[0], HasSubstr(example.logged)) << example.what;
        EXPECT_THAT(log_[0], HasSubstr("account B")) << example.what;
    }
    log_.clear();
    now_ += std::chrono::minutes(1);
    rooms_->Receive(*b, "{not json");
    EXPECT_THAT(log_, ElementsAre(HasSubstr("malformed JSON")));

    Send(*b, {{"op", "rpc"}, {"kind", 0}, {"json", longest}});
    EXPECT_THAT(a->Take("rpc"), SizeIs(1)) << "492 bytes still go";
    Send(*b, {{"op", "spawn"}, {"obj", 2}, {"kind", "Player"}});
    now_ += std::chrono::minutes(1);
    Send(*b, {{"op", "spawn"}, {"obj", 3}, {"kind", "Player"}});
    EXPECT_THAT(a->Take("spawn"), SizeIs(1));
    EXPECT_THAT(log_, ElementsAre(HasSubstr("malformed JSON"), HasSubstr("a second Player")));
}

// A flood of bad frames writes a line at the first, and then one a minute for as long as it lasts.
TEST_F(LiveRooms, AFloodOfDroppedFramesIsSummedUpOnceAMinutePerLink) {
    auto [a, b] = Pair();
    for (int i = 0; i < 200000; ++i) {
        rooms_->Receive(*b, i % 2 == 0 ? "{bad" : R"({"op":"set","obj":9})");
        if (i == 100000) {
            now_ += std::chrono::seconds(61);
        }
    }
    // The partner's frames are still logged apart.
    Send(*a, {{"op", "teleport"}});
    EXPECT_THAT(log_, ElementsAre(HasSubstr("dropped a \"?\" of account B: malformed JSON"),
                                  HasSubstr("dropped 100001 frame(s) of account B since the last report"),
                                  HasSubstr("dropped a \"teleport\" of account A")));
    log_.clear();
    rooms_->Leave(*b);
    EXPECT_THAT(log_, ElementsAre(HasSubstr("dropped 99998 frame(s) of account B since the last report, the "
                                            "latest a \"set\": no such object")))
        << "what was left unsaid is said as the link goes";
}

// A crowd of guests behind one address holds only that address's share of the links, and an account only a
// couple; a full server makes way for a newcomer of another address: the honest players are served all the
// same.
TEST_F(LiveRooms, LinksAreLimitedPerAccountPerAddressAndInAll) {
    Limit({.links = 8, .linksPerAddress = 4, .linksPerAccount = 2});
    const auto turnedAway = [](const FakePeer& peer) {
        return peer.closed && peer.got == std::vector<json>{{{"op", "closed"}, {"reason", "TooManyLinks"}}};
    };
    FakePeer& first = Connect("A", "10.0.0.1");
    FakePeer& second = Connect("A", "10.0.0.2");
    EXPECT_TRUE(turnedAway(Connect("A", "10.0.0.3"))) << "an account holds two";
    std::vector<FakePeer*> crowd;
    crowd.reserve(10);
    for (int guest = 0; guest < 10; ++guest) {
        crowd.push_back(&Connect("guest" + std::to_string(guest), "192.0.2.7"));
    }
    const auto countTurnedAway = [&] {
        return std::ranges::count_if(crowd, [&](const FakePeer* peer) { return turnedAway(*peer); });
    };
    EXPECT_EQ(countTurnedAway(), 6) << "an address holds four";
    Send(*crowd[0], {{"op", "match"}});
    crowd[0]->got.clear();
    Connect("B", "10.0.0.4");
    Connect("C", "10.0.0.5");
    EXPECT_EQ(rooms_->LinkCount(), 8u);

    // Full: a newcomer takes the place of one of the crowd's, one that waits in no room.
    FakePeer& honest = Connect("honest", "10.0.0.6");
    EXPECT_FALSE(honest.closed);
    EXPECT_EQ(countTurnedAway(), 7);
    EXPECT_FALSE(crowd[0]->closed) << "in a room";
    Send(honest, {{"op", "match"}});
    EXPECT_THAT(honest.Take("room"), SizeIs(1));
    EXPECT_EQ(rooms_->LinkCount(), 8u);
    // Until no address holds more than one beyond the newcomer's.
    EXPECT_FALSE(Connect("D", "10.0.0.7").closed);
    EXPECT_FALSE(Connect("E", "10.0.0.8").closed);
    EXPECT_EQ(countTurnedAway(), 9);
    EXPECT_TRUE(turnedAway(Connect("F", "10.0.0.9")));
    EXPECT_TRUE(turnedAway(Connect("guest10", "192.0.2.7")));
    // A link that goes makes room again.
    rooms_->Leave(first);
    EXPECT_FALSE(Connect("G", "10.0.0.10").closed);
    EXPECT_FALSE(second.closed);

    // Of all those turned away, the first had a line at once, and the others one that sums up the minute.
    EXPECT_THAT(log_, ElementsAre(HasSubstr("turned away a link of account A")));
    now_ += std::chrono::minutes(1);
    Connect("H", "10.0.0.11");
    EXPECT_THAT(log_,
                ElementsAre(HasSubstr("turned away a link"),
                            HasSubstr("turned away 12 links since the last report, the latest of account "
                                      "H: the server holds as many links as it may")));
}

// Nobody sweeps the codes into a private room: each account, and each address, has a few tries in vain,
// and one more back now and then. A code in use tells as much as a room found, so making one counts too.
TEST_F(LiveRooms, RoomCodesTriedInVainRunOutPerAccountAndPerAddress) {
    Limit({.failedJoinsPerAccount = {3, std::chrono::minutes(1)},
           .failedJoinsPerAddress = {5, std::chrono::seconds(30)}});
    FakePeer& host = Connect("host", "10.0.0.1");
    Send(host, {{"op", "create"}, {"code", "4321"}});
    const auto reasons = [](FakePeer& peer) {
        std::vector<std::string> found;
        for (const json& frame : peer.Take("refused")) {
            found.push_back(frame["reason"]);
        }
        return found;
    };
    FakePeer& sweeper = Connect("sweeper", "192.0.2.7");
    for (const char* code : {"1000", "1001", "1002", "4321"}) {
        Send(sweeper, {{"op", "join"}, {"code", code}});
    }
    EXPECT_THAT(reasons(sweeper), ElementsAre("NoRoom", "NoRoom", "NoRoom", "TooManyJoins"));
    EXPECT_THAT(sweeper.Take("room"), IsEmpty()) << "not even with the right code";
    Send(sweeper, {{"op", "create"}, {"code", "1003"}});
    EXPECT_THAT(reasons(sweeper), ElementsAre("TooManyJoins"));

    // Another account of the same address has what is left of the address's tries, a code in use among them.
    FakePeer& accomplice = Connect("accomplice", "192.0.2.7");
    Send(accomplice, {{"op", "create"}, {"code", "4321"}});
    for (const char* code : {"1004", "1005"}) {
        Send(accomplice, {{"op", "join"}, {"code", code}});
    }
    EXPECT_THAT(reasons(accomplice), ElementsAre("CodeInUse", "NoRoom", "TooManyJoins"));

    // A player elsewhere who mistypes once is not held back.
    FakePeer& friendly = Connect("friend", "10.0.0.2");
    Send(friendly, {{"op", "join"}, {"code", "4312"}});
    Send(friendly, {{"op", "join"}, {"code", "4321"}});
    EXPECT_THAT(reasons(friendly), ElementsAre("NoRoom"));
    EXPECT_THAT(friendly.Take("room"), SizeIs(1));

    // Thirty seconds give the address one try back; the sweeper's account has one back after a minute.
    now_ += std::chrono::seconds(30);
    Send(sweeper, {{"op", "join"}, {"code", "1006"}});
    EXPECT_THAT(reasons(sweeper), ElementsAre("TooManyJoins"));
    now_ += std::chrono::seconds(30);
    Send(sweeper, {{"op", "join"}, {"code", "1007"}});
    Send(sweeper, {{"op", "join"}, {"code", "1008"}});
    EXPECT_THAT(reasons(sweeper), ElementsAre("NoRoom", "TooManyJoins"));
}

// A link whose session has ended goes at once, out of its room first, with a word to its device.
TEST_F(LiveRooms, TheLinksOfAnEndedSessionLeaveTheirRoomsAndClose) {
    FakePeer& a = Connect("A", "", "session-a");
    FakePeer& aElsewhere = Connect("A", "", "session-a");
    FakePeer& b = Connect("B", "", "session-b");
    Send(a, {{"op", "match"}});
    Send(b, {{"op", "match"}});
    EXPECT_THAT(rooms_->Sessions(), ElementsAre("session-a", "session-b"));
    a.got.clear();
    b.got.clear();
    rooms_->EndSessions({"session-a", "session-gone"});
    EXPECT_TRUE(a.closed && aElsewhere.closed);
    EXPECT_THAT(a.got, ElementsAre(json{{"op", "closed"}, {"reason", "SessionEnded"}}));
    EXPECT_THAT(b.Take("left"), SizeIs(1));
    EXPECT_FALSE(b.closed);
    EXPECT_EQ(rooms_->LinkCount(), 1u);
    Send(a, {{"op", "rpc"}, {"kind", 1}, {"json", ""}});
    EXPECT_THAT(b.got, IsEmpty()) << "it relays nothing more";
}

// Links that read slower than their partners send hold their frames within a share of their own and of
// all links, and past the total the one that holds the most goes first.
TEST_F(LiveRooms, BytesHeldForSlowLinksAreBoundedAndTheSlowestGoesFirst) {
    Limit({.queuedBytes = 1000, .queuedBytesPerLink = 600});
    FakePeer& slow = Connect("slow");
    FakePeer& slower = Connect("slower");
    FakePeer& reader = Connect("reader");
    EXPECT_TRUE(rooms_->Queue(slow, 300));
    EXPECT_TRUE(rooms_->Queue(slower, 500));
    EXPECT_FALSE(rooms_->Queue(slower, 200)) << "past its own share";
    EXPECT_EQ(rooms_->QueuedBytes(), 300u);
    EXPECT_TRUE(rooms_->Queue(slower, 500));
    EXPECT_TRUE(rooms_->Queue(reader, 100));
    rooms_->Sent(reader, 100);
    EXPECT_TRUE(rooms_->Queue(reader, 250));
    EXPECT_TRUE(slower.closed) << "past the total the one that holds the most goes";
    EXPECT_FALSE(slow.closed || reader.closed);
    EXPECT_EQ(rooms_->QueuedBytes(), 550u);
    rooms_->Forget(slow);
    EXPECT_EQ(rooms_->QueuedBytes(), 250u);
}

// The real link, to a real server, with the session's token.
class LiveLinks : public BackendTest {
protected:
    std::unique_ptr<services::LiveLink> LinkOf(const std::string& token, int port = 0) {
        auto link = std::make_unique<services::LiveLink>(
            "http://127.0.0.1:" + std::to_string(port != 0 ? port : servers_.at(0)->port()), token);
        // A link made where an earlier one was starts with nothing of that one's.
        frames_.erase(link.get());
        closed_.erase(link.get());
        link->onFrame = [this, raw = link.get()](const json& frame) { frames_[raw].push_back(frame); };
        link->onClosed = [this, raw = link.get()](const std::string& reason) { closed_[raw] = reason; };
        return link;
    }
    json Next(services::LiveLink& link, std::string_view op) {
        std::optional<json> found;
        StepUntil([&] {
            auto& frames = frames_[&link];
            const auto at =
                std::ranges::find_if(frames, [&](const json& frame) { return frame["op"] == op; });
            if (at != frames.end()) {
                found = *at;
                frames.erase(at);
            }
            return found.has_value() || closed_.contains(&link);
        });
        return found.value_or(json());
    }

    std::map<services::LiveLink*, std::vector<json>> frames_;
    std::map<services::LiveLink*, std::string> closed_;
};

TEST_P(LiveLinks, TwoSignedInPlayersMeetAndTalkAndAnUnknownTokenIsTurnedAway) {
    Player& first = NewGuest();
    Player& second = NewGuest();
    auto a = LinkOf(first.token);
    auto b = LinkOf(second.token);
    a->Send({{"op", "match"}});
    EXPECT_EQ(Next(*a, "room")["player"], 1);
    b->Send({{"op", "match"}});
    EXPECT_EQ(Next(*b, "room")["player"], 2);
    EXPECT_EQ(Next(*a, "joined")["player"], 2);

    b->Send({{"op", "rpc"}, {"kind", 4}, {"json", R"({"p":true})"}, {"from", 1}});
    EXPECT_EQ(Next(*a, "rpc"), (json{{"op", "rpc"}, {"from", 2}, {"kind", 4}, {"json", R"({"p":true})"}}));
    StepUntil([&] { return a->RoundTripMs() >= 0; });

    // A device that goes away without a word leaves the room all the same.
    b.reset();
    EXPECT_EQ(Next(*a, "left")["player"], 2);

    auto stranger = LinkOf("not a token");
    StepUntil([&] { return closed_.contains(stranger.get()); });
    EXPECT_EQ(stranger->state(), services::LiveLink::State::Closed);
    EXPECT_EQ(servers_.at(0)->rooms().LinkCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, LiveLinks, testing::Values(Setup::SqliteServer), SetupName);

std::ptrdiff_t OpenFiles() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

// A game without a server makes such a link at every try at co-op: each says why it closes, and none keeps
// its sockets' files once it is gone.
TEST(LiveLinkToNoServer, SaysWhyItClosesAndLeavesNoFileOpen) {
    const std::ptrdiff_t before = OpenFiles();
    for (int i = 0; i < 20; ++i) {
        services::LiveLink link("", "token");
        std::optional<std::string> closed;
        link.onClosed = [&](const std::string& reason) { closed = reason; };
        link.Send({{"op", "match"}});
        link.Pump();
        ASSERT_TRUE(closed.has_value());
        EXPECT_THAT(*closed, HasSubstr("http://"));
        EXPECT_EQ(link.state(), services::LiveLink::State::Closed);
    }
    EXPECT_EQ(OpenFiles(), before);
}

}  // namespace
}  // namespace backend::test
