/*
 * Reads relics and runes from their charts and turns them into drops, set bonuses, names and
 * sprite paths. Worn relics come first from GetEquips as copies; the same list then goes to
 * GetRelicsSet and GetRuneSet, whose kinds lead to GetSetValue for the bonus. Drops go the other
 * way, from a map's way of acquisition to a type, a grade and a fresh relic. Nothing here keeps
 * state between calls: what is worn and owned is read from the saved inventory and RelicsData each
 * time.
 */
#include "game/player/relics_helper.h"

#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/display/tower_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

using Relics = RelicsData::Relics;

// Kinds worn fewer times than this give no bonus and are left out of the counts.
constexpr int kSmallestSet = 2;

// Counts worn relics by whichever field the member pointer names, so types and runes share one
// loop. Two of type X, one of type Y and a gap count as X 2 and Y 1; Y is then erased and X with 2
// is returned.
template <class Kind>
std::vector<std::pair<Kind, int>> CountSets(const RelicsHelper::Equips& equips, Kind Relics::*kind) {
    using Set = std::pair<Kind, int>;
    std::vector<Set> sets;
    for (const std::optional<Relics>& relic : equips) {
        // A gap must be skipped before the field is read, as dereferencing an empty optional is
        // undefined.
        if (relic) {
            ++FindOrAddEntry(sets, &Set::first, *relic.*kind).second;
        }
    }
    std::erase_if(sets, [](const Set& set) { return set.second < kSmallestSet; });
    return sets;
}

// Both charts share these three columns, so one reader serves types and runes alike.
RelicsHelper::SetValue ReadSetValue(const ChartRow& row) {
    return {StatType{row.Int("Stat")}, row.FloatList("Value_1"), row.FloatList("Value_2")};
}

// The text comes from a key built from the stat, filled with the ability's total value at the
// relic's grade.
std::string ExplainAbility(const Relics::Ab& ability, RelicsGrade grade) {
    const std::string key = Format("Stat_Explain_{0}", ability.t);
    const float value = ability.GetValueSum(grade);
    // This stat alone is about a single tower, so its text takes a second argument.
    if (ability.t != StatType::Tower_Distinct_AttPerUp) {
        return Lan::Format(key, value);
    }
    const std::string tower = TowerDisplay::GetTowerName(UnitType{ability.i});
    // The sprite is named by the tower's number and the translated name follows it within the same
    // tag.
    return Lan::Format(key, value, Format("<<sprite name=\"{0}\">{1}>", ability.i, tower));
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

// Starts from the available types, so a type that is switched off in the chart is not returned
// even if its row lists this way of acquisition.
std::vector<RelicsType> RelicsHelper::GetAll(ItemAcquisition itemAcquisition) {
    std::vector<RelicsType> types = GetAllRelics();
    std::erase_if(types, [&](RelicsType t) {
        return !IsAcquiredBy(ChartManager::GetRow(Chart::Chart_Relics, t), itemAcquisition);
    });
    return types;
}

RelicsGrade RelicsHelper::GetMapRandGrade(int mapID, int stage) {
    return RelicsGrade{ItemHelper::DrawMapGrade(mapID, stage, "RelicsGrade")};
}

std::optional<Relics> RelicsHelper::GetDrop(int mapID, int stage) {
    const std::vector<RelicsType> types = GetAll(MapHelper::GetItemAcquisition(mapID));
    // Tested before the pick, which needs at least one type to choose from.
    if (types.empty()) {
        return std::nullopt;
    }
    const RelicsType type = MainUiHelper::PickOne(types);
    // Init is given no rune or piece, so it draws both. It returns a reference to the temporary
    // relic, which is copied into the result before the temporary ends.
    return Relics().Init(type, GetMapRandGrade(mapID, stage));
}

RelicsHelper::Equips RelicsHelper::GetEquips() {
    Equips equips;
    // One entry is pushed for each id of the preset, in its order, so a position in the result is
    // the same position in the loadout.
    for (const std::int64_t id : LocalSaving::GetInventory().GetPreset().l_relics) {
        equips.push_back(CopyOf(RelicsData::info().GetRelics(id)));
    }
    return equips;
}

std::vector<std::pair<RelicsType, int>> RelicsHelper::GetRelicsSet(const Equips& equips) {
    return CountSets(equips, &Relics::t);
}

std::vector<std::pair<RuneType, int>> RelicsHelper::GetRuneSet(const Equips& equips) {
    return CountSets(equips, &Relics::r);
}

RelicsHelper::SetValue RelicsHelper::GetSetValue(RelicsType t) {
    return ReadSetValue(ChartManager::GetRow(Chart::Chart_Relics, t));
}

RelicsHelper::SetValue RelicsHelper::GetSetValue(RuneType r) {
    return ReadSetValue(ChartManager::GetRow(Chart::Chart_Rune, r));
}

std::string RelicsHelper::GetNameOrigin(RelicsType t) {
    return Lan::Get(ChartManager::GetData(Chart::Chart_Relics, t, "Name"));
}

std::string RelicsHelper::GetNameOrigin(RuneType r) {
    return Lan::Get(ChartManager::GetData(Chart::Chart_Rune, r, "Name"));
}

std::string RelicsHelper::GetPieceName(int p) {
    // Piece 0 is A and piece 2 is C; a number below 0 or from PIECES up also gives A instead of
    // reading outside the letters. The braces build a string of that one character.
    return {p > 0 && p < Relics::PIECES ? "ABCD"[p] : 'A'};
}

std::string RelicsHelper::GetName(const Relics& relic) {
    // A level-0 relic shows no level; at level 3 the name starts with [+3], directly followed by
    // the grade tag.
    const std::string level = relic.l > 0 ? Format("[+{0}]", relic.l) : "";
    const std::string piece =
        Lan::Format("Str_RelicsName", GetPieceName(relic.p), "[" + GetNameOrigin(relic.r) + "]");
    return Format("{0}{1} {2} {3}", level, GetGradeTag(relic.g), GetNameOrigin(relic.t), piece);
}

std::vector<std::pair<std::string, std::string>> RelicsHelper::GetRelicsAbilityInfos(const Relics& relic) {
    std::vector<std::pair<std::string, std::string>> infos;
    for (const Relics::Ab& ability : relic.l_ab) {
        // Ability levels are stored from 0 and shown from 1, so a fresh ability reads as level 1.
        infos.emplace_back(std::to_string(ability.l + 1),
                           MainUiHelper::ConvertDigitToColor2(ExplainAbility(ability, relic.g)));
    }
    return infos;
}

std::string RelicsHelper::GetRelicsSprite(RelicsType t, int p) {
    return Format(ChartManager::GetData(Chart::Chart_Relics, t, "Resource"), GetPieceName(p));
}

std::string RelicsHelper::GetRuneSprite(RuneType r, RelicsGrade g) {
    // Grades count from 0 and sprite numbers from 1: grade 0 uses sprite 1.
    return Format(ChartManager::GetData(Chart::Chart_Rune, r, "Resource"), ToInt(g) + 1);
}

std::string RelicsHelper::GetRelicsSetSprite(RelicsType t, bool super) {
    return Format(ChartManager::GetData(Chart::Chart_Relics, t, "Resource_Set"), super ? 2 : 1);
}

}  // namespace game
