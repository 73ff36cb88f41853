/*
 * Reads the housing chart and narrows it step by step to the houses that a draw may give.
 * Availability comes first, then source and account level, then grade and sort; the random pick
 * works on what remains. Each query reads the chart again and returns a list of its own, so
 * callers may change the result.
 */
#include "game/catalogue/house_helper.h"

#include "game/catalogue/chart_rows.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

namespace {

// Columns beyond this number are not read, so a further "ExtraStat" column in the chart needs a
// higher count here.
constexpr int kExtraStatColumns = 2;

const ChartRow& RowOf(HouseType house) {
    return ChartManager::GetRow(Chart::Chart_Housing, house);
}

}  // namespace

// The size is fixed in the header. An array left with fewer entries would still compile, its tail
// filled with the stat of value 0.
const std::array<StatType, 8> HouseHelper::BASIC_CANDIDATES{
    StatType::Hero_HpPerUp, StatType::Hero_AttPerUp,  StatType::Hero_CriDmgUp,  StatType::HeroAttUp,
    StatType::Hero_HpUp,    StatType::Tower_AttPerUp, StatType::Tower_CriDmgUp, StatType::TowerAttUp};

// The eight basic candidates in another order, plus Tower_CriUp, Hero_AspdUp and Hero_CriUp.
const std::array<StatType, 11> HouseHelper::AB_CANDIDATES{
    StatType::Hero_HpPerUp,   StatType::Hero_AttPerUp, StatType::Tower_AttPerUp, StatType::Tower_CriUp,
    StatType::Tower_CriDmgUp, StatType::Hero_AspdUp,   StatType::Hero_CriUp,     StatType::Hero_CriDmgUp,
    StatType::HeroAttUp,      StatType::Hero_HpUp,     StatType::TowerAttUp};

std::vector<HouseType> HouseHelper::GetAll() {
    return RowsWhere<HouseType>(Chart::Chart_Housing, "Available", 1);
}

std::vector<HouseType> HouseHelper::GetAll(ItemAcquisition itemAcquisition, int accountLv) {
    std::vector<HouseType> houses = GetAll();
    std::erase_if(houses, [&](HouseType t) {
        // An account exactly at the needed level qualifies.
        return GetNeedLv(t) > accountLv || !IsAcquiredBy(RowOf(t), itemAcquisition);
    });
    return houses;
}

std::vector<ItemAcquisition> HouseHelper::GetAcquisitions(HouseType t) {
    return ReadAcquisitions(RowOf(t));
}

int HouseHelper::GetNeedLv(HouseType t) {
    return RowOf(t).Int("NeedLv");
}

HouseGrade HouseHelper::GetMinimumGrade(HouseType t) {
    return HouseGrade{RowOf(t).Int("Grade")};
}

HouseSort HouseHelper::GetSort(HouseType t) {
    return HouseSort{RowOf(t).Int("Type")};
}

std::vector<HouseType> HouseHelper::GetCandidates(ItemAcquisition itemAcquisition, HouseGrade grade,
                                                  HouseSort sort, int accountLv) {
    std::vector<HouseType> houses = GetAll(itemAcquisition, accountLv);
    // The chart's grade is a minimum, so a higher requested grade keeps the houses of lower
    // minimums too: grade 3 admits minimums 0 to 3.
    std::erase_if(houses, [&](HouseType t) { return GetMinimumGrade(t) > grade || GetSort(t) != sort; });
    return houses;
}

HouseType HouseHelper::GetRandHouse(HouseGrade grade, ItemAcquisition itemAcquisition, int accountLv) {
    std::vector<HouseType> houses = GetCandidates(itemAcquisition, grade, HouseSort::Consumable, accountLv);
    const std::vector<HouseType> structures =
        GetCandidates(itemAcquisition, grade, HouseSort::Structure, accountLv);
    // Both sorts are joined before a single pick, so no share is set aside for either: with 6
    // consumables and 2 structures, the pick runs over 8 houses.
    houses.insert(houses.end(), structures.begin(), structures.end());
    return MainUiHelper::PickOne(houses, MainUiHelper::CurrentRandom());
}

std::vector<float> HouseHelper::GetBoxPer(int lv) {
    return ReadBoxWeights(ShopID::Box_House, lv);
}

std::vector<StatValues> HouseHelper::GetExtraStats(HouseType type) {
    return ReadExtraStats(RowOf(type), kExtraStatColumns);
}

std::optional<int> HouseHelper::GetQuest(HouseType t) {
    // A cell that holds no number gives an empty optional, which keeps an ordinary house apart
    // from quest 0.
    return ParseInt(RowOf(t).Text("Quest"));
}

HouseType HouseHelper::GetHouseTypeByQuest(int quest) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Housing)) {
        // An empty optional never equals a number, so a search for quest 0 passes over ordinary
        // houses. The first match in chart order wins, and "Available" is not checked.
        if (GetQuest(HouseType{row.id()}) == quest) {
            return HouseType{row.id()};
        }
    }
    return HouseType::None;
}

}  // namespace game
