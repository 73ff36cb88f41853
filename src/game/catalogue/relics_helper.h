#pragma once

#include <vector>
#include "game/catalogue/grade_rules.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/stat_type.h"

namespace game {

// The catalogue of relics and runes: where they drop and their set bonuses.
class RelicsHelper : public GradeRules<RelicsGrade, Chart::Chart_RelicsGrade> {
public:
    using InventorySort = RelicsInventorySort;

    // The bonus of a type or a rune.
    // The pieces of a set, one of each.
    static constexpr int PIECES = 4;

    struct SetValue {
        StatType stat{};
        std::vector<float> two;   // with two or three worn
        std::vector<float> four;  // with all four

        const std::vector<float>& For(int worn) const { return worn == PIECES ? four : two; }
    };

    static std::vector<RelicsType> GetAllRelics();
    static std::vector<RuneType> GetAllRune();
    static std::vector<ItemAcquisition> GetAcquisitions(RelicsType t);
    static std::vector<RelicsType> GetAll(ItemAcquisition itemAcquisition);
    static RelicsGrade GetMapRandGrade(int mapID, int stage);
    static SetValue GetSetValue(RelicsType t);
    static SetValue GetSetValue(RuneType r);
    static StatType GetStatType(RelicsType t) { return GetSetValue(t).stat; }
    static StatType GetStatType(RuneType r) { return GetSetValue(r).stat; }
};

}  // namespace game
