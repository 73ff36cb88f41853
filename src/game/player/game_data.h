#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/date_time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Base of the parts of the player's record.
//
// Records are plain values: a copy shares nothing with its source. Every load replaces the record in memory,
// so a reference from `info()` or a pointer from a lookup such as `GetHero` is for immediate use only, and
// adding to a list ends the pointers into it. To keep an entry, copy it or keep its id.
//
// Field names are the keys of the stored JSON, hence their brevity. Dates are texts in server time.
class GameData {
public:
    GameData() = default;
    GameData(const GameData&) = default;
    GameData& operator=(const GameData&) = default;
    virtual ~GameData() = default;

    // Runs after every load: gives the record whatever it lacks.
    virtual void Check() {}
};

}  // namespace game
