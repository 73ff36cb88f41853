/*
 * Reads tower facts straight from the charts and keeps no state of its own. The list queries start
 * from the rows marked available and strike out what does not fit, so a tower that is not
 * available never reaches a grade list or the random pick. The getters for a single tower go
 * through one row lookup and do not test availability.
 */
#include "game/catalogue/tower_helper.h"

#include "game/catalogue/buff_type.h"
#include "game/catalogue/chart_rows.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"

namespace game {

namespace {

const ChartRow& RowOf(UnitType tower) {
    return ChartManager::GetRow(Chart::Chart_Tower, tower);
}

}  // namespace

std::vector<UnitType> TowerHelper::First_Towers() {
    // The order is kept as written and is not numeric: Tower_5 comes third, before Tower_3 and
    // Tower_4.
    return {UnitType::Tower_1, UnitType::Tower_2, UnitType::Tower_5, UnitType::Tower_3, UnitType::Tower_4};
}

std::vector<UnitType> TowerHelper::GetAllTowers() {
    return RowsWhere<UnitType>(Chart::Chart_Tower, "Available", 1);
}

std::vector<UnitType> TowerHelper::GetGradeTowers(TowerGrade grade) {
    std::vector<UnitType> towers = GetAllTowers();
    // Erasing keeps the remaining towers in their order; a grade that no available tower has gives
    // an empty list.
    std::erase_if(towers, [grade](UnitType type) { return GetTowerGrade(type) != grade; });
    return towers;
}

UnitType TowerHelper::GetRandAttackTower() {
    std::vector<UnitType> towers = GetAllTowers();
    // A tower whose LvUpAtt is 0 gains no attack from levels, so it is struck out before the draw.
    std::erase_if(towers, [](UnitType type) { return RowOf(type).Float("LvUpAtt") == 0; });
    return MainUiHelper::PickOne(towers);
}

int TowerHelper::GetNeedPiece(int lv, TowerGrade grade) {
    // The level picks the row and the grade the column. The grade's printed form completes the
    // column name, so the two must agree with the chart.
    return ChartManager::GetDataInt(Chart::Chart_Lv, lv, Format("Tower_Piece_{0}", grade));
}

std::vector<BuffType> TowerHelper::GetTowerBuffs(UnitType type) {
    std::vector<BuffType> buffs = RowsWhere<BuffType>(Chart::Chart_Buff, "Tower", type);
    // Basic buffs belong to the tower's rows too, but are not among the upgrades on offer, so any
    // non-zero IsBasic drops the row.
    std::erase_if(buffs, [](BuffType buff) {
        return ChartManager::GetDataInt(Chart::Chart_Buff, buff, "IsBasic") != 0;
    });
    return buffs;
}

TowerGrade TowerHelper::GetTowerGrade(UnitType type) {
    return TowerGrade{RowOf(type).Int("Grade")};
}

int TowerHelper::GetTowerAtk(UnitType type) {
    return RowOf(type).Int("Atk");
}

float TowerHelper::GetTowerAspd(UnitType type) {
    return RowOf(type).Float("AttackSpeed");
}

float TowerHelper::GetTowerRange(UnitType type) {
    return RowOf(type).Float("Range");
}

int TowerHelper::GetTileCnt(UnitType type) {
    return RowOf(type).Int("TileCnt");
}

int TowerHelper::GetAutoChessGrade(UnitType type) {
    return RowOf(type).Int("ChessGrade");
}

}  // namespace game
