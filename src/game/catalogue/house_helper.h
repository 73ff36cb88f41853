#pragma once

#include <array>
#include <optional>
#include <vector>
#include "game/catalogue/grade_rules.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/stat_type.h"

namespace game {

// The catalogue of camp furnishings: where each comes from, what it gives and costs, and the camp's slots.
class HouseHelper : public GradeRules<HouseGrade, Chart::Chart_HousingGrade> {
public:
    // Every 20th pet box adds an Elite house.
    static constexpr int HOUSE_CEIL = 20;
    static constexpr HouseGrade HOUSE_CEIL_GRADE = HouseGrade::Elite;
    // Houses of one type and grade that a merge consumes.
    static constexpr int NEED_MIX = 3;
    // Storage that a new player has.
    static constexpr int MAX_STRUCTURE = 100;
    static constexpr int MAX_CONSUMABLE = 200;
    static constexpr int MAX_BG = 50;
    // The account level that opens each camp slot. The background's is always open.
    static constexpr std::array<int, 6> NEED_LV{5, 30, 1, 15, 60, 100};
    static const std::array<StatType, 8> BASIC_CANDIDATES;
    static const std::array<StatType, 11> AB_CANDIDATES;

    static std::vector<HouseType> GetAll();
    static std::vector<HouseType> GetAll(ItemAcquisition itemAcquisition, int accountLv);
    static std::vector<ItemAcquisition> GetAcquisitions(HouseType t);
    static int GetNeedLv(HouseType t);
    static HouseGrade GetMinimumGrade(HouseType t);
    static HouseSort GetSort(HouseType t);
    static std::vector<HouseType> GetCandidates(ItemAcquisition itemAcquisition, HouseGrade grade,
                                                HouseSort sort, int accountLv);
    // Never a background. Throws when no house qualifies.
    static HouseType GetRandHouse(HouseGrade grade, ItemAcquisition itemAcquisition, int accountLv);
    // The pet box's house weights by grade.
    static std::vector<float> GetBoxPer(int lv);
    static std::vector<StatValues> GetExtraStats(HouseType type);

    // Whose kills the house counts; none for an ordinary house. 0 is a quest too: the hero's melee kills.
    static std::optional<int> GetQuest(HouseType t);
    static bool IsQuest(HouseType t) { return GetQuest(t).has_value(); }
    static HouseType GetHouseTypeByQuest(int quest);
};

}  // namespace game
