/*
 * Gives tests the common steps around the Gear page: rewards are built, granted through the API,
 * and the page is then opened by a tap on its button in the lobby. Give waits for the answer, so
 * the inventory can be read right after it. The tests call it before OpenGear, so that the page
 * opens with the new things already held.
 */
#pragma once

#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/inventory.h"
#include "game/player/item_data.h"
#include "game/player/local_saving.h"
#include "game/player/tower_data.h"

namespace game {

// A signed-in player in the lobby, with a way to be given things and to open the Gear page.
class Gear : public BackInTheLobby {
protected:
    void Give(const std::vector<Reward>& rewards) {
        // A failed ASSERT_TRUE leaves this helper only; the calling test runs on.
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::GetOnlyRewards(rewards, {&owner, done});
                    }).success);
    }
    static Reward AnItem(int type, ItemGrade grade = ItemGrade::Normal, int level = 1) {
        return Reward::GetReward(RewardType::Item, 1, static_cast<ItemType>(type), grade, level);
    }
    static Reward Pieces(RewardType kind, int type, int count) {
        return Reward::GetReward(kind, count, type);
    }
    void EnterLobby() { Play(fmt::format("scene {}; wait 2", SceneManager::kLobby)); }
    void OpenGear() {
        EnterLobby();
        Play("tap btnInventory; wait 1");
    }
    template <class Popup>
    static Popup* Shown(PopUpState state) {
        // A popup not on show gives null, so assert on the result before reading from it.
        return PopUpManager::IsPopupShowing(state) ? PopUpManager::GetPopup(state)->node()->Get<Popup>()
                                                   : nullptr;
    }
    static Inventory& inventory() { return LocalSaving::GetInventory(); }
    static const ItemData::Item& Owned(int type) {
        return *ItemData::info().GetItem(static_cast<ItemType>(type));
    }
};

}  // namespace game
