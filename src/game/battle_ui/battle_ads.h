#pragma once

#include <functional>

#include "game/foundation/prelude.h"

namespace game {

enum class AdType;

// The rewarded videos that the battle's interface offers: the speed, a new draw of buffs, the doubled result.
class BattleAds {
public:
    // Plays the video, or rewards at once a player who has bought the end of ads; the battle counts the ad
    // either way. `onRewarded` ends with `owner`.
    static void ShowRewarded(const Tracked* owner, AdType adId, std::function<void(bool)> onRewarded);
};

}  // namespace game
