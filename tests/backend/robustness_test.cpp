// Crashes, damaged files, and clients and servers that misbehave.

#include <arpa/inet.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/harness.h"
#include "backend/secrets.h"
#include "backend/server_process.h"
#include "backend/sql/database.h"
#include "engine/core/log.h"
#include "engine/scene/timers.h"
#include "engine/scene/world.h"
#include "services/backend/embedded_transport.h"
#include "services/backend/http_transport.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;
using namespace errors;
using services::HttpTransport;
using services::Pace;
using std::chrono::steady_clock;
using testing::HasSubstr;
using testing::Not;
using C = BackendClient;

const std::string kSecret(64, 's');

std::unique_ptr<Player> GuestOver(std::unique_ptr<services::Transport> transport) {
    auto player = std::make_unique<Player>(std::move(transport));
    player->secret = kSecret;
    EXPECT_THAT(player->SignIn(), IsOk());
    return player;
}

std::unique_ptr<HttpTransport> ToPort(int port, Pace pace = Pace::NextFrame,
                                      std::chrono::milliseconds timeout = HttpTransport::kDefaultTimeout) {
    return std::make_unique<HttpTransport>("http://127.0.0.1:" + std::to_string(port), pace, timeout);
}

class Socket {
public:
    // Listens, but never answers.
    Socket() {
        sockaddr_in address = Loopback(0);
        EXPECT_EQ(bind(file_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        listen(file_, SOMAXCONN);
    }
    Socket(int port, const std::string& bytes) {
        sockaddr_in address = Loopback(port);
        EXPECT_EQ(connect(file_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        send(file_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    Socket(const Socket&) = delete;
    ~Socket() { close(file_); }

    int port() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(file_, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }

    // All that arrives until the other side closes.
    std::string ReadToEnd() const {
        std::string text;
        std::array<char, 4096> buffer;
        for (ssize_t count; (count = read(file_, buffer.data(), buffer.size())) > 0;) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    static sockaddr_in Loopback(int port) {
        return {AF_INET, htons(static_cast<std::uint16_t>(port)), {inet_addr("127.0.0.1")}};
    }

    int file_ = socket(AF_INET, SOCK_STREAM, 0);
};

class ServerProgram : public BackendTest {
protected:
    ServerProcess Start() { return {folder_ / "log", {"--listen", "127.0.0.1:0", "--database", database_}}; }
    int Admin(std::vector<std::string> command) {
        command.insert(command.begin(), {"admin", "--database", database_});
        return ServerProcess(folder_ / "admin-log", command).Stop(0);
    }
};
INSTANTIATE_TEST_SUITE_P(, ServerProgram, testing::Values(Setup::SqliteServer, Setup::PostgresServer),
                         SetupName);

TEST_P(ServerProgram, AnAcknowledgedWriteSurvivesAKill) {
    servers_.clear();
    services_.clear();
    for (int round = 0; round < 3; ++round) {
        ServerProcess server = Start();
        const auto player = GuestOver(ToPort(server.AwaitPort()));
        if (round > 0) {
            EXPECT_EQ(player->Call(&C::ReadStorage, "Data").value, std::to_string(round - 1));
        }
        EXPECT_THAT(player->Call(&C::WriteStorage, "Data", std::to_string(round)), IsOk());
        server.Stop(SIGKILL);
    }
}

TEST_P(ServerProgram, IsAdministeredWhileItRunsAndStopsCleanly) {
    ServerProcess server = Start();
    const int port = server.AwaitPort();
    EXPECT_THAT(Socket(port, "GET /health HTTP/1.0\r\n\r\n").ReadToEnd(), HasSubstr("200 OK"));
    const auto player = GuestOver(ToPort(port));

    EXPECT_EQ(Admin({"config", "b_guild", "false"}), 0);
    EXPECT_NE(Admin({"config", "b_guild", "perhaps"}), 0);
    EXPECT_EQ(player->Call(&C::RemoteConfig).value["b_guild"], "false");
    EXPECT_EQ(Admin({"block", player->id, "Cheating"}), 0);
    EXPECT_THAT(player->Call(&C::CountMail), FailsWith(kBlocked));
    EXPECT_EQ(Admin({"unblock", player->id}), 0);
    EXPECT_THAT(player->Call(&C::CountMail), IsOk());

    const Socket stalled(port, "POST /v1/time HT");
    const auto asked = steady_clock::now();
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_LT(steady_clock::now() - asked, 10s);
    EXPECT_THAT(ReadFile(folder_ / "log"), Not(HasSubstr(player->token)));
}

class OnSqlite : public BackendTest {
protected:
    std::unique_ptr<Player> StartGame() {
        return GuestOver(
            std::make_unique<services::EmbeddedTransport>(folder_ / "game.sqlite", Pace::NextFrame));
    }
};
INSTANTIATE_TEST_SUITE_P(, OnSqlite, testing::Values(Setup::Embedded), SetupName);

TEST_P(OnSqlite, AnAcknowledgedWriteSurvivesAKillOfTheGame) {
    const auto saveAndDie = [this] {
        const auto player = StartGame();
        if (player->Call(&C::WriteStorage, "Data", "saved").ok()) {
            raise(SIGKILL);
        }
    };
    EXPECT_EXIT(saveAndDie(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(StartGame()->Call(&C::ReadStorage, "Data").value, "saved");
}

TEST_P(OnSqlite, ASaveMadeOnQuittingIsKept) {
    auto player = StartGame();
    for (const char* value : {"one", "two", "last"}) {
        player->client.WriteStorage(player.get(), "Data", value, [](const Status&) {});
    }
    player.reset();
    EXPECT_EQ(StartGame()->Call(&C::ReadStorage, "Data").value, "last");
}

TEST_P(OnSqlite, ADamagedFileIsSetAsideAndTheGuestKeepsTheirId) {
    const std::string id = StartGame()->id;
    const engine::Tracked listener;
    std::string logged;
    engine::Log::Listen(&listener, [&](engine::LogLevel, const std::string& message) { logged += message; });

    std::filesystem::resize_file(folder_ / "game.sqlite", 5000);
    EXPECT_EQ(StartGame()->id, id);
    std::ofstream(folder_ / "game.sqlite") << std::string(5000, 'x');
    EXPECT_EQ(StartGame()->id, id);

    EXPECT_THAT(logged, HasSubstr("game.sqlite.damaged-1"));
    EXPECT_EQ(ReadFile(folder_ / "game.sqlite.damaged-2"), std::string(5000, 'x'));
}

TEST_P(OnSqlite, NoSecretIsStoredInTheClear) {
    Player& player = NewGuest();
    const auto identity = player.Call(&C::RegisterIdentity, "Ann", "correct horse").value;
    player.Call(&C::Link, services::Provider::Apple, identity.token);
    const std::string stored = ReadFile(database_) + ReadFile(database_ + "-wal");
    EXPECT_TRUE(stored.find("$argon2id$") != std::string::npos);
    for (const std::string& secret :
         {player.secret, player.token, identity.token, identity.device_key, std::string("correct horse")}) {
        EXPECT_TRUE(stored.find(secret) == std::string::npos) << secret;
    }
    using enum std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(database_).permissions(), owner_read | owner_write);
}

TEST_P(OnSqlite, ADatabaseOfANewerVersionIsLeftAlone) {
    Database(database_).Transact(Database::Access::Write,
                                 [](Sql& sql) { sql.Execute("INSERT INTO migrations VALUES (999)"); });
    EXPECT_THAT([this] { Service({.database = database_}); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("newer version")));
}

TEST_P(OnSqlite, MalformedHttpGetsAClearError) {
    const HttpServer server(service(), {});
    const std::pair<std::string, const char*> cases[] = {
        {"\x16\x03\x01 not HTTP at all\r\n\r\n", " 400 "},
        {"POST /v1/time HTTP/1.1\r\nContent-Length: -1\r\n\r\n", " 400 "},
        {"POST /v1/time HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n{", " 413 "},
        {"POST /v1/time HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffff\r\n{", " 413 "},
        {"POST /v1/time HTTP/1.1\r\nX: " + std::string(20'000, 'x') + "\r\n\r\n", " 413 "},
        {"GET /v1/time HTTP/1.0\r\n\r\n", " 404 "},
        {"POST /../etc/passwd HTTP/1.0\r\n\r\n", " 404 "},
    };
    for (const auto& [request, status] : cases) {
        EXPECT_THAT(Socket(server.port(), request).ReadToEnd(),
                    testing::AllOf(HasSubstr(status), HasSubstr("ErrorCode")))
            << request.substr(0, 60);
    }
}

TEST_P(OnSqlite, StalledConnectionsHoldUpNobodyAndAreDropped) {
    const HttpServer server(service(), {.workers = 1, .timeout = 2s});
    const Socket silent(server.port(), "");
    const Socket inHeader(server.port(), "POST /v1/time HTTP/1.1\r\nHost");
    const Socket inBody(server.port(), "POST /v1/time HTTP/1.1\r\nContent-Length: 50\r\n\r\n{");
    EXPECT_THAT(Player(ToPort(server.port(), Pace::NextFrame, 1500ms)).Call(&C::ServerTime), IsOk());
    for (const Socket* stalled : {&silent, &inHeader, &inBody}) {
        EXPECT_EQ(stalled->ReadToEnd(), "");
    }
}

TEST(Client, KeepsDrawingAndGivesUpWhenTheServerIsSilentOrGone) {
    const Socket silent;
    const int closedPort = Socket().port();
    for (const int port : {silent.port(), closedPort}) {
        Player player(ToPort(port, Pace::WhenReady, 500ms));
        std::optional<Status> outcome;
        player.client.ServerTime(&player, [&](const Status& status) { outcome = status; });
        int frames = 0;
        for (const auto deadline = steady_clock::now() + 60s; !outcome && steady_clock::now() < deadline;
             ++frames) {
            // The pauses between tries take 20 of these frames; the rest pass while a request is out.
            engine::World::Step(0.1f);
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(outcome);
        EXPECT_THAT(*outcome, FailsWith(services::kNoAnswer));
        if (port == silent.port()) {
            EXPECT_GT(frames, 60);
        }
    }
}

// A certificate for 127.0.0.1 that no authority signed, as an impostor on the way would present.
constexpr const char* kUnsignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUAPc8kzoGPfUowWJzmkvgUOF3cDcwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyODIwMDgwNloYDzIxMjYxMjA0
MjAwODA2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAARBb85LSaOj94BJL8u8Dea5DuhArYBUzHG7RnNVC2dz16p2nfczzWXf
DPbXqFftCzcef2Ai9t6MPSeIwZxhNn58o2QwYjAdBgNVHQ4EFgQUt/gEWHki871g
ff59vB+jpQNAdHswHwYDVR0jBBgwFoAUt/gEWHki871gff59vB+jpQNAdHswDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQDsQxqnnmqblBoWftN34LGBkIADqG4iMeJaN2XNONGDrgIgdQctUbkbLVazgseg
uOVqPAJA7GuiZWKHGvrrtyAvy/A=
-----END CERTIFICATE-----
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgni1ZD+3Ap+v7zrsD
qbGRVXVd4CuJ1gdQICotjX/JbP2hRANCAARBb85LSaOj94BJL8u8Dea5DuhArYBU
zHG7RnNVC2dz16p2nfczzWXfDPbXqFftCzcef2Ai9t6MPSeIwZxhNn58
-----END PRIVATE KEY-----
)";

// Answers one connection over TLS with that certificate, and says how the handshake went.
constexpr const char* kImpostor = R"(
import socket, ssl, sys
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1])
listener = socket.create_server(("127.0.0.1", 0))
listener.settimeout(30)
print(listener.getsockname()[1], flush=True)
connection, _ = listener.accept()
try:
    tls = context.wrap_socket(connection, server_side=True)
    tls.recv(65536)
    tls.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: 31\r\n\r\n{"date":"2025-03-05T03:00:00Z"}')
    print("served", flush=True)
except ssl.SSLError as error:
    print("refused", error.reason, flush=True)
)";

TEST(Client, TrustsNoServerWhoseCertificateItCannotVerify) {
    const auto folder = std::filesystem::temp_directory_path() / ("gladeward tls " + RandomHex(8));
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "impostor.pem") << kUnsignedCertificate;
    std::ofstream(folder / "impostor.py") << kImpostor;
    const std::string command = "exec python3 '" + (folder / "impostor.py").string() + "' '" +
                                (folder / "impostor.pem").string() + "'";
    FILE* impostor = popen(command.c_str(), "r");
    ASSERT_NE(impostor, nullptr);
    const auto line = [impostor] {
        std::array<char, 256> text{};
        return fgets(text.data(), text.size(), impostor) ? std::string(text.data()) : std::string();
    };
    const std::string port = line();
    ASSERT_FALSE(port.empty()) << "python3 could not serve TLS";

    Player player(std::make_unique<HttpTransport>("https://127.0.0.1:" + port.substr(0, port.find('\n')),
                                                  Pace::WhenReady, 2s));
    EXPECT_THAT(player.Call(&C::ServerTime), FailsWith(services::kNoAnswer));
    EXPECT_THAT(line(), HasSubstr("refused"));
    pclose(impostor);
    std::filesystem::remove_all(folder);
}

TEST(Client, TakesNonsenseForNoAnswer) {
    struct Canned : services::Transport, engine::Tracked {
        explicit Canned(Response response) : response(std::move(response)) {}
        void Send(const Request&, Done done) override {
            engine::Timer::NextFrame(this, [this, done] { done(response); });
        }
        Response response;
    };
    for (const Response& response :
         {Response{502, "<html>Bad Gateway</html>"}, Response{200, "<html>Wi-Fi login</html>"},
          Response{500, "{}"}, Response{200, "{}"}, Response{200, R"({"Items":[7]})"}}) {
        EXPECT_THAT(Player(std::make_unique<Canned>(response)).Call(&C::ListMail),
                    FailsWith(services::kNoAnswer))
            << response.body;
    }
}

}  // namespace
}  // namespace backend::test
