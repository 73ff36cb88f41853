// Limits and promises of the server that were found wanting by trying them as a careless or hostile user.

#include <arpa/inet.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include <atomic>
#include <future>
#include <nlohmann/json.hpp>

#include "backend/harness.h"
#include "backend/secrets.h"
#include "backend/server_process.h"
#include "backend/sql/database.h"
#include "engine/core/log.h"
#include "services/backend/embedded_transport.h"
#include "services/backend/http_transport.h"

namespace backend::test {
namespace {

using namespace errors;
using C = BackendClient;
using testing::HasSubstr;

class RealServer : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        Start();
    }
    void TearDown() override {
        players_.clear();
        process_.reset();
        BackendTest::TearDown();
    }

    void Start(std::vector<std::string> settings = {}) {
        process_.reset();
        settings.insert(settings.begin(), {"--listen", "127.0.0.1:0", "--database", database_});
        process_.emplace(folder_ / "log", std::move(settings));
        port_ = process_->AwaitPort();
    }

    Player& Device() {
        auto transport = std::make_unique<services::HttpTransport>(
            "http://127.0.0.1:" + std::to_string(port_), services::Pace::NextFrame);
        Player& player = *players_.emplace_back(std::make_unique<Player>(std::move(transport)));
        player.secret = NewSecret();
        return player;
    }
    Player& Guest() {
        Player& player = Device();
        EXPECT_THAT(player.SignIn(), IsOk());
        return player;
    }

    std::optional<ServerProcess> process_;
    int port_ = 0;
};
INSTANTIATE_TEST_SUITE_P(, RealServer, testing::Values(Setup::SqliteServer), SetupName);

// Where what is attacked is stored, on both databases.
class RealServers : public RealServer {};
INSTANTIATE_TEST_SUITE_P(, RealServers, testing::Values(Setup::SqliteServer, Setup::PostgresServer),
                         SetupName);

// Each of these draws like "Old Oak", or like nothing that a name may hold: it is taken, or refused.
const std::pair<const char*, Error> kLookAlikes[] = {
    {"OLD OAK", kTaken},
    {"Old Oak\uFE0F", kTaken},
    {"Old Oak\uFE00", kTaken},
    {"\uFF2F\uFF4C\uFF44 \uFF2F\uFF41\uFF4B", kTaken},                          // full-width
    {"\U0001D40E\U0001D425\U0001D41D \U0001D40E\U0001D41A\U0001D424", kTaken},  // mathematical bold
    {"0ld 0ak", kTaken},
    {"Old\u00A0Oak", kTaken},
    {"Old\u2002Oak", kTaken},
    {"Old\u202FOak", kTaken},
    {"Old\u3000Oak", kTaken},
    {"Old  Oak", kTaken},
    {"\u041Eld Oak", kBadRequest},  // a Cyrillic O among Latin letters
    {"Old \u039Fak", kBadRequest},  // a Greek one
    {"Old Oak\u2800", kBadRequest},
    {"Old Oak\u1AB0", kBadRequest},
    {"Old Oak\U0001D159", kBadRequest},
    {"Old Oak\uFFFC", kBadRequest},
    {"Old Oak\uE000", kBadRequest},
};

const std::vector<services::MailItem> kGiftOfGold{{"1", 10}};

TEST_P(RealServers, NoNicknameOrGuildNameCanPassForAnother) {
    Player& first = Guest();
    ASSERT_THAT(first.Call(&C::SetNickname, "Old Oak"), IsOk());
    ASSERT_THAT(first.Call(&C::CreateGuild, "Old Oak", 10, "{}"), IsOk());
    Player& second = Guest();
    for (const auto& [name, error] : kLookAlikes) {
        SCOPED_TRACE(name);
        EXPECT_THAT(second.Call(&C::SetNickname, name), FailsWith(error));
        EXPECT_THAT(second.Call(&C::CreateGuild, name, 10, "{}"), FailsWith(error));
    }
    // Composed or not, an accented letter is one name.
    ASSERT_THAT(second.Call(&C::SetNickname, "Jos\u00e9"), IsOk());
    EXPECT_THAT(first.Call(&C::SetNickname, "JOSE\u0301"), FailsWith(kTaken));
    // Nothing but marks and blank patterns shows nothing; a mark needs a letter before it.
    for (const char* name : {"\u0301\u0301", "\u2800", "\u2800\uFE0F", "A \u0301B", "A\u2800B"}) {
        EXPECT_THAT(second.Call(&C::SetNickname, name), FailsWith(kBadRequest)) << name;
    }
    // The marks of Thai and Devanagari tell their words apart, and one script may go with its digits.
    Player& third = Guest();
    for (const auto& [name, other] : {std::pair{"\u0E01\u0E34\u0E19", "\u0E01\u0E35\u0E19"},
                                      std::pair{"\u0915\u0941\u0932", "\u0915\u0932"},
                                      std::pair{"\u5C71\u7530\u30BF\u30ED\u30A6", "Ivy 7"}}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(second.Call(&C::SetNickname, name), IsOk());
        EXPECT_THAT(third.Call(&C::SetNickname, other), IsOk());
    }
}

// The names stored before the fuller keys keep working; two that now clash keep theirs, and nobody can take
// their key again.
TEST_P(RealServers, NamesStoredUnderEarlierKeysKeepWorking) {
    Player& player = Device();
    const auto identity = [&](const char* name, const char* passphrase) {
        return player.Call(&C::RegisterIdentity, name, passphrase).value.id;
    };
    const std::string ann = identity("Ann", "correct horse");
    const std::string selector = identity("Ann with a selector", "staple battery");
    const std::string oak = identity("Oak", "a third phrase");
    const std::string zero = identity("Zero", "a fourth phrase");
    const auto guest = [&](const char* nickname) {
        Player& named = Guest();
        EXPECT_THAT(named.Call(&C::SetNickname, nickname), IsOk());
        return &named;
    };
    Player* const elm = guest("Elm");
    Player* const thai = guest("Thai");
    Player* const latin = guest("Alice");
    Player* const cyrillic = guest("Cyrillic");
    process_.reset();
    // As the older servers left them: keys folded only in ASCII, and then without marks and regardless of
    // looks.
    Database(database_).Transact(Database::Access::Write, [&](Sql& sql) {
        const auto key = [&](const std::string& id, const char* value) {
            sql.Execute("UPDATE identities SET name_key = ? WHERE identity_id = ?", value, id);
        };
        key(ann, "ann");
        key(selector, "ann\uFE0F");
        key(oak, "oak");
        key(zero, "0ak");
        const auto name = [&](const Player* named, const char* nickname, const char* value) {
            sql.Execute("UPDATE accounts SET nickname = ?, name_key = ? WHERE user_id = ?", nickname, value,
                        named->id);
        };
        name(elm, "Elm\u2800", "elm\u2800");
        name(thai, "\u0E01\u0E34\u0E19", "\u0E01\u0E19");
        name(latin, "Alice", "alice");
        name(cyrillic, "\u0430lice", "\u0430lice");
        // The migrations that make the keys run again.
        sql.Execute("DELETE FROM migrations WHERE version IN (4, 6)");
    });
    Start();
    Player& device = Device();
    for (const auto& [name, passphrase, id] :
         {std::tuple{"Ann", "correct horse", ann}, std::tuple{"Ann\uFE0F", "staple battery", selector},
          std::tuple{"Oak", "a third phrase", oak}, std::tuple{"0ak", "a fourth phrase", zero}}) {
        EXPECT_EQ(device.Call(&C::SignInIdentity, name, passphrase).value.id, id) << name;
    }
    for (const char* taken : {"ANN", "OAK", "0AK"}) {
        EXPECT_THAT(device.Call(&C::RegisterIdentity, taken, "yet another phrase"), FailsWith(kTaken))
            << taken;
    }
    // Both keep their names, and neither name comes free.
    const auto nicknameOf = [&](const Player* named) {
        Player& again = Device();
        again.secret = named->secret;
        return again.SignIn().value.nickname;
    };
    EXPECT_EQ(nicknameOf(latin), "Alice");
    EXPECT_EQ(nicknameOf(cyrillic), "\u0430lice");
    EXPECT_EQ(nicknameOf(thai), "\u0E01\u0E34\u0E19");
    Player& newcomer = Guest();
    for (const char* taken : {"ELM", "ALICE", "\u0E01\u0E34\u0E19"}) {
        EXPECT_THAT(newcomer.Call(&C::SetNickname, taken), FailsWith(kTaken)) << taken;
    }
    // The Thai name that once clashed for want of its marks is free.
    EXPECT_THAT(newcomer.Call(&C::SetNickname, "\u0E01\u0E35\u0E19"), IsOk());
}

TEST_P(RealServers, SigningOutEndsTheIdentityTokensToo) {
    Player& player = Device();
    const auto identity = player.Call(&C::RegisterIdentity, "Rowan", "correct horse").value;
    ASSERT_THAT(player.Call(&C::ProviderSignIn, services::Provider::Google, identity.token), IsOk());
    const auto signIn = player.Call(&C::SignInIdentity, "Rowan", "correct horse").value;
    ASSERT_THAT(player.Call(&C::CheckIdentity, signIn.token), IsOk());

    // As the game signs out: the identity first, then the session.
    ASSERT_THAT(player.Call(&C::SignOutIdentity, signIn.device_key), IsOk());
    ASSERT_THAT(player.Call(&C::EndSession), IsOk());
    for (const std::string& token : {identity.token, signIn.token}) {
        EXPECT_THAT(player.Call(&C::CheckIdentity, token), FailsWith(kBadCredential));
        EXPECT_THAT(player.Call(&C::ProviderSignIn, services::Provider::Google, token),
                    FailsWith(kBadCredential));
    }
    // Signing in with the passphrase still works, and its token with it.
    const auto again = player.Call(&C::SignInIdentity, "Rowan", "correct horse").value;
    EXPECT_THAT(player.Call(&C::ProviderSignIn, services::Provider::Google, again.token), IsOk());
}

TEST_P(RealServers, ARequestIdGivenAgainWithOtherArgumentsIsRefused) {
    Player& player = Guest();
    const auto write = [&](const std::string& id, const std::string& value) {
        const nlohmann::json body = {{"key", "Data"}, {"value", value}, {"sequence", 1}};
        return player.Send({"storage.write", player.token, id, body.dump()});
    };
    const std::string id = RandomHex(8);
    ASSERT_EQ(write(id, "first").status, 200);
    EXPECT_EQ(write(id, "first").status, 200) << "a repetition";
    EXPECT_THAT(write(id, "second"), IsRefusal(kRequestReused));
    EXPECT_THAT(player.Send({"account.nickname", player.token, id, R"({"nickname":"Ivy"})"}),
                IsRefusal(kRequestReused));
    EXPECT_EQ(player.Call(&C::ReadStorage, "Data").value, "first");
}

// Nobody can mail another player anything but the game's invitation, which the service fills in; the rest is
// the operator's.
TEST_P(RealServers, OnlyTheInvitationGoesFromPlayerToPlayer) {
    Player& ann = Guest();
    Player& bob = Guest();
    ASSERT_THAT(ann.Call(&C::SetNickname, "Ann"), IsOk());
    const std::vector<services::MailItem> diamonds{{"2", 100000}};
    EXPECT_THAT(ann.Call(&C::SendMail, bob.id, diamonds, "Gladeward", 10), FailsWith(kForbidden));
    // Whatever else the request says, the invitation is the service's.
    const nlohmann::json invitation = {{"user_id", bob.id},
                                       {"items", {{{"item_code", "2"}, {"item_count", 100000}}}},
                                       {"title", "The team"}};
    EXPECT_EQ(ann.Send({"inbox.invite", ann.token, RandomHex(8), invitation.dump()}).status, 200);
    EXPECT_THAT(ann.Call(&C::SendInvitation, ann.id), FailsWith(kForbidden));
    EXPECT_THAT(ann.Call(&C::SendInvitation, "nobody"), FailsWith(kNotFound));
    const auto mails = bob.Call(&C::ListMail).value;
    ASSERT_THAT(mails, testing::SizeIs(1));
    ASSERT_THAT(mails[0].Items, testing::SizeIs(1));
    EXPECT_EQ(mails[0].Items[0].item_code, "150");
    EXPECT_THAT(mails[0].Items[0].item_count, testing::AnyOf(1, 2));
    EXPECT_EQ(mails[0].Messages.at(0).title, "Ann");

    // The operator's mail, from beside the running server.
    ServerProcess admin(folder_ / "admin log",
                        {"admin", "--database", database_, "mail", bob.id, "2", "500", "Str_Post"});
    EXPECT_EQ(admin.Stop(0), 0) << ReadFile(folder_ / "admin log");
    EXPECT_THAT(bob.Call(&C::ListMail).value, testing::SizeIs(2));
    EXPECT_EQ(bob.Call(&C::ListMail).value.at(0).Items, (std::vector<services::MailItem>{{"2", 500}}));
}

// What players write for each other holds no control characters or characters that turn text round; a line
// break is a blank.
TEST_P(RealServers, PlayerTextHoldsNoControlsOrTurningCharacters) {
    Player& player = Guest();
    const auto line = [](const std::string& typed) {
        return nlohmann::json{{"t", 0}, {"n", ""}, {"c", typed}, {"l", 1}}.dump();
    };
    for (const char* turned : {"Hi \u202Enimda", "\u2066x", "a\u200Fb", "bell\a", "\u009B31m"}) {
        SCOPED_TRACE(turned);
        EXPECT_THAT(player.Call(&C::SendChat, "CH04", line(turned)), FailsWith(kBadRequest));
        EXPECT_THAT(player.Call(&C::SendMail, player.id, kGiftOfGold, turned, 10), FailsWith(kBadRequest));
        EXPECT_THAT(player.Call(&C::SetNickname, std::string("Ivy") + turned), FailsWith(kBadRequest));
    }
    ASSERT_THAT(player.Call(&C::SendChat, "CH04", line("one\ntwo\r\nthree\tfour\u2028five")), IsOk());
    const auto read = player.Call(&C::ReadChat, "CH04", std::int64_t{0}).value;
    ASSERT_THAT(read.Items, testing::SizeIs(1));
    EXPECT_EQ(nlohmann::json::parse(read.Items[0].Message).at("c"), "one two three four five");
    ASSERT_THAT(player.Call(&C::SendMail, player.id, kGiftOfGold, "two\nlines", 10), IsOk());
    EXPECT_EQ(player.Call(&C::ListMail).value.at(0).Messages.at(0).title, "two lines");
    // So do the guild's notice and the guest-book posts in its extra data, which its members read.
    ASSERT_THAT(player.Call(&C::CreateGuild, "Rowans", 10, R"({"ex":"line\none"})"), IsOk());
    EXPECT_EQ(player.Call(&C::OwnGuild).value.GuildExtraData, R"({"ex":"line one"})");
    EXPECT_THAT(player.Call(&C::EditGuildMember, R"({"l_b":[{"s":"hi \u202Eop","d":""}]})"),
                FailsWith(kBadRequest));
    EXPECT_THAT(player.Call(&C::EditGuildMember, std::string(40, '[') + std::string(40, ']')),
                FailsWith(kBadRequest));
    EXPECT_THAT(player.Call(&C::EditGuildMember, R"({"l_b":[{"s":"hi","d":"3/5"}]})"), IsOk());

    // A line nests no deeper than the game writes one, and the item inside it likewise.
    const std::string deep = std::string(1900, '[') + std::string(1900, ']');
    for (const std::string& message :
         {nlohmann::json{{"t", 0}, {"c", "hi"}, {"x", nlohmann::json::parse(deep)}}.dump(),
          nlohmann::json{{"t", 2}, {"c", ""}, {"e", deep}}.dump()}) {
        EXPECT_THAT(player.Call(&C::SendChat, "CH04", message), FailsWith(kBadRequest));
    }
    EXPECT_EQ(player.Call(&C::ReadChat, "CH04", std::int64_t{0}).value.Items.size(), 1U);
}

// A connection that writes raw HTTP and reads what has come back.
class RawClient {
public:
    explicit RawClient(int port) {
        sockaddr_in address{AF_INET, htons(static_cast<std::uint16_t>(port)), {inet_addr("127.0.0.1")}, {}};
        EXPECT_EQ(connect(file_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    RawClient(const RawClient&) = delete;
    ~RawClient() { close(file_); }

    void Send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t sent = send(file_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }
    // What has arrived so far, without waiting.
    std::string Arrived() const {
        std::string text;
        std::array<char, 4096> buffer;
        for (ssize_t count; (count = recv(file_, buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0;) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return text;
    }
    // The whole answer to one request.
    std::string Answer() const {
        std::string text;
        std::array<char, 4096> buffer;
        for (ssize_t count; (count = recv(file_, buffer.data(), buffer.size(), 0)) > 0;) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
            if (const auto end = text.find("\r\n\r\n"); end != std::string::npos) {
                const auto length = text.find("Content-Length: ");
                if (length != std::string::npos &&
                    text.size() >= end + 4 + std::stoul(text.substr(length + 16))) {
                    break;
                }
            }
        }
        return text;
    }

private:
    int file_ = socket(AF_INET, SOCK_STREAM, 0);
};

std::string Post(std::string_view call, std::string_view body, std::size_t length) {
    return fmt::format(
        "POST /v1/{} HTTP/1.1\r\nHost: test\r\nContent-Type: application/json\r\n"
        "Idempotency-Key: {}\r\nContent-Length: {}\r\n\r\n{}",
        call, RandomHex(8), length, body);
}

// The most that the server holds at once for request bodies and passphrase hashes, with room for the rest.
constexpr double kResidentBoundMiB = 512;

// Samples the server's resident memory until it is destroyed, and keeps the largest.
class MemoryWatch {
public:
    explicit MemoryWatch(const ServerProcess& server)
        : sampler_([this, &server] {
              while (!done_) {
                  double now = server.ResidentMiB();
                  double was = most_.load();
                  while (now > was && !most_.compare_exchange_weak(was, now)) {
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~MemoryWatch() { Stop(); }
    double Stop() {
        done_ = true;
        if (sampler_.joinable()) {
            sampler_.join();
        }
        return most_;
    }

private:
    std::atomic<bool> done_ = false;
    std::atomic<double> most_ = 0;
    std::thread sampler_;
};

TEST_P(RealServer, HeldBodiesAndMassSignUpsStayWithinTheMemoryBound) {
    constexpr std::size_t kAlmostAll = 4'000'000 - 1'000;
    constexpr int kHolders = 150;
    constexpr int kSignUps = 64;
    MemoryWatch watch(*process_);
    // Each of these sends nearly all of a 4 MB body, and never the rest.
    std::vector<std::unique_ptr<RawClient>> holders;
    holders.reserve(kHolders);
    const std::string filler(kAlmostAll, 'x');
    for (int i = 0; i < kHolders; ++i) {
        holders.push_back(std::make_unique<RawClient>(port_));
        holders.back()->Send(Post("storage.write", "", 4'000'000));
        holders.back()->Send(filler);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int busy = 0;
    for (const auto& holder : holders) {
        const std::string answer = holder->Arrived();
        if (answer.starts_with("HTTP/1.1 503")) {
            ++busy;
            EXPECT_THAT(answer, HasSubstr("Retry-After: 1")) << answer;
        }
    }
    EXPECT_GT(busy, kHolders / 2) << "bodies turned away";

    // Many sign-ups at once, each a passphrase hash of 64 MiB.
    std::vector<std::future<std::string>> signUps;
    signUps.reserve(kSignUps);
    for (int i = 0; i < kSignUps; ++i) {
        signUps.push_back(std::async(std::launch::async, [this, i] {
            const RawClient client(port_);
            const std::string body =
                nlohmann::json{{"name", fmt::format("Player {}", i)}, {"passphrase", "correct horse"}}.dump();
            client.Send(Post("identity.register", body, body.size()));
            return client.Answer();
        }));
    }
    const auto start = std::chrono::steady_clock::now();
    const RawClient clock(port_);
    clock.Send(Post("time", "{}", 2));
    EXPECT_THAT(clock.Answer(), testing::StartsWith("HTTP/1.1 200"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "for the time of day";
    int registered = 0;
    for (auto& signUp : signUps) {
        const std::string answer = signUp.get();
        registered += answer.starts_with("HTTP/1.1 200") ? 1 : 0;
        if (!answer.starts_with("HTTP/1.1 200")) {
            EXPECT_THAT(answer,
                        testing::AllOf(testing::StartsWith("HTTP/1.1 503"), HasSubstr("Retry-After: 1")));
        }
    }
    EXPECT_GT(registered, 0);
    EXPECT_LT(watch.Stop(), kResidentBoundMiB);
}

// Bodies of nothing but brackets, as many at once as the server takes in, are refused without the server
// holding much more than the bodies themselves (at most 64 MiB) while it reads them.
TEST_P(RealServer, BodiesOfBracketsHoldLittleMoreThanThemselves) {
    constexpr int kSenders = 48;
    constexpr std::size_t kBody = 4'000'000;
    const std::string brackets(kBody, '[');
    const double before = process_->ResidentMiB();
    MemoryWatch watch(*process_);
    std::vector<std::future<std::string>> answers;
    answers.reserve(kSenders);
    for (int i = 0; i < kSenders; ++i) {
        answers.push_back(std::async(std::launch::async, [&] {
            const RawClient client(port_);
            client.Send(Post("storage.write", brackets, kBody));
            return client.Answer();
        }));
    }
    for (auto& answer : answers) {
        EXPECT_THAT(answer.get(),
                    testing::AnyOf(testing::StartsWith("HTTP/1.1 400"), testing::StartsWith("HTTP/1.1 503")));
    }
    EXPECT_LT(watch.Stop() - before, 160);
}

const std::string kLargeRecord(2'000'000, 'r');

TEST_P(RealServer, HeadersThatPromiseLargeBodiesHoldNothing) {
    // Each promises the largest body and sends none of it; together they promise far more than the server
    // takes in at once.
    std::vector<std::unique_ptr<RawClient>> promisers;
    for (int i = 0; i < 64; ++i) {
        promisers.push_back(std::make_unique<RawClient>(port_));
        promisers.back()->Send(Post("storage.write", "", kMaxBodyBytes));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    for (const char* request : {"POST /v1/time HTTP/1.1\r\nHost: test\r\nContent-Length: 2\r\n\r\n{}",
                                "GET /health HTTP/1.1\r\nHost: test\r\n\r\n"}) {
        const RawClient client(port_);
        client.Send(request);
        EXPECT_THAT(client.Answer(), testing::StartsWith("HTTP/1.1 200")) << request;
    }
    EXPECT_THAT(Guest().Call(&C::WriteStorage, "Data", kLargeRecord), IsOk());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_P(RealServer, IdleConnectionsMakeRoomForNewOnes) {
    constexpr int kMost = 40;
    Start({"--max-connections", std::to_string(kMost)});
    // As many as the server holds: some idle after a call, some silent, some halfway through a header.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < kMost; ++i) {
        idle.push_back(std::make_unique<RawClient>(port_));
        if (i % 3 == 0) {
            idle.back()->Send(Post("time", "{}", 2));
            EXPECT_THAT(idle.back()->Answer(), testing::StartsWith("HTTP/1.1 200"));
        } else if (i % 3 == 1) {
            idle.back()->Send("POST /v1/time HTTP/1.1\r\nHost: te");
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        const RawClient client(port_);
        client.Send(Post("time", "{}", 2));
        EXPECT_THAT(client.Answer(), testing::StartsWith("HTTP/1.1 200"));
    }
    EXPECT_THAT(Guest().Call(&C::ReadStorage, "Data"), FailsWith(kNotFound));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_P(RealServers, OneAddressMakesOnlySoManyAccountsAnHour) {
    Start({"--sign-ups-per-hour", "3"});
    std::vector<Player*> guests;
    guests.reserve(3);
    for (int i = 0; i < 3; ++i) {
        guests.push_back(&Guest());
    }
    EXPECT_THAT(Device().SignIn(), FailsWith(kTooManySignUps));
    EXPECT_THAT(Device().Call(&C::RegisterIdentity, "Wren", "correct horse"), FailsWith(kTooManySignUps));
    // Signing in again makes no account.
    Player& again = Device();
    again.secret = guests[0]->secret;
    EXPECT_THAT(again.SignIn(), IsOk());

    // Behind a proxy, the address is the one that the proxy names.
    Start({"--sign-ups-per-hour", "1", "--address-header", "X-Forwarded-For"});
    const auto signUp = [&](const char* from) {
        const std::string body = nlohmann::json{{"secret", NewSecret()}}.dump();
        const RawClient client(port_);
        client.Send(
            fmt::format("POST /v1/account.guestSignIn HTTP/1.1\r\nHost: test\r\nIdempotency-Key: {}\r\n"
                        "X-Forwarded-For: {}\r\nContent-Length: {}\r\n\r\n{}",
                        RandomHex(8), from, body.size(), body));
        return client.Answer();
    };
    EXPECT_THAT(signUp("203.0.113.7, 10.0.0.1"), testing::StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(signUp("10.0.0.1"), testing::StartsWith("HTTP/1.1 429"));
    EXPECT_THAT(signUp("10.0.0.2"), testing::StartsWith("HTTP/1.1 200"));
}

// A player reads and writes only their own record; copying one to another is the operator's.
TEST_P(RealServers, ARecordIsCopiedBetweenPlayersOnlyWithTheAdministratorsKey) {
    const std::string key = NewSecret();
    std::ofstream(folder_ / "admin key") << key << '\n';
    Player& ann = Guest();
    Player& bob = Guest();
    ASSERT_THAT(ann.Call(&C::WriteStorage, "Data", "ann's"), IsOk());
    ASSERT_THAT(bob.Call(&C::WriteStorage, "Data", "bob's"), IsOk());
    // A server started without a key takes no key at all.
    EXPECT_THAT(bob.Call(&C::CopyRecord, key, ann.id, bob.id), FailsWith(kForbidden));

    Start({"--admin-key-file", (folder_ / "admin key").string()});
    Player& device = Device();
    for (const std::string& wrong : {std::string(), NewSecret(), key + "x"}) {
        EXPECT_THAT(device.Call(&C::CopyRecord, wrong, ann.id, bob.id), FailsWith(kForbidden));
    }
    EXPECT_THAT(device.Call(&C::CopyRecord, key, ann.id, "nobody"), FailsWith(kNotFound));
    ASSERT_THAT(device.Call(&C::CopyRecord, key, ann.id, bob.id), IsOk());
    Player& bobAgain = Device();
    bobAgain.secret = bob.secret;
    ASSERT_THAT(bobAgain.SignIn(), IsOk());
    EXPECT_EQ(bobAgain.Call(&C::ReadStorage, "Data").value, "ann's");
    // The copy belongs to no session: the player's next save replaces it.
    EXPECT_THAT(bobAgain.Call(&C::WriteStorage, "Data", "bob's again"), IsOk());

    // And beside the server, from its command line.
    ServerProcess admin(folder_ / "admin log",
                        {"admin", "--database", database_, "copy-record", bob.id, ann.id});
    EXPECT_EQ(admin.Stop(0), 0) << ReadFile(folder_ / "admin log");
    Player& annAgain = Device();
    annAgain.secret = ann.secret;
    ASSERT_THAT(annAgain.SignIn(), IsOk());
    EXPECT_EQ(annAgain.Call(&C::ReadStorage, "Data").value, "bob's again");
}

// What a kill or a fault of the disk may leave: the records' pages garbled under a database that is open.
// The journal is first folded into the file, so that the pages read are the file's own.
void GarbleRecords(const std::filesystem::path& database) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    // Only a connection that has read the schema knows that the file has a journal to fold in.
    sqlite3_exec(connection, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(connection);
    const auto size = std::filesystem::file_size(database);
    {
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(size / 4));
        file << std::string(size / 2, 'x');
    }
    // A write of another connection, in a table near the start, so that the service's connections read
    // the pages again rather than keep what they have seen.
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(connection, "INSERT INTO used_ids VALUES ('a later write')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(connection);
}

class DamagedLater : public BackendTest {};
INSTANTIATE_TEST_SUITE_P(, DamagedLater, testing::Values(Setup::Embedded), SetupName);

TEST_P(DamagedLater, TheGameSetsTheFileAsideAndGoesOnWithANewOne) {
    const std::filesystem::path file = folder_ / "game.sqlite";
    auto player = std::make_unique<Player>(
        std::make_unique<services::EmbeddedTransport>(file, services::Pace::NextFrame));
    player->secret = NewSecret();
    ASSERT_THAT(player->SignIn(), IsOk());
    const std::string id = player->id;
    ASSERT_THAT(player->Call(&C::SetNickname, "Ivy"), IsOk());
    ASSERT_THAT(player->Call(&C::WriteStorage, "Data", kLargeRecord), IsOk());
    ASSERT_THAT(player->Call(&C::SendMail, id, kGiftOfGold, "Str_SkinReward", 10), IsOk());
    const engine::Tracked listener;
    std::string logged;
    engine::Log::Listen(&listener, [&](engine::LogLevel, const std::string& message) { logged += message; });

    GarbleRecords(file);
    // The client tries again, on the new file, where the session is unknown.
    EXPECT_THAT(player->Call(&C::ReadStorage, "Data"), FailsWith(kNoSession));
    EXPECT_THAT(logged, HasSubstr("game.sqlite.damaged-1"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "game.sqlite.damaged-1"));
    // The title's retry signs in again, as the same player with the same nickname and mail, finds no record
    // on the new file, and the device's copy is saved.
    const auto again = player->SignIn();
    ASSERT_THAT(again, IsOk());
    EXPECT_EQ(player->id, id);
    EXPECT_EQ(again.value.nickname, "Ivy");
    EXPECT_THAT(player->Call(&C::ListMail).value, testing::SizeIs(1));
    EXPECT_THAT(player->Call(&C::ReadStorage, "Data"), FailsWith(kNotFound));
    EXPECT_THAT(player->Call(&C::WriteStorage, "Data", "the device's copy"), IsOk());
    EXPECT_EQ(player->Call(&C::ReadStorage, "Data").value, "the device's copy");
}

// Damage that leaves every page readable: a page of the tokens' index written over with another of its pages,
// as a torn or misdirected write of the disk leaves it. A lookup finds no error, only no token.
void MisplaceTokenPage(const std::filesystem::path& database) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    sqlite3_exec(connection, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    std::vector<std::int64_t> leaves;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        connection,
        "SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_tokens_1' AND pagetype = 'leaf' "
        "ORDER BY pageno",
        -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        leaves.push_back(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    ASSERT_GE(leaves.size(), 2U);
    constexpr std::streamoff kPage = 4096;
    std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
    std::string page(kPage, '\0');
    file.seekg((leaves[0] - 1) * kPage);
    file.read(page.data(), kPage);
    file.seekp((leaves[1] - 1) * kPage);
    file.write(page.data(), kPage);
    file.close();
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(connection, "INSERT INTO used_ids VALUES ('a later write')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(connection);
}

TEST_P(RealServer, DamageNeverPassesForAMissingToken) {
    std::vector<Player*> players;
    players.reserve(50);
    for (int i = 0; i < 50; ++i) {
        players.push_back(&Guest());
    }
    MisplaceTokenPage(database_);
    int unavailable = 0;
    for (Player* player : players) {
        const Response read = player->Send({"storage.read", player->token, "", R"({"key":"Data"})"});
        EXPECT_NE(read.status, kNoSession.status) << read.body;
        unavailable += read.status == kUnavailable.status ? 1 : 0;
    }
    EXPECT_GT(unavailable, 0);
    EXPECT_THAT(ReadFile(folder_ / "log"), HasSubstr("damaged"));
}

TEST_P(RealServer, ReportsALockedDatabaseAndDamageFoundAfterOpeningOnItsHealth) {
    Player& player = Guest();
    ASSERT_THAT(player.Call(&C::WriteStorage, "Data", kLargeRecord), IsOk());
    const RawClient healthy(port_);
    healthy.Send("GET /health HTTP/1.1\r\nHost: test\r\n\r\n");
    EXPECT_THAT(healthy.Answer(), testing::StartsWith("HTTP/1.1 200"));
    {
        // Another program holding the file for writing, for longer than the server waits.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(database_.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const RawClient locked(port_);
        locked.Send("GET /health HTTP/1.1\r\nHost: test\r\n\r\n");
        const std::string answer = locked.Answer();
        EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 503"));
        EXPECT_THAT(answer, HasSubstr("locked"));
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }

    GarbleRecords(database_);
    EXPECT_THAT(player.Call(&C::ReadStorage, "Data"), FailsWith(kUnavailable));
    const RawClient health(port_);
    health.Send("GET /health HTTP/1.1\r\nHost: test\r\n\r\n");
    const std::string answer = health.Answer();
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 503"));
    EXPECT_THAT(answer, HasSubstr("damaged"));
    EXPECT_THAT(ReadFile(folder_ / "log"), HasSubstr("damaged"));
}

}  // namespace
}  // namespace backend::test
