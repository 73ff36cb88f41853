// Limits and promises of the server that were found wanting by trying them as a careless or hostile user.

#include <nlohmann/json.hpp>

#include "backend/harness.h"
#include "backend/secrets.h"
#include "backend/server_process.h"
#include "services/backend/http_transport.h"

namespace backend::test {
namespace {

using namespace errors;
using C = BackendClient;

class RealServer : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        process_.emplace(folder_ / "log",
                         std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", database_});
        port_ = process_->AwaitPort();
    }
    void TearDown() override {
        players_.clear();
        process_.reset();
        BackendTest::TearDown();
    }

    Player& Guest() {
        auto transport = std::make_unique<services::HttpTransport>(
            "http://127.0.0.1:" + std::to_string(port_), services::Pace::NextFrame);
        Player& player = *players_.emplace_back(std::make_unique<Player>(std::move(transport)));
        player.secret = NewSecret();
        EXPECT_THAT(player.SignIn(), IsOk());
        return player;
    }

    std::optional<ServerProcess> process_;
    int port_ = 0;
};
INSTANTIATE_TEST_SUITE_P(, RealServer, testing::Values(Setup::SqliteServer), SetupName);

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
