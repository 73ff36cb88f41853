#pragma once

#include "game/player/pet_data.h"

namespace game {

// Whether the storage is three quarters full, the point from which the tab offers more room.
inline bool IsPetStorageNearlyFull() {
    constexpr float kNearlyFull = 0.75f;
    const PetData& pets = PetData::info();
    return pets.s <= 0 || static_cast<float>(pets.l_p.size()) / static_cast<float>(pets.s) >= kNearlyFull;
}

}  // namespace game
