#pragma once

#include <optional>
#include <vector>
#include "game/catalogue/player_types.h"
#include "game/catalogue/unit_type.h"
#include "game/player/pet_data.h"

namespace game {

// The player's pets as the heroes wear them, and which of them can be merged.
class PetRules {
public:
    // The pets in the hero's filled slots; a pet that is gone leaves a gap.
    static std::vector<std::optional<PetData::Pet>> GetEquipPets(UnitType heroType);
    // The unlocked pets of that grade, in sets of NEED_MIX of one type.
    static std::vector<std::vector<PetData::Pet>> GetPetMixAbleList(const std::vector<PetData::Pet>& allPets,
                                                                    PetGrade grade);
    static bool IsAbleToMix(PetGrade g);
};

}  // namespace game
