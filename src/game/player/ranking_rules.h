#pragma once

#include <functional>
#include <string>
#include "game/catalogue/player_types.h"
#include "game/foundation/prelude.h"

namespace game {

// The player's placings on the leaderboards, one board per kind of ranked play and league, each rotating by
// season.
class RankingRules {
public:
    // A placing, counted from 1, and the season it belongs to. It is dropped if its owner is gone by then.
    using RankCallBack = std::function<void(int rank, int rotation)>;

    // Answers -1 twice when the player is not on the board or it cannot be read.
    static void GetMyRank(const Tracked* owner, RankType rankType, RankTier rankTier, RankCallBack callback);
    // Answers only when last season left a placing whose reward is still to be claimed.
    static void CheckRankTier(const Tracked* owner, RankType rankType, const std::string& recordId,
                              RankCallBack callback);
};

}  // namespace game
