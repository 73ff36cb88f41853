/*
 * Composes relic and rune names, ability lines and sprite names from Chart_Relics and Chart_Rune.
 * The sprite texts in those charts serve as format patterns, filled here with a piece letter, a
 * grade or a set number.
 */
#include "game/display/relics_display.h"

#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/text_format.h"

namespace game {

namespace {

using Relics = RelicsData::Relics;

std::string ExplainAbility(const Relics::Ab& ability, RelicsGrade grade) {
    const std::string key = Format("Stat_Explain_{0}", ability.t);
    const float value = ability.GetValueSum(grade);
    // Every other stat's text takes the value alone; this one also names a tower.
    if (ability.t != StatType::Tower_Distinct_AttPerUp) {
        return Lan::Format(key, value);
    }
    const std::string tower = TowerDisplay::GetTowerName(UnitType{ability.i});
    // The second value is a sprite tag named by the number i, followed by the tower's name.
    return Lan::Format(key, value, Format("<<sprite name=\"{0}\">{1}>", ability.i, tower));
}

}  // namespace

std::string RelicsDisplay::GetNameOrigin(RelicsType t) {
    return Lan::Get(ChartManager::GetData(Chart::Chart_Relics, t, "Name"));
}

std::string RelicsDisplay::GetNameOrigin(RuneType r) {
    return Lan::Get(ChartManager::GetData(Chart::Chart_Rune, r, "Name"));
}

std::string RelicsDisplay::GetPieceName(int p) {
    // Piece 1 reads B, while 0 and anything out of range read A. The string has four letters, so
    // PIECES must not grow past 4 without more of them.
    return {p > 0 && p < Relics::PIECES ? "ABCD"[p] : 'A'};
}

std::string RelicsDisplay::GetName(const Relics& relic) {
    const std::string level = relic.l > 0 ? Format("[+{0}]", relic.l) : "";
    const std::string piece =
        Lan::Format("Str_RelicsName", GetPieceName(relic.p), "[" + GetNameOrigin(relic.r) + "]");
    // Level 3 puts [+3] straight before the grade tag; level 0 adds nothing, not even a space.
    return Format("{0}{1} {2} {3}", level, GetGradeTag(relic.g), GetNameOrigin(relic.t), piece);
}

std::vector<std::pair<std::string, std::string>> RelicsDisplay::GetRelicsAbilityInfos(const Relics& relic) {
    std::vector<std::pair<std::string, std::string>> infos;
    for (const Relics::Ab& ability : relic.l_ab) {
        // Levels are stored from 0 and shown from 1.
        infos.emplace_back(std::to_string(ability.l + 1),
                           UiTexts::ConvertDigitToColor2(ExplainAbility(ability, relic.g)));
    }
    return infos;
}

std::string RelicsDisplay::GetRelicsSprite(RelicsType t, int p) {
    return Format(ChartManager::GetData(Chart::Chart_Relics, t, "Resource"), GetPieceName(p));
}

std::string RelicsDisplay::GetRuneSprite(RuneType r, RelicsGrade g) {
    // Rune sprites count grades from 1, so grade 0 fills in 1.
    return Format(ChartManager::GetData(Chart::Chart_Rune, r, "Resource"), ToInt(g) + 1);
}

std::string RelicsDisplay::GetRelicsSetSprite(RelicsType t, bool super) {
    return Format(ChartManager::GetData(Chart::Chart_Relics, t, "Resource_Set"), super ? 2 : 1);
}

}  // namespace game
