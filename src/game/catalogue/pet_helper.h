#pragma once

#include <array>
#include <vector>
#include "game/catalogue/grade_rules.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/unit_type.h"

namespace game {

// The catalogue of pets: where each comes from, what it gives and costs.
class PetHelper : public GradeRules<PetGrade, Chart::Chart_PetGrade> {
public:
    // Every 35th pet box adds an Epic pet.
    static constexpr int PET_CEIL = 35;
    static constexpr PetGrade PET_CEIL_GRADE = PetGrade::Epic;
    // Pets of one type and grade that a merge consumes.
    static constexpr int NEED_MIX = 4;
    static const std::array<StatType, 5> PET_BASIC_CANDIDATES;
    static const std::array<StatType, 12> PET_AB_CANDIDATES;
    // Ability levels that a pet's level adds to those of its grade.
    static constexpr std::array<int, 16> PET_LV_ABILITY{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4};
    // The hero level that opens each pet slot, by HeroGrade.
    static constexpr std::array<std::array<int, 3>, 3> PET_LV_REQUIRED{{{1, 5, 10}, {1, 1, 4}, {1, 1, 1}}};

    static std::vector<UnitType> GetAllPets();
    static std::vector<UnitType> GetAllPets(ItemAcquisition itemAcquisition);
    static std::vector<ItemAcquisition> GetPetAcquisitions(UnitType t);
    static PetGrade GetMinimumPetGrade(UnitType t);
    static std::vector<UnitType> GetCandidates(ItemAcquisition itemAcquisition, PetGrade petGrade);
    // Throws when no pet qualifies.
    static UnitType GetRandPet(PetGrade grade, ItemAcquisition itemAcquisition);
    // UnitType::None on a map that drops no pets.
    static UnitType GetMapRandDrop(int mapID, PetGrade grade);
    static PetGrade GetMapRandGrade(int mapID, int stage);
    // The pet box's weights by grade.
    static std::vector<float> GetBoxPer(int lv);
    static std::vector<StatValues> GetExtraStats(UnitType petType);
};

}  // namespace game
