/*
 * Keeps the owned pets and rolls their stats. Init and ResetAD both go through SetLv, which brings
 * a pet's abilities up to what its grade and level call for. Adding a pet gives it an id and tells
 * BrandNew, and removing pets also clears what BrandNew and Inventory still hold of them.
 */
#include "game/player/pet_data.h"

#include "game/catalogue/pet_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/player/brand_new.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

#include <numeric>

namespace game {

namespace {

constexpr int kMostAbilities = 4;
constexpr int kStartingStorage = 200;

}  // namespace

void PetData::Pet::Ab::Init(StatType stat) {
    t = stat;
    l.clear();
    Add();
}

void PetData::Pet::Ab::Add() {
    // Stores a position from 0 to Count - 1, not the value itself, so a changed chart also changes
    // existing pets. GetValueTuple adds 1 because the columns start at Value_1.
    l.push_back({Random::Shared().Range(0, ChartManager::GetDataInt(Chart::Chart_Stat, t, "Count"))});
}

float PetData::Pet::Ab::GetValueSum() const {
    const std::vector<float> values = GetValueTuple();
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

std::vector<float> PetData::Pet::Ab::GetValueTuple() const {
    std::vector<float> values;
    for (const Lv& level : l) {
        values.push_back(ChartManager::GetDataFloat(Chart::Chart_Stat, t, Format("Value_{0}", level.r + 1)));
    }
    return values;
}

PetData::Pet& PetData::Pet::Init(UnitType type, PetGrade grade) {
    t = type;
    g = grade;
    SetLv(0);
    const auto& basics = PetHelper::PET_BASIC_CANDIDATES;
    b = MainUiHelper::PickOne(std::vector(basics.begin(), basics.end()));
    return *this;
}

PetData::Pet& PetData::Pet::Init(UnitType type, PetGrade grade, StatType main) {
    Init(type, grade);
    b = main;
    return *this;
}

void PetData::Pet::SetLv(int lv) {
    l = lv;
    // Counts ability levels in total, not abilities. It depends on the grade, so `g` must be set
    // before this call.
    const int due = ChartManager::GetDataInt(Chart::Chart_PetGrade, g, "AdditionalCnt") +
                    PetHelper::PET_LV_ABILITY.at(_l());
    // New abilities come first, each with one level. For a pet with none, a due of 6 gives four
    // abilities here and two more levels in the last loop, which may both land on the same
    // ability.
    while (std::ssize(a) < std::min(due, kMostAbilities)) {
        const StatType stat = MainUiHelper::PickOne(UnusedStats(PetHelper::PET_AB_CANDIDATES, a));
        a.emplace_back().Init(stat);
    }
    int levels = 0;
    for (const Ab& ability : a) {
        levels += ability.lv();
    }
    for (; levels < due; ++levels) {
        a[Random::Shared().Range(0, static_cast<int>(a.size()))].LvUp();
    }
}

void PetData::Pet::ResetAD() {
    a.clear();
    // SetLv only adds, so without the clearing above nothing would be rolled. Passing the capped
    // level also writes it back: a stored 18 becomes 15.
    SetLv(_l());
}

void PetData::Check() {
    if (s == 0) {
        s = kStartingStorage;
    }
    CheckRemoved();
}

PetData::Pet* PetData::GetPet(std::int64_t id) {
    return FindEntry(l_p, &Pet::id, id);
}

const PetData::Pet* PetData::GetPet(std::int64_t id) const {
    return FindEntry(l_p, &Pet::id, id);
}

PetData::Pet& PetData::AddPet(Pet pet) {
    // The first pet gets id 0, which is a real id: empty loadout slots hold -1.
    pet.id = seq++;
    l_p.insert(l_p.begin(), std::move(pet));
    LocalSaving::GetBrandNew().AddPet(l_p.front().id);
    return l_p.front();
}

void PetData::RemovePet(const std::vector<std::int64_t>& l_id) {
    std::erase_if(l_p, [&](const Pet& pet) { return Contains(l_id, pet.id); });
    CheckRemoved();
}

void PetData::CheckRemoved() const {
    const std::vector<std::int64_t> owned = KeysOf(l_p, &Pet::id);
    LocalSaving::GetBrandNew().CheckPetRemoved(owned);
    LocalSaving::GetInventory().CheckPetRemoved(owned);
}

void PetData::Describe(Fields& f) {
    f("l_p", l_p);
    f("s", s);
    f("seq", seq);
}

void PetData::Pet::Describe(Fields& f) {
    f("id", id);
    f("t", t);
    f("g", g);
    f("l", l);
    f("b", b);
    f("a", a);
}

void PetData::Pet::Ab::Describe(Fields& f) {
    f("t", t);
    f("l", l);
}

void PetData::Pet::Ab::Lv::Describe(Fields& f) {
    f("r", r);
}

}  // namespace game
