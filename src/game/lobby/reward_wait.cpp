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
                // A line that came to nothing, such as the gold of a sweep whose best run mined none, is not
                // a reward to show.
                std::vector<Reward> shown = result.listRewards;
                std::erase_if(shown, [](const Reward& reward) { return reward.count == 0; });
                ShopHelper::ShowRewardPopup(shown);
            }};
}

}  // namespace game
