// Limits and promises of the server that were found wanting by trying them as a careless or hostile user.

#include <nlohmann/json.hpp>

#include "backend/harness.h"
#include "backend/secrets.h"
#include "backend/server_process.h"
#include "backend/sql/database.h"
#include "services/backend/http_transport.h"

namespace backend::test {
namespace {

using namespace errors;
using C = BackendClient;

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

    void Start() {
        process_.reset();
        process_.emplace(folder_ / "log",
                         std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", database_});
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
        sql.Execute("DELETE FROM migrations WHERE version = 4");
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

}  // namespace
}  // namespace backend::test
