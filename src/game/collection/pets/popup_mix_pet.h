/*
 * Fits the generic MixPopup, shared with the houses, to pets. PetMixing names the pet types and
 * events and forwards each question to PetData, PetRules, PetDisplay or the API; the two classes
 * add nothing to their templates.
 */
#pragma once

#include "game/collection/houses/mix_popup.h"
#include "game/display/pet_display.h"
#include "game/lobby_pages/inventory_pets/inventory_sub_pet.h"
#include "game/player/pet_rules.h"

namespace game {

class UiMixPetElement : public UiMixElement<UiPetCardElement> {};

// Its member names match those of HouseMixing, as one template uses both; a name changed here has
// to change there and in MixPopup.
struct PetMixing {
    using Record = PetData::Pet;
    using Grade = PetGrade;
    using Card = UiPetCardElement;
    using Slot = UiMixPetElement;
    static constexpr UEventType kCellTapped = UEventType::OnClick_PetElement;
    static constexpr UEventType kFilter = UEventType::ShowPet;
    static constexpr RewardType kReward = RewardType::Pet;

    static const Record* Get(std::int64_t id) { return PetData::info().GetPet(id); }
    static Record FromReward(const Reward& reward) { return reward.pet(); }
    static int Level(const Record& pet) { return pet._l(); }
    static Reward Product(UnitType t, PetGrade g) { return Reward::GetReward(kReward, 1, t, g); }
    static bool IsAbleToMix(PetGrade g) { return PetRules::IsAbleToMix(g); }
    static std::string GradeName(PetGrade g) { return PetDisplay::GetGradeName(g); }
    static Color GradeColor(PetGrade g) { return PetDisplay::GetGradeColor(g); }
    // Takes the chosen pets' ids, while MergeAll leaves the choice of pets to the API and gives
    // only a grade.
    static void Merge(const API::Ids& ids, API::Listener done) { API::MergePet(ids, done); }
    static void MergeAll(PetGrade g, API::Listener done) { API::MergePetAll(g, done); }
};

// Merges pets of the pet tab's list.
class Popup_Mix_Pet : public MixPopup<PetMixing> {};

}  // namespace game
