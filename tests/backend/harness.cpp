/*
 * Lets backend tests act as devices of the game by stepping its frames on the test's thread until
 * an answer arrives. SetUp starts two services on one database, each behind an HTTP server unless
 * the setup is embedded, and NewDevice gives each player the transport to match. The game's wall
 * clock is shared state: SetUp sets it, SkipTime moves it, and the services read it through their
 * clock options.
 */
#include "backend/harness.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>

#include <cstdlib>
#include <future>

#include "backend/secrets.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "services/backend/embedded_transport.h"
#include "services/backend/http_transport.h"

namespace backend::test {
namespace {

using namespace std::chrono;

constexpr float kFrame = 0.05f;

// Rounds down to whole seconds: 1999 ms becomes second 1.
Time TestTime() {
    return Time(floor<seconds>(milliseconds(engine::Time::WallMilliseconds())));
}

// Each test gets a schema of its own in the shared cluster.
std::string NewPostgresDatabase(const std::string& cluster) {
    const std::string schema = "test_" + RandomHex(8);
    soci::session(*soci::factory_postgresql(), cluster) << "CREATE SCHEMA " << schema;
    // Appends with "&", so the cluster's address must already carry a query. The "%3D" is an
    // encoded "=", and the search path makes unqualified table names resolve to the new schema.
    return cluster + "&options=-csearch_path%3D" + schema;
}

}  // namespace

// Gives up after two minutes of the game's time and half a minute of the wall clock, whichever ends later:
// what a server's thread does takes real time, which a busy machine stretches far beyond the game's frames.
void StepUntil(const std::function<bool()>& condition) {
    const auto patience = std::chrono::steady_clock::now() + 30s;
    // The condition is checked before each frame, so one that already holds runs none.
    for (float waited = 0; !condition(); waited += kFrame) {
        if (waited > 120 && std::chrono::steady_clock::now() > patience) {
            throw std::runtime_error("waited in vain");
        }
        engine::World::Step(kFrame);
    }
}

void StepFor(float seconds) {
    // Each check takes one frame off the span: 0.1 leaves 0.05, then 0, then less than 0, so two
    // frames run.
    StepUntil([&] { return (seconds -= kFrame) < 0; });
}

void SkipTime(seconds span) {
    engine::Time::SkipWallClock(static_cast<double>(span.count()));
}

services::Reply<services::SignInValues> Player::SignIn() {
    auto reply = Call(&BackendClient::GuestSignIn, secret);
    // A failed sign-in leaves the earlier id and token in place.
    if (reply.ok()) {
        id = reply.value.uuid;
        token = reply.value.access_token;
    }
    return reply;
}

Response Player::Send(const Request& request) {
    std::optional<Response> response;
    // A missing answer becomes a default Response, so the wait below ends then too.
    transport.Send(request, [&](const auto& answer) { response = answer.value_or(Response{}); });
    StepUntil([&] { return response.has_value(); });
    return *response;
}

void BackendTest::SetUp() {
    const Time noon = sys_days(2025y / March / 5) + 3h;
    engine::Time::SetWallClock(milliseconds(noon.time_since_epoch()).count());
    folder_ = std::filesystem::temp_directory_path() / ("gladeward backend " + RandomHex(8));
    std::filesystem::create_directory(folder_);
    database_ = folder_ / "backend.sqlite";
    if (GetParam() == Setup::PostgresServer) {
        const char* cluster = std::getenv("GLADEWARD_TEST_POSTGRES");
        // A failure here skips the test's body, but TearDown still runs, with no services or
        // servers to clear.
        ASSERT_NE(cluster, nullptr) << "run this through ./dev test or tools/with_postgres";
        database_ = NewPostgresDatabase(cluster);
    }

    // The two start together, and so race to create the tables.
    const auto start = [this] {
        return std::make_unique<Service>(Service::Options{
            .database = database_,
            .clock = TestTime,
            .reportFault = [](const auto& fault) { ADD_FAILURE() << fault; },
            .preciseClock =
                [] { return sys_time<milliseconds>(milliseconds(engine::Time::WallMilliseconds())); },
            .chat = chatLimits_});
    };
    auto other = std::async(std::launch::async, start);
    services_.push_back(start());
    // Rethrows here whatever the other thread's constructor threw.
    services_.push_back(other.get());
    if (GetParam() != Setup::Embedded) {
        for (const auto& service : services_) {
            servers_.push_back(std::make_unique<HttpServer>(*service, HttpServer::Options{}));
        }
    }
}

// Takes things down in reverse: each server refers to its service, and the folder goes last, once
// the services on its database are gone.
void BackendTest::TearDown() {
    players_.clear();
    servers_.clear();
    services_.clear();
    std::filesystem::remove_all(folder_);
}

Player& BackendTest::NewDevice() {
    std::unique_ptr<services::Transport> transport;
    if (servers_.empty()) {
        transport = std::make_unique<services::EmbeddedTransport>(database_, services::Pace::NextFrame);
    } else {
        // Players 0 and 2 get the first server, player 1 the second.
        const auto port = servers_[players_.size() % servers_.size()]->port();
        transport = std::make_unique<services::HttpTransport>("http://127.0.0.1:" + std::to_string(port),
                                                              services::Pace::NextFrame);
    }
    // The vector holds pointers, so references returned earlier survive its growth.
    Player& player = *players_.emplace_back(std::make_unique<Player>(std::move(transport)));
    player.secret = NewSecret();
    return player;
}

Player& BackendTest::NewGuest() {
    Player& player = NewDevice();
    EXPECT_THAT(player.SignIn(), IsOk());
    return player;
}

std::string SetupName(const testing::TestParamInfo<Setup>& info) {
    // The names must keep the order of Setup's values, which index them.
    return std::array{"Embedded", "SqliteServer", "PostgresServer"}.at(static_cast<std::size_t>(info.param));
}

}  // namespace backend::test
