#pragma once

#include "backend/service.h"
#include "engine/platform/device.h"
#include "engine/scene/world.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "services/services.h"
#include "support/game_test.h"

namespace game {

// The game over its embedded backend, signed in as a new guest.
class ServerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(driver().SignIn());
    }

    static ServerManager& server() { return ServerManager::instance(); }
    static services::FaultyTransport& faults() { return services::Services::Get().transport; }
    static backend::Service Operator() {
        return backend::Service({.database = Profile::folder() / "backend.sqlite"});
    }

    // Runs `call` with a callback, and returns the first value that the callback gets, exactly once.
    template <class Result, class Call>
    Result Await(Call call) {
        const auto result = std::make_shared<std::optional<Result>>();
        call([result](const Result& value, auto&&...) {
            EXPECT_FALSE(*result) << "answered twice";
            *result = value;
        });
        WaitUntil([&] { return result->has_value(); });
        return **result;
    }

    // Leaves nothing but the files, as quitting does. Another profile is another device.
    void Quit(const std::filesystem::path& nextProfile = Profile::folder());

    Tracked owner;
};

}  // namespace game
