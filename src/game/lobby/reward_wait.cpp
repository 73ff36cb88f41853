#include "game/lobby/reward_wait.h"

#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/shop_helper.h"

namespace game {

ApiListener WaitForRewards(const Tracked* owner, std::function<void()> granted) {
    PopUpManager::Network(true);
    return {owner, [granted = std::move(granted)](const ApiCallBack& result) {
                PopUpManager::Network(false);
                if (!result.success) {
                    ShopHelper::NetworkError();
                    return;
                }
                if (granted) {
                    granted();
                }
                ShopHelper::ShowRewardPopup(result.listRewards);
            }};
}

}  // namespace game
