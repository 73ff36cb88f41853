#pragma once

#include <functional>
#include <optional>

#include "game/player/rank_data.h"

namespace game {

// Who plays the other half of a co-op battle, as a leaderboard names them beside the player. The co-op game
// names the source while its battle runs, and takes it back when the battle goes; without one there is no
// partner.
class CoopPartner {
public:
    using Source = std::function<std::optional<RankData::Multi>()>;

    static void SetSource(Source source);
    static std::optional<RankData::Multi> Get();
};

}  // namespace game
