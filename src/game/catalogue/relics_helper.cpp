/*
 * Reads relics from Chart_Relics and runes from Chart_Rune, and draws relic grades from a map's
 * weights. Both charts name their bonus columns alike, so one reader serves both.
 */
#include "game/catalogue/relics_helper.h"

#include "game/catalogue/chart_rows.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"

namespace game {

namespace {

RelicsHelper::SetValue ReadSetValue(const ChartRow& row) {
    // The values fill SetValue by position: Value_1 becomes `two` and Value_2 becomes `four`. With
    // 3 worn, For gives Value_1; with 4, Value_2.
    return {StatType{row.Int("Stat")}, row.FloatList("Value_1"), row.FloatList("Value_2")};
}

}  // namespace

std::vector<RelicsType> RelicsHelper::GetAllRelics() {
    return RowsWhere<RelicsType>(Chart::Chart_Relics, "Available", 1);
}

std::vector<RuneType> RelicsHelper::GetAllRune() {
    return RowsWhere<RuneType>(Chart::Chart_Rune, "Available", 1);
}

std::vector<ItemAcquisition> RelicsHelper::GetAcquisitions(RelicsType t) {
    return ReadAcquisitions(ChartManager::GetRow(Chart::Chart_Relics, t));
}

std::vector<RelicsType> RelicsHelper::GetAll(ItemAcquisition itemAcquisition) {
    std::vector<RelicsType> types = GetAllRelics();
    // Removal keeps the order of the remaining types, and unavailable relics are already gone.
    std::erase_if(types, [&](RelicsType t) {
        return !IsAcquiredBy(ChartManager::GetRow(Chart::Chart_Relics, t), itemAcquisition);
    });
    return types;
}

RelicsGrade RelicsHelper::GetMapRandGrade(int mapID, int stage) {
    // The drawn number is the grade itself, so 0 is Normal.
    return RelicsGrade{ItemHelper::DrawMapGrade(mapID, stage, "RelicsGrade")};
}

RelicsHelper::SetValue RelicsHelper::GetSetValue(RelicsType t) {
    return ReadSetValue(ChartManager::GetRow(Chart::Chart_Relics, t));
}

RelicsHelper::SetValue RelicsHelper::GetSetValue(RuneType r) {
    return ReadSetValue(ChartManager::GetRow(Chart::Chart_Rune, r));
}

}  // namespace game
