#pragma once

#include "game/foundation/prelude.h"
#include "game/player/relics_data.h"

#include <optional>

namespace game {

// What a summoner tells a new drop.
struct MapObjParams {
    Vec2 position;  // where it fell, before the drops were spread out
    std::optional<RelicsData::Relics> relics;
};

}  // namespace game
