/*
 * Answers questions about tower types by combining chart rows with the player's inventory and
 * tower records. It keeps no state of its own: each call reads its source again, and lists are
 * returned by value, so callers may filter them freely. The narrower lists of types start from
 * GetAllTowers, and the single facts about a type go through RowOf. Names and explanations are
 * keys in the chart that Lan turns into text.
 */
#include "game/towers/tower_helper.h"

#include "game/battle/stats/buff_manager.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

const ChartRow& RowOf(UnitType tower) {
    return ChartManager::GetRow(Chart::Chart_Tower, tower);
}

}  // namespace

std::vector<UnitType> TowerHelper::First_Towers() {
    // The sequence is deliberate data rather than numeric order: Tower_5 stands third.
    return {UnitType::Tower_1, UnitType::Tower_2, UnitType::Tower_5, UnitType::Tower_3, UnitType::Tower_4};
}

std::vector<UnitType> TowerHelper::GetAllTowers() {
    // GetGradeTowers and GetRandAttackTower filter this list, so a row whose "Available" is not 1
    // cannot come out of them either.
    return RowsWhere<UnitType>(Chart::Chart_Tower, "Available", 1);
}

std::vector<UnitType> TowerHelper::GetGradeTowers(TowerGrade grade) {
    std::vector<UnitType> towers = GetAllTowers();
    std::erase_if(towers, [grade](UnitType type) { return GetTowerGrade(type) != grade; });
    return towers;
}

UnitType TowerHelper::GetRandAttackTower() {
    std::vector<UnitType> towers = GetAllTowers();
    // A type with an "LvUpAtt" of 0 gains no attack from levels and is left out of the draw.
    std::erase_if(towers, [](UnitType type) { return RowOf(type).Float("LvUpAtt") == 0; });
    return MainUiHelper::PickOne(towers);
}

int TowerHelper::GetNeedPiece(int lv, TowerGrade grade) {
    // The level picks the row and the grade picks the column.
    return ChartManager::GetDataInt(Chart::Chart_Lv, lv, Format("Tower_Piece_{0}", grade));
}

std::vector<UnitType> TowerHelper::GetEquipTowers(UnitType heroType) {
    return LocalSaving::GetInventory().GetEquipTowers(heroType);
}

bool TowerHelper::IsTowerEquipped(UnitType heroType, UnitType towerType) {
    return Contains(GetEquipTowers(heroType), towerType);
}

// The result has the length and order of GetEquipTowers, so index i means the same tower in both.
// If the third of five towers is not owned, the third entry is empty and the others keep their
// places.
std::vector<std::optional<TowerData::Tower>> TowerHelper::GetEquipTowerDatum(UnitType heroType) {
    std::vector<std::optional<TowerData::Tower>> deck;
    for (const UnitType type : GetEquipTowers(heroType)) {
        deck.push_back(CopyOf(TowerData::info().GetTower(type)));
    }
    return deck;
}

std::vector<TowerData::Tower> TowerHelper::PickRandTower(int count, UnitType except) {
    // This is a copy, so the erasing below leaves the player's collection alone.
    std::vector<TowerData::Tower> owned = TowerData::info().l_t;
    std::erase_if(owned, [except](const TowerData::Tower& tower) { return tower.t == except; });
    return PickOrLend(owned, count,
                      {{UnitType::Tower_6, 1, 1},
                       {UnitType::Tower_7, 1, 1},
                       {UnitType::Tower_8, 1, 1},
                       {UnitType::Tower_9, 1, 1}});
}

std::string TowerHelper::GetTowerName(UnitType type) {
    return Lan::Get(RowOf(type).Text("Name"));
}

std::string TowerHelper::GetTowerExplain(UnitType type) {
    const ChartRow& row = RowOf(type);
    // The values are inserted before ConvertDigitToColor runs, so it sees them as part of the
    // finished text.
    return MainUiHelper::ConvertDigitToColor(Lan::Format(row.Text("Explain"), row.Float("Value_1"),
                                                         row.Float("Value_2"), row.Float("Value_3"),
                                                         row.Float("Value_4"), row.Float("Value_5")));
}

std::vector<BuffType> TowerHelper::GetTowerBuffs(UnitType type) {
    std::vector<BuffType> buffs = RowsWhere<BuffType>(Chart::Chart_Buff, "Tower", type);
    // Rows marked "IsBasic" are dropped, which shifts the positions that GetTowerAbilityExplain
    // counts by.
    std::erase_if(buffs, [](BuffType buff) {
        return ChartManager::GetDataInt(Chart::Chart_Buff, buff, "IsBasic") != 0;
    });
    return buffs;
}

std::string TowerHelper::GetTowerAbilityExplain(UnitType type, int idx) {
    // idx counts within the filtered list: if the chart has a basic buff and then two others, 0 is
    // the first of those two. An index past the end throws std::out_of_range.
    return BuffHelper::GetBuffExplain({GetTowerBuffs(type).at(idx)});
}

std::string TowerHelper::GetTowerIcon(UnitType type) {
    return RowOf(type).Text("Resource");
}

std::string TowerHelper::GetTowerRewardIcon(UnitType type) {
    return RowOf(type).Text("Icon");
}

TowerGrade TowerHelper::GetTowerGrade(UnitType type) {
    // The cast does not check the number, so the functions that switch on a grade must cope with
    // values outside the enum.
    return TowerGrade{RowOf(type).Int("Grade")};
}

std::string TowerHelper::GetTowerGradeName(TowerGrade grade) {
    switch (grade) {
    case TowerGrade::Rare:
        return Lan::Get("TowerGrade_Rare");
    case TowerGrade::Legend:
        return Lan::Get("TowerGrade_Legend");
    // Normal shares this branch with any unknown grade, whereas GetGradeColorString tells the two
    // apart.
    default:
        return Lan::Get("TowerGrade_Normal");
    }
}

std::string TowerHelper::GetGradeColorString(TowerGrade grade) {
    switch (grade) {
    case TowerGrade::Normal:
        return "#c1b6af";
    case TowerGrade::Rare:
        return "#428ace";
    case TowerGrade::Legend:
        return "#de7941";
    }
    return {};
}

Color TowerHelper::GetGradeColor(TowerGrade grade) {
    // White stands in when the string cannot be parsed as a colour.
    return Color::Parse(GetGradeColorString(grade)).value_or(Color::White());
}

int TowerHelper::GetTowerAtk(UnitType type) {
    return RowOf(type).Int("Atk");
}

float TowerHelper::GetTowerAspd(UnitType type) {
    return RowOf(type).Float("AttackSpeed");
}

std::string TowerHelper::GetTowerAspdString(float aspd) {
    // Turns seconds per attack into attacks per second: 0.4 gives "2.50". Zero or less gives
    // "0.00" instead of a division by zero.
    return Format("{0:F2}", aspd > 0 ? 1 / aspd : 0);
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
