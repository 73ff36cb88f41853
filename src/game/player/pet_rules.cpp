/*
 * Joins the pet record with the slots in Inventory and the locks in BrandNew to tell which pets
 * are worn and which can be merged.
 */
#include "game/player/pet_rules.h"

#include "game/catalogue/pet_helper.h"
#include "game/player/brand_new.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

std::vector<std::optional<PetData::Pet>> PetRules::GetEquipPets(UnitType heroType) {
    return EntriesInSlots(PetData::info().l_p, LocalSaving::GetInventory().GetEquipPets(heroType));
}

std::vector<std::vector<PetData::Pet>> PetRules::GetPetMixAbleList(const std::vector<PetData::Pet>& allPets,
                                                                   PetGrade grade) {
    // Locked pets are left out, so IsAbleToMix can be false even when enough pets of the grade are
    // owned.
    return MergeSets(allPets, grade, LocalSaving::GetBrandNew().l_lockPet, PetHelper::NEED_MIX);
}

bool PetRules::IsAbleToMix(PetGrade g) {
    return !GetPetMixAbleList(PetData::info().l_p, g).empty();
}

}  // namespace game
