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

// Each of these draws exactly like "Oak": another case, a variation selector, a blank braille pattern, a mark
// with no letter to join.
const char* const kLookAlikes[] = {"OAK", "Oak\uFE0F", "Oak\uFE00", "Oak\uFE0E", "Oak\u2800", "Oak\u1AB0"};

TEST_P(RealServer, NoNicknameOrGuildNameCanPassForAnother) {
    Player& first = Guest();
    ASSERT_THAT(first.Call(&C::SetNickname, "Oak"), IsOk());
    ASSERT_THAT(first.Call(&C::CreateGuild, "Oak", 10, "{}"), IsOk());
    Player& second = Guest();
    for (const char* name : kLookAlikes) {
        SCOPED_TRACE(name);
        EXPECT_THAT(second.Call(&C::SetNickname, name), FailsWith(kTaken));
        EXPECT_THAT(second.Call(&C::CreateGuild, name, 10, "{}"), FailsWith(kTaken));
    }
    // Composed or not, an accented letter is one name.
    ASSERT_THAT(second.Call(&C::SetNickname, "Jos\u00e9"), IsOk());
    EXPECT_THAT(first.Call(&C::SetNickname, "JOSE\u0301"), FailsWith(kTaken));
    // Nothing but marks and blank patterns shows nothing.
    for (const char* name : {"\u0301\u0301", "\u2800", "\u2800\uFE0F"}) {
        EXPECT_THAT(second.Call(&C::SetNickname, name), FailsWith(kBadRequest)) << name;
    }
    EXPECT_THAT(second.Call(&C::SetNickname, "A\u2800B"), IsOk());
}

// The names stored before the fuller key keep working; two that now clash keep theirs, and nobody can take
// their key again.
TEST_P(RealServer, NamesStoredUnderTheOldKeyKeepWorking) {
    Player& player = Device();
    const std::string plain = player.Call(&C::RegisterIdentity, "Zed", "correct horse").value.id;
    const std::string selector = player.Call(&C::RegisterIdentity, "Ann\uFE0F", "staple battery").value.id;
    Player& guest = Guest();
    ASSERT_THAT(guest.Call(&C::SetNickname, "Elm\u2800"), IsOk());
    process_.reset();
    // As the older server left them: "Ann" and "Ann" with a selector, and keys folded only in ASCII.
    Database(database_).Transact(Database::Access::Write, [&](Sql& sql) {
        sql.Execute("UPDATE identities SET name_key = ? WHERE identity_id = ?", "ann\uFE0F", selector);
        sql.Execute("UPDATE identities SET name_key = 'ann' WHERE identity_id = ?", plain);
        sql.Execute("UPDATE accounts SET name_key = ? WHERE user_id = ?", "elm\u2800", guest.id);
        // And before the migrations since.
        sql.Execute("DELETE FROM migrations WHERE version >= 4");
        sql.Execute("ALTER TABLE answers DROP COLUMN request_digest");
        sql.Execute("DROP TABLE chat_senders");
    });
    Start();
    Player& device = Device();
    EXPECT_EQ(device.Call(&C::SignInIdentity, "Ann", "correct horse").value.id, plain);
    EXPECT_EQ(device.Call(&C::SignInIdentity, "Ann\uFE0F", "staple battery").value.id, selector);
    EXPECT_THAT(device.Call(&C::RegisterIdentity, "ANN\u2800", "a third phrase"), FailsWith(kTaken));
    EXPECT_THAT(Guest().Call(&C::SetNickname, "ELM"), FailsWith(kTaken));
}

TEST_P(RealServer, SigningOutRevokesTheSessionsTokens) {
    Player& player = Guest();
    // A second sign-in of the same device, by hand, to hold its refresh token too.
    const Response signIn = player.Send(
        {"account.guestSignIn", "", RandomHex(8), nlohmann::json{{"secret", player.secret}}.dump()});
    const auto tokens = nlohmann::json::parse(signIn.body);
    const std::string access = tokens.at("access_token");
    const std::string refresh = tokens.at("refresh_token");
    EXPECT_EQ(player.Send({"session.end", access, RandomHex(8), "{}"}).status, 200);
    EXPECT_THAT(player.Send({"session.check", access, "", "{}"}), IsRefusal(kNoSession));
    EXPECT_THAT(
        player.Send({"session.refresh", "", RandomHex(8), nlohmann::json{{"refresh_token", refresh}}.dump()}),
        IsRefusal(kNoSession));

    // The game's own way: the client signs in afresh, signs out, and its old token opens nothing.
    EXPECT_THAT(player.SignIn(), IsOk());
    const std::string before = player.token;
    EXPECT_THAT(player.Call(&C::EndSession), IsOk());
    EXPECT_THAT(player.Send({"session.check", before, "", "{}"}), IsRefusal(kNoSession));
    EXPECT_THAT(player.Call(&C::ReadStorage, "Data"), FailsWith(kNoSession));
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
    ASSERT_THAT(player->Call(&C::WriteStorage, "Data", kLargeRecord), IsOk());
    const engine::Tracked listener;
    std::string logged;
    engine::Log::Listen(&listener, [&](engine::LogLevel, const std::string& message) { logged += message; });

    GarbleRecords(file);
    // The client tries again, on the new file, where the session is unknown.
    EXPECT_THAT(player->Call(&C::ReadStorage, "Data"), FailsWith(kNoSession));
    EXPECT_THAT(logged, HasSubstr("game.sqlite.damaged-1"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "game.sqlite.damaged-1"));
    // The title's retry signs in again, finds no record on the new file, and the device's copy is saved.
    ASSERT_THAT(player->SignIn(), IsOk());
    EXPECT_EQ(player->id, id);
    EXPECT_THAT(player->Call(&C::ReadStorage, "Data"), FailsWith(kNotFound));
    EXPECT_THAT(player->Call(&C::WriteStorage, "Data", "the device's copy"), IsOk());
    EXPECT_EQ(player->Call(&C::ReadStorage, "Data").value, "the device's copy");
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
