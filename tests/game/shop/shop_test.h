#pragma once

#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/server/server_manager.h"
#include "game/player/server/storage_results.h"

namespace game {

// A player who has played enough battles to have the shop, in the lobby.
class ShopTest : public BackInTheLobby {
protected:
    void SetUp() override {
        BackInTheLobby::SetUp();
        Change([] { QuestData::info().p = 30; });
    }

    // Changes the stored record as a transaction would.
    void Change(std::function<void()> change) {
        ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                        ServerManager::instance().StorageChange(std::move(change), &owner, done);
                    }).success);
    }

    // The shop page on one of its tabs.
    void OpenShop(std::string_view tab = "tabBox") {
        Play(fmt::format("scene {}; wait 1; tap btnShop; wait 1; tap {}; wait 0.5", SceneManager::kLobby,
                         tab));
    }
};

}  // namespace game
