/*
 * Answers questions about heroes straight from the hero, level and skin charts, keeping no state
 * of its own. The list of available heroes is the base that the grade filter narrows, while
 * lookups by hero go to the row whether or not the hero is available. Ability cells pack several
 * stats into one text, which is taken apart here.
 */
#include "game/catalogue/hero_helper.h"

#include <numeric>
#include "game/catalogue/chart_rows.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"

namespace game {

namespace {

const ChartRow& RowOf(UnitType hero) {
    return ChartManager::GetRow(Chart::Chart_Hero, hero);
}

}  // namespace

std::vector<UnitType> HeroHelper::GetAllHeroes() {
    std::vector<UnitType> heroes;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Hero)) {
        if (row.Text("IsAvailable") == "1") {
            heroes.push_back(UnitType{row.id()});
        }
    }
    return heroes;
}

std::vector<UnitType> HeroHelper::GetGradeHeroes(HeroGrade grade) {
    std::vector<UnitType> heroes = GetAllHeroes();
    // Starts from the available heroes, so a hero that is switched off is not returned for its
    // grade either.
    std::erase_if(heroes, [grade](UnitType hero) { return GetGrade(hero) != grade; });
    return heroes;
}

HeroGrade HeroHelper::GetGrade(UnitType heroType) {
    return HeroGrade{RowOf(heroType).Int("Grade")};
}

float HeroHelper::GetHeroGachaPercentage(HeroGrade heroGrade) {
    const int total = std::accumulate(HERO_GRADE_GACHA_PER.begin(), HERO_GRADE_GACHA_PER.end(), 0);
    // The grade's number is an index into the weights: 16 of a total of 100 gives 0.16 for grade
    // 1. A grade outside the table makes at() throw.
    return static_cast<float>(HERO_GRADE_GACHA_PER.at(ToInt(heroGrade))) / static_cast<float>(total);
}

int HeroHelper::GetNeedPiece(int lv) {
    return ChartManager::GetDataInt(Chart::Chart_Lv, lv, "Hero_Piece");
}

std::vector<StatValues> HeroHelper::GetHeroAbility(UnitType t, int idx) {
    const ChartRow& row = RowOf(t);
    const std::string column = Format("Ability_{0}", idx + 1);
    std::vector<StatValues> stats;
    if (row.Text(column).empty()) {
        return stats;
    }
    // A cell reads "stat/value/value|stat/value": "7/10/20|9/5" gives stat 7 with 10 and 20, and
    // stat 9 with 5.
    for (const std::string_view group : Split(row.Text(column), '|')) {
        const std::vector<float> numbers = MainUiHelper::ConvertLStringToLFloat(Split(group, '/'));
        const StatType stat{static_cast<int>(numbers.front())};
        // Callers may look a stat up by its first match, so a second entry for the same stat is
        // rejected instead of being added.
        if (FindEntry(stats, &StatValues::first, stat)) {
            row.Reject(column, "names a stat twice");
        }
        stats.emplace_back(stat, std::vector(numbers.begin() + 1, numbers.end()));
    }
    return stats;
}

std::vector<int> HeroHelper::GetAllSkins() {
    std::vector<int> skins;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Skin)) {
        skins.push_back(row.id());
    }
    return skins;
}

std::vector<int> HeroHelper::GetHeroSkins(UnitType heroType) {
    return RowsWhere(Chart::Chart_Skin, "HeroID", heroType);
}

}  // namespace game
