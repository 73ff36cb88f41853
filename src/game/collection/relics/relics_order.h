#pragma once

#include <vector>

#include "game/player/relics_data.h"

namespace game {

// The relics in the order that the player chose for the lists. The record's own order, newest first, breaks
// the ties.
std::vector<RelicsData::Relics> OrderRelics(std::vector<RelicsData::Relics> relics,
                                            RelicsInventorySort order);

}  // namespace game
