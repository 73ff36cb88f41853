/*
 * Narrows Chart_Pet step by step: the available pets, then those from one source, then those
 * allowed at a grade. Random picks are made from that last list. The grade is drawn first, from a
 * map's or a box's weights, and then passed in to choose the pet.
 */
#include "game/catalogue/pet_helper.h"

#include "game/catalogue/chart_rows.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

namespace {

constexpr int kExtraStatColumns = 3;

const ChartRow& RowOf(UnitType pet) {
    return ChartManager::GetRow(Chart::Chart_Pet, pet);
}

}  // namespace

const std::array<StatType, 5> PetHelper::PET_BASIC_CANDIDATES{StatType::Hero_HpPerUp, StatType::Hero_AttPerUp,
                                                              StatType::Hero_AspdUp, StatType::Tower_AttPerUp,
                                                              StatType::Tower_AspdUp};

// The size is part of the type. With fewer entries than 12 the rest would silently become StatType
// 0, so change the size here and in the header together with the list.
const std::array<StatType, 12> PetHelper::PET_AB_CANDIDATES{
    StatType::Hero_HpPerUp, StatType::Hero_AttPerUp,  StatType::Tower_AttPerUp,
    StatType::Tower_CriUp,  StatType::Tower_CriDmgUp, StatType::Hero_AspdUp,
    StatType::Hero_CriUp,   StatType::Hero_CriDmgUp,  StatType::HeroAttUp,
    StatType::Hero_HpUp,    StatType::TowerAttUp,     StatType::Tower_Att_Multiply};

std::vector<UnitType> PetHelper::GetAllPets() {
    return RowsWhere<UnitType>(Chart::Chart_Pet, "Available", 1);
}

std::vector<UnitType> PetHelper::GetAllPets(ItemAcquisition itemAcquisition) {
    std::vector<UnitType> pets = GetAllPets();
    std::erase_if(pets, [&](UnitType t) { return !IsAcquiredBy(RowOf(t), itemAcquisition); });
    return pets;
}

std::vector<ItemAcquisition> PetHelper::GetPetAcquisitions(UnitType t) {
    return ReadAcquisitions(RowOf(t));
}

PetGrade PetHelper::GetMinimumPetGrade(UnitType t) {
    return PetGrade{RowOf(t).Int("Grade")};
}

std::vector<UnitType> PetHelper::GetCandidates(ItemAcquisition itemAcquisition, PetGrade petGrade) {
    std::vector<UnitType> pets = GetAllPets(itemAcquisition);
    // The chart's grade is a minimum, so a pet also qualifies at higher grades. For Unique (2),
    // pets of grades 0 to 2 stay and an Elite one (3) is removed.
    std::erase_if(pets, [&](UnitType t) { return GetMinimumPetGrade(t) > petGrade; });
    return pets;
}

UnitType PetHelper::GetRandPet(PetGrade grade, ItemAcquisition itemAcquisition) {
    // This pick names CurrentRandom as its generator, while GetMapRandDrop leaves the choice to
    // PickOne's default.
    return MainUiHelper::PickOne(GetCandidates(itemAcquisition, grade), MainUiHelper::CurrentRandom());
}

UnitType PetHelper::GetMapRandDrop(int mapID, PetGrade grade) {
    const std::optional<ItemAcquisition> source =
        ItemHelper::ParseAcquisition(ChartManager::GetData(Chart::Chart_MapManager, mapID, "PetDrop"));
    // None stands only for a missing source. A source without candidates at this grade still
    // reaches PickOne with an empty list.
    return source ? MainUiHelper::PickOne(GetCandidates(*source, grade)) : UnitType::None;
}

PetGrade PetHelper::GetMapRandGrade(int mapID, int stage) {
    // The drawn number is used directly as the grade, so 5 means Epic.
    return PetGrade{ItemHelper::DrawMapGrade(mapID, stage, "PetGrade")};
}

std::vector<float> PetHelper::GetBoxPer(int lv) {
    return ReadBoxWeights(ShopID::Box_Pet, lv);
}

std::vector<StatValues> PetHelper::GetExtraStats(UnitType petType) {
    return ReadExtraStats(RowOf(petType), kExtraStatColumns);
}

}  // namespace game
