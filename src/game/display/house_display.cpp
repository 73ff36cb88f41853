/*
 * Reads a furnishing's name, explanation and sprite from its Chart_Housing row and its stats, with
 * the grade tag coming from the GradeDisplay base.
 */
#include "game/display/house_display.h"

#include "game/catalogue/house_helper.h"
#include "game/display/stat_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/player/house_rules.h"

namespace game {

namespace {

const ChartRow& RowOf(HouseType house) {
    return ChartManager::GetRow(Chart::Chart_Housing, house);
}

}  // namespace

std::string HouseDisplay::GetBGSprite(const std::vector<std::int64_t>& equips) {
    // The furnishing GetEquipBG returns is looked up like any other, through GetIcon.
    return GetLobbyIcon(HouseRules::GetEquipBG(equips));
}

std::string HouseDisplay::GetName(HouseType t, HouseGrade g) {
    return GetGradeTag(g) + " " + Lan::Get(RowOf(t).Text("Name"));
}

std::string HouseDisplay::GetExplain(HouseType t) {
    // Quest furnishings are answered first, so their stats are not read here.
    if (HouseHelper::IsQuest(t)) {
        return Lan::Get("House_Quest");
    }
    const std::vector<StatValues> stats = HouseHelper::GetExtraStats(t);
    // A furnishing without stats gets a set text, so the explanation is not left blank.
    return UiTexts::ConvertDigitToColor(stats.empty() ? Lan::Get("Stat_Explain_None")
                                                      : ExplainStats(stats, "\n\n"));
}

std::string HouseDisplay::GetIcon(HouseType t) {
    return RowOf(t).Text("Resource");
}

}  // namespace game
