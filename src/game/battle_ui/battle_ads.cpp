/*
 * Calls onRewarded before returning when ads are off and otherwise passes it on with its owner;
 * the ad is counted without waiting for a result.
 */
#include "game/battle_ui/battle_ads.h"

#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/foundation/services/brevanto.h"

namespace game {

void BattleAds::ShowRewarded(const Tracked* owner, AdType adId, std::function<void(bool)> onRewarded) {
    if (GameManager::_outGameData()._noAds) {
        onRewarded(true);
    } else {
        Brevanto::instance().ShowRewarded(adId, owner, std::move(onRewarded));
    }
    GameManager::CountAd(adId);
}

}  // namespace game
