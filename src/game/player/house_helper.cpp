/*
 * Looks up house facts in Chart_Housing by type and narrows the types down for random grants. The
 * filters build on each other: available rows first, then account level and acquisition, then
 * grade and sort, and GetRandHouse draws from what is left. The camp and merge methods work on the
 * player's own houses, combining HouseData with the slots and locks kept in LocalSaving.
 */
#include "game/player/house_helper.h"

#include "game/catalogue/shop_types.h"
#include "game/catalogue/stat_type.h"
#include "game/display/stat_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/brand_new.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

constexpr int kExtraStatColumns = 2;

const ChartRow& RowOf(HouseType house) {
    return ChartManager::GetRow(Chart::Chart_Housing, house);
}

}  // namespace

// House::Init draws a new house's basic stat from this list.
const std::array<StatType, 8> HouseHelper::BASIC_CANDIDATES{
    StatType::Hero_HpPerUp, StatType::Hero_AttPerUp,  StatType::Hero_CriDmgUp,  StatType::HeroAttUp,
    StatType::Hero_HpUp,    StatType::Tower_AttPerUp, StatType::Tower_CriDmgUp, StatType::TowerAttUp};

// Contains all the basic stats plus Tower_CriUp, Hero_AspdUp and Hero_CriUp. SetGrade compares
// picks only with the other abilities, so an ability may have the same stat as the house's basic
// one.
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
        // The level limit is inclusive: a "NeedLv" of 10 is met at account level 10.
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

// The grade is an upper limit on the type's minimum grade, so types that start at a lower grade
// stay in.
std::vector<HouseType> HouseHelper::GetCandidates(ItemAcquisition itemAcquisition, HouseGrade grade,
                                                  HouseSort sort, int accountLv) {
    std::vector<HouseType> houses = GetAll(itemAcquisition, accountLv);
    std::erase_if(houses, [&](HouseType t) { return GetMinimumGrade(t) > grade || GetSort(t) != sort; });
    return houses;
}

// Both sorts go into one pool for a single draw, so the number of types in each sort affects how
// often it comes up. Backgrounds are never drawn here.
HouseType HouseHelper::GetRandHouse(HouseGrade grade, ItemAcquisition itemAcquisition, int accountLv) {
    std::vector<HouseType> houses = GetCandidates(itemAcquisition, grade, HouseSort::Consumable, accountLv);
    const std::vector<HouseType> structures =
        GetCandidates(itemAcquisition, grade, HouseSort::Structure, accountLv);
    houses.insert(houses.end(), structures.begin(), structures.end());
    return MainUiHelper::PickOne(houses, MainUiHelper::CurrentRandom());
}

std::vector<float> HouseHelper::GetBoxPer(int lv) {
    return ReadBoxWeights(ShopID::Box_House, lv);
}

std::vector<StatValues> HouseHelper::GetExtraStats(HouseType type) {
    return ReadExtraStats(RowOf(type), kExtraStatColumns);
}

// Empty when the "Quest" text is not a number. An empty optional never equals an int, so houses
// without a quest drop out of comparisons with no extra check.
std::optional<int> HouseHelper::GetQuest(HouseType t) {
    return ParseInt(RowOf(t).Text("Quest"));
}

// The first matching row wins, and rows that are not "Available" are searched too. None tells
// CheckKillReward to skip the quest.
HouseType HouseHelper::GetHouseTypeByQuest(int quest) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Housing)) {
        if (GetQuest(HouseType{row.id()}) == quest) {
            return HouseType{row.id()};
        }
    }
    return HouseType::None;
}

// The result holds copies, so changing one does not change the house in HouseData.
std::vector<std::optional<HouseData::House>> HouseHelper::GetEquips(UnitType t) {
    return EntriesInSlots(HouseData::info().l_h, LocalSaving::GetInventory().GetEquipHouse(t));
}

// The list must reach as far as BG_SLOT, because at() throws on a shorter one. An id that belongs
// to no house gives the default _301.
HouseType HouseHelper::GetEquipBG(const std::vector<std::int64_t>& equips) {
    const HouseData::House* background = HouseData::info().GetHouse(equips.at(Inventory::BG_SLOT));
    return background ? background->t : HouseType::_301;
}

std::string HouseHelper::GetBGSprite(const std::vector<std::int64_t>& equips) {
    return GetLobbyIcon(GetEquipBG(equips));
}

// Locks are read from BrandNew at each call, so locking a house takes it out of the next result.
std::vector<std::vector<HouseData::House>> HouseHelper::GetMixAbleList(
    const std::vector<HouseData::House>& allDatum, HouseGrade grade) {
    return MergeSets(allDatum, grade, LocalSaving::GetBrandNew().l_lockHouse, NEED_MIX);
}

bool HouseHelper::IsAbleToMix(HouseGrade g) {
    return !GetMixAbleList(HouseData::info().l_h, g).empty();
}

std::string HouseHelper::GetName(HouseType t, HouseGrade g) {
    return GetGradeTag(g) + " " + Lan::Get(RowOf(t).Text("Name"));
}

// The quest test comes first, so a quest house shows the quest text even if its row has extra
// stats. Digits are coloured last, once the whole text is put together.
std::string HouseHelper::GetExplain(HouseType t) {
    if (IsQuest(t)) {
        return Lan::Get("House_Quest");
    }
    const std::vector<StatValues> stats = GetExtraStats(t);
    return MainUiHelper::ConvertDigitToColor(stats.empty() ? Lan::Get("Stat_Explain_None")
                                                           : ExplainStats(stats, "\n\n"));
}

std::string HouseHelper::GetIcon(HouseType t) {
    return RowOf(t).Text("Resource");
}

}  // namespace game
