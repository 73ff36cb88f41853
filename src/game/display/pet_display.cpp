#include "game/display/pet_display.h"

#include "game/catalogue/pet_helper.h"
#include "game/display/stat_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

namespace {

const ChartRow& RowOf(UnitType pet) {
    return ChartManager::GetRow(Chart::Chart_Pet, pet);
}

}  // namespace

std::string PetDisplay::GetName(UnitType t, PetGrade g) {
    return GetGradeTag(g) + " " + Lan::Get(RowOf(t).Text("Name"));
}

std::string PetDisplay::GetExplain(UnitType t) {
    return MainUiHelper::ConvertDigitToColor(ExplainStats(PetHelper::GetExtraStats(t), "\n\n"));
}

std::string PetDisplay::GetIcon(UnitType t) {
    return RowOf(t).Text("Resource");
}

}  // namespace game
