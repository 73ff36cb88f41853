/*
 * Reads what the screens show of a tower from its row in Chart_Tower. The name and explanation
 * cells hold keys that Lan turns into text, while the sprite cells are returned as they stand.
 * Grades need no table: their names and colours are fixed here.
 */
#include "game/display/tower_display.h"

#include "game/catalogue/tower_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"

namespace game {

namespace {

const ChartRow& RowOf(UnitType tower) {
    return ChartManager::GetRow(Chart::Chart_Tower, tower);
}

}  // namespace

std::string TowerDisplay::GetTowerName(UnitType type) {
    return Lan::Get(RowOf(type).Text("Name"));
}

std::string TowerDisplay::GetTowerExplain(UnitType type) {
    const ChartRow& row = RowOf(type);
    // Colouring comes last so that it also catches the digits of the values put into the text. All
    // five columns are read for every tower, whether or not its text has a placeholder for them.
    return UiTexts::ConvertDigitToColor(Lan::Format(row.Text("Explain"), row.Float("Value_1"),
                                                    row.Float("Value_2"), row.Float("Value_3"),
                                                    row.Float("Value_4"), row.Float("Value_5")));
}

std::string TowerDisplay::GetTowerIcon(UnitType type) {
    return RowOf(type).Text("Resource");
}

std::string TowerDisplay::GetTowerRewardIcon(UnitType type) {
    return RowOf(type).Text("Icon");
}

std::string TowerDisplay::GetTowerGradeName(TowerGrade grade) {
    switch (grade) {
    case TowerGrade::Rare:
        return Lan::Get("TowerGrade_Rare");
    case TowerGrade::Legend:
        return Lan::Get("TowerGrade_Legend");
    // A number that is no grade reads as Normal here, unlike in the colour functions.
    default:
        return Lan::Get("TowerGrade_Normal");
    }
}

std::string TowerDisplay::GetGradeColorString(TowerGrade grade) {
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

Color TowerDisplay::GetGradeColor(TowerGrade grade) {
    return Color::Parse(GetGradeColorString(grade)).value_or(Color::White());
}

std::string TowerDisplay::GetTowerAspdString(float aspd) {
    // `aspd` is the time between two attacks: 0.8 gives 1 / 0.8, shown as "1.25". Zero or less
    // shows "0.00" and avoids the division.
    return Format("{0:F2}", aspd > 0 ? 1 / aspd : 0);
}

}  // namespace game
