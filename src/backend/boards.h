#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/protocol.h"

namespace backend {

// The leaderboards of one kind of ranked play, one to a tier. They all start afresh at the same moments.
struct BoardFamily {
    enum class Rotation { Never, Daily, Weekly };
    enum class Entrants { Players, Guilds };

    // The number of the season that runs at `now`, from 1. Seasons turn at midnight in UTC+9, weekly ones
    // between Sunday and Monday.
    std::int64_t RotationAt(Time now) const;

    int number;
    int firstTier;
    int lastTier;
    Rotation rotation;
    Entrants entrants = Entrants::Players;
    bool sharedByTiers = false;
};

// The code of the leaderboard on which a tier of a family competes, if there is one.
std::optional<std::string> LeaderboardCode(int family, int tier);

std::optional<BoardFamily> FindBoardFamily(std::string_view code);

}  // namespace backend
