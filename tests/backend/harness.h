#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/http/http_server.h"
#include "backend/service.h"
#include "services/backend/backend_client.h"
#include "services/backend/faulty_transport.h"

namespace backend::test {

using services::BackendClient;
using services::Status;

// Runs frames until the condition holds. Throws after two minutes of game time.
void StepUntil(const std::function<bool()>& condition);
void StepFor(float seconds);
void SkipTime(std::chrono::seconds span);

// One copy of the game, whose calls can be awaited.
class Player : public engine::Tracked {
public:
    explicit Player(std::unique_ptr<services::Transport> inner) : transport(std::move(inner)) {}

    // Makes the call with these arguments and returns its reply.
    template <class... Parameters, class... Arguments>
    auto Call(void (BackendClient::*call)(BackendClient::Owner, Parameters...), Arguments&&... arguments) {
        using Done = std::tuple_element_t<sizeof...(Parameters) - 1, std::tuple<Parameters...>>;
        std::optional<decltype(ReplyOf(Done()))> reply;
        (client.*call)(this, std::forward<Arguments>(arguments)..., [&](const auto& answer) {
            EXPECT_FALSE(reply) << "answered twice";
            reply = answer;
        });
        EXPECT_FALSE(reply) << "answered within the call";
        StepUntil([&] { return reply.has_value(); });
        return *reply;
    }

    services::Reply<services::SignInValues> SignIn();
    // A request exactly as given.
    Response Send(const Request& request);

    services::FaultyTransport transport;
    BackendClient client{transport};
    std::string secret;
    std::string id;
    std::string token;

private:
    template <class Reply>
    static Reply ReplyOf(std::function<void(const Reply&)>);
};

enum class Setup { Embedded, SqliteServer, PostgresServer };

// A service on an empty database, with its clock at noon (UTC+9) on Wednesday 5 March 2025.
class BackendTest : public testing::TestWithParam<Setup> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Not signed in yet. Players alternate between two servers that share the database.
    Player& NewDevice();
    Player& NewGuest();
    // The service without a transport, as the operator has it.
    Service& service(std::size_t which = 0) { return *services_[which % services_.size()]; }

    // Set before SetUp, for a test of its own limits.
    chat::Limits chatLimits_;
    std::filesystem::path folder_;
    std::string database_;
    std::vector<std::unique_ptr<Service>> services_;
    std::vector<std::unique_ptr<HttpServer>> servers_;
    std::vector<std::unique_ptr<Player>> players_;
};

std::string SetupName(const testing::TestParamInfo<Setup>& info);

MATCHER(IsOk, "succeeds") {
    *result_listener << "whose error code is " << arg.errorCode;
    return arg.ok();
}

MATCHER_P(FailsWith, error, "fails with " + std::string(error.code)) {
    *result_listener << "whose error code is \"" << arg.errorCode << '"';
    return arg.Is(error);
}

MATCHER_P(IsRefusal, error, "is a refusal with " + std::string(error.code)) {
    *result_listener << "which is " << arg.status << ' ' << arg.body;
    return arg.status == error.status &&
           arg.body.find('"' + std::string(error.code) + '"') != std::string::npos;
}

}  // namespace backend::test
