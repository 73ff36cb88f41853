/*
 * Builds hero texts and sprite names, mostly from the hero's Chart_Hero row. The chart holds text
 * keys, which go through Lan, while grades are handed to TowerDisplay under the same number. The
 * class keeps no state, so its calls need no order.
 */
#include "game/display/hero_display.h"

#include "game/catalogue/hero_helper.h"
#include "game/display/stat_display.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"

namespace game {

namespace {

const ChartRow& RowOf(UnitType hero) {
    return ChartManager::GetRow(Chart::Chart_Hero, hero);
}

// Heroes and towers share their grades' names and colours.
TowerGrade AsTowerGrade(HeroGrade grade) {
    // The number carries over unchanged, so hero and tower grades must stay numbered alike.
    return TowerGrade{ToInt(grade)};
}

}  // namespace

std::string HeroDisplay::GetHeroName(UnitType heroType) {
    return Lan::Get(RowOf(heroType).Text("Name"));
}

std::string HeroDisplay::GetHeroExplain(UnitType heroType) {
    const ChartRow& row = RowOf(heroType);
    // The values fill the text first and the colouring runs last, so it sees their digits too.
    return UiTexts::ConvertDigitToColor(
        Lan::Format(row.Text("Explain"), row.Text("Value_1"), row.Text("Value_2"), row.Text("Value_3"),
                    row.Text("Value_4"), row.Text("Value_5"), row.Text("Value_6"), row.Text("Value_7")));
}

std::string HeroDisplay::GetHeroAbilityExplain(UnitType heroType, int idx) {
    return ExplainStats(HeroHelper::GetHeroAbility(heroType, idx), "\n");
}

std::string HeroDisplay::GetHeroGradeName(HeroGrade grade) {
    return TowerDisplay::GetTowerGradeName(AsTowerGrade(grade));
}

std::string HeroDisplay::GetHeroGradeColorString(HeroGrade grade) {
    return TowerDisplay::GetGradeColorString(AsTowerGrade(grade));
}

Color HeroDisplay::GetHeroGradeColor(HeroGrade grade) {
    return TowerDisplay::GetGradeColor(AsTowerGrade(grade));
}

std::string HeroDisplay::GetHeroRewardIcon(UnitType unitType) {
    return RowOf(unitType).Text("Icon");
}

std::string HeroDisplay::GetHeroSelectIcon(UnitType heroType) {
    return Format("Profile_Hero_{0}", heroType);
}

std::string HeroDisplay::GetHeroLobby(UnitType heroType, int skinID) {
    // Skin 0 needs no chart lookup, being named after the hero. Another skin takes its Image from
    // Chart_Skin and leaves heroType unused.
    return skinID == 0 ? Format("Hero_{0}", heroType)
                       : ChartManager::GetData(Chart::Chart_Skin, skinID, "Image");
}

std::string HeroDisplay::GetHeroIcon(UnitType heroType) {
    return EnumName(heroType);
}

std::string HeroDisplay::GetHeroIcon(UnitType heroType, int skinID) {
    // Builds on the lobby name, so a change to that pattern renames these sprites too.
    return "Item_" + GetHeroLobby(heroType, skinID);
}

}  // namespace game
