/*
 * Builds a pet's name, explanation and icon from its Chart_Pet row, its extra stats and the grade
 * tag inherited from GradeDisplay.
 */
#include "game/display/pet_display.h"

#include "game/catalogue/pet_helper.h"
#include "game/display/stat_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"

namespace game {

namespace {

const ChartRow& RowOf(UnitType pet) {
    return ChartManager::GetRow(Chart::Chart_Pet, pet);
}

}  // namespace

std::string PetDisplay::GetName(UnitType t, PetGrade g) {
    // The tag is coloured before the name is joined on, so the name stays outside the grade's
    // colour.
    return GetGradeTag(g) + " " + Lan::Get(RowOf(t).Text("Name"));
}

std::string PetDisplay::GetExplain(UnitType t) {
    return UiTexts::ConvertDigitToColor(ExplainStats(PetHelper::GetExtraStats(t), "\n\n"));
}

std::string PetDisplay::GetIcon(UnitType t) {
    return RowOf(t).Text("Resource");
}

}  // namespace game
