/*
 * Draws new relics for a map and reports which relics are worn and what sets they form. GetEquips
 * copies the worn relics out of the current preset, and the two set counters work on such a list
 * without touching the player's data.
 */
#include "game/player/relics_rules.h"

#include "game/catalogue/map_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

using Relics = RelicsData::Relics;

// A lone relic of a kind forms no set.
constexpr int kSmallestSet = 2;

// The member pointer picks the field to count by. Three of one rune and one of another leave a
// single entry with count 3.
template <class Kind>
std::vector<std::pair<Kind, int>> CountSets(const RelicsRules::Equips& equips, Kind Relics::*kind) {
    using Set = std::pair<Kind, int>;
    std::vector<Set> sets;
    for (const std::optional<Relics>& relic : equips) {
        if (relic) {
            ++FindOrAddEntry(sets, &Set::first, *relic.*kind).second;
        }
    }
    std::erase_if(sets, [](const Set& set) { return set.second < kSmallestSet; });
    return sets;
}

}  // namespace

std::optional<Relics> RelicsRules::GetDrop(int mapID, int stage) {
    const std::vector<RelicsType> types = RelicsHelper::GetAll(MapHelper::GetItemAcquisition(mapID));
    // With no type to pick from there is no drop, and no grade is drawn.
    if (types.empty()) {
        return std::nullopt;
    }
    const RelicsType type = MainUiHelper::PickOne(types);
    return Relics().Init(type, RelicsHelper::GetMapRandGrade(mapID, stage));
}

RelicsRules::Equips RelicsRules::GetEquips() {
    Equips equips;
    for (const std::int64_t id : LocalSaving::GetInventory().GetPreset().l_relics) {
        // Pushed for each id, found or not, so that positions keep matching the preset's slots.
        equips.push_back(CopyOf(RelicsData::info().GetRelics(id)));
    }
    return equips;
}

std::vector<std::pair<RelicsType, int>> RelicsRules::GetRelicsSet(const Equips& equips) {
    return CountSets(equips, &Relics::t);
}

std::vector<std::pair<RuneType, int>> RelicsRules::GetRuneSet(const Equips& equips) {
    return CountSets(equips, &Relics::r);
}

}  // namespace game
