/*
 * Answers questions about a map from two places. Lookups by map id read one row of
 * Chart_MapManager, while lookups by type or leaderboard scan the chart from the top. What a mode
 * is like, whichever map plays it, comes from the kModes table through TraitsOf. Nothing is kept
 * between calls.
 */
#include "game/catalogue/map_helper.h"

#include "game/catalogue/item_helper.h"
#include "game/catalogue/player_types.h"
#include "game/foundation/chart.h"

namespace game {
namespace {

const ChartRow& Row(int mapID) {
    return ChartManager::GetRow(Chart::Chart_MapManager, mapID);
}

// What a mode is, apart from its chart rows. A mode that is not listed is won by its last wave and played on
// a field larger than the screen.
struct ModeTraits {
    MapType type;
    bool survival;       // It cannot be won, and its record is the time survived.
    bool fitsTheScreen;  // Its field fits the screen, so the camera stays put.
};

// The columns are type, survival and fitsTheScreen. A type belongs here once, since TraitsOf stops
// at its first match.
constexpr ModeTraits kModes[] = {
    {MapType::None, false, true},      {MapType::Tuto, false, true},
    {MapType::Stage_1, false, true},   {MapType::Rank_BossDeal, false, true},
    {MapType::Heretic_1, false, true}, {MapType::Goblin_4, false, true},
    {MapType::AutoChess, true, true},  {MapType::DailyDungeon, true, true},
    {MapType::Rank_4Way, true, false}, {MapType::TopToBottom, true, false},
    {MapType::Medusa, true, false},    {MapType::Ice, true, false},
    {MapType::Multi_1, true, false},   {MapType::Guild_1, true, false},
    {MapType::Guild_2, true, false},
};

ModeTraits TraitsOf(MapType type) {
    for (const ModeTraits& mode : kModes) {
        if (mode.type == type) {
            return mode;
        }
    }
    // Exp_1, for example, has no entry, so it can be won and the camera follows the hero.
    return {type, false, false};
}

}  // namespace

MapType MapHelper::GetMapType(int mapID) {
    return static_cast<MapType>(Row(mapID).Int("Type"));
}

int MapHelper::GetStage(int mapID) {
    return Row(mapID).Int("Stage");
}

bool MapHelper::IsInfiniteStageMode(int mapID) {
    // A Stage of -1 marks a map that has no stage number of its own.
    return GetStage(mapID) == -1;
}

std::vector<int> MapHelper::GetMapIds(MapType type) {
    std::vector<int> ids;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_MapManager)) {
        if (row.Int("Type") == ToInt(type)) {
            ids.push_back(row.id());
        }
    }
    return ids;
}

int MapHelper::GetMapID(MapType type, int stage) {
    const std::vector<int> ids = GetMapIds(type);
    // A lone map is returned before its Stage is compared. An endless map holds -1 there, so a
    // search for stage 7 would miss it.
    if (ids.size() == 1) {
        return ids.front();
    }
    // GetStage is the projection: each id is turned into its Stage cell and compared with the
    // wanted stage, and the first match wins.
    const auto found = std::ranges::find(ids, stage, &GetStage);
    return found == ids.end() ? 0 : *found;
}

int MapHelper::GetNext(int mapID) {
    return Row(mapID).Int("Next");
}

int MapHelper::GetLimit(int mapID) {
    return Row(mapID).Int("Limit");
}

int MapHelper::GetMapID(RankType rankType) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_MapManager)) {
        if (row.Int("Rank") == ToInt(rankType)) {
            return row.id();
        }
    }
    return -1;
}

TimerType MapHelper::GetTimerType(MapType type) {
    switch (type) {
    case MapType::Exp_1:
        return TimerType::Dungeon_Exp_1;
    case MapType::Gold_2:
        return TimerType::Dungeon_Gold_2;
    case MapType::Guild_1:
        return TimerType::Dungeon_Guild_1;
    case MapType::Guild_2:
        return TimerType::Dungeon_Guild_2;
    case MapType::DailyDungeon:
        return TimerType::Dungeon_Daily;
    // Every type without a case counts its entries on Dungeon_Gold_1, so a dungeon with its own
    // counter needs a case above.
    default:
        return TimerType::Dungeon_Gold_1;
    }
}

ItemAcquisition MapHelper::GetItemAcquisition(int mapID) {
    // A cell that ParseAcquisition gives no value for becomes None, so callers need not handle an
    // empty optional.
    return ItemHelper::ParseAcquisition(Row(mapID).Text("ItemDrop")).value_or(ItemAcquisition::None);
}

int MapHelper::GetNeedWaveForReward(int mapID, int idx) {
    return ChartManager::GetDataInt(Chart::Chart_MapManager, mapID, "Wave", idx);
}

bool MapHelper::IsSurvival(MapType type) {
    return TraitsOf(type).survival;
}

bool MapHelper::FitsTheScreen(MapType type) {
    return TraitsOf(type).fitsTheScreen;
}

}  // namespace game
