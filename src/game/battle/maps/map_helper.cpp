/*
 * Answers questions about maps and modes from three sources: the map chart, a small table of mode
 * traits and the player's saved progress. Lookups by map id read that map's chart row, while
 * lookups by type first collect the ids of that type in chart order. That order matters, since the
 * furthest stage is worked out against the last id collected. Nothing is cached here, so each call
 * goes back to the chart or the progress.
 */
#include "game/battle/maps/map_helper.h"

#include "game/foundation/chart.h"
#include "game/foundation/item_helper.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"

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

// A linear search that ends in a default, so a type missing from the table still gets an answer:
// neither survival nor fitting the screen.
ModeTraits TraitsOf(MapType type) {
    for (const ModeTraits& mode : kModes) {
        if (mode.type == type) {
            return mode;
        }
    }
    return {type, false, false};
}

}  // namespace

MapType MapHelper::GetMapType(int mapID) {
    return static_cast<MapType>(Row(mapID).Int("Type"));
}

int MapHelper::GetStage(int mapID) {
    return Row(mapID).Int("Stage");
}

// A stage of -1 in the chart marks a mode without numbered stages.
bool MapHelper::IsInfiniteStageMode(int mapID) {
    return GetStage(mapID) == -1;
}

std::string MapHelper::GetName(int mapID) {
    return Lan::Get(Row(mapID).Text("Name"));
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

// A type with a single map returns that map whatever stage is asked for, so the caller need not
// know the stage of such a mode. With several maps the stage must match, and 0 means that none
// does. The lookup by rank type reports a miss as -1 instead.
int MapHelper::GetMapID(MapType type, int stage) {
    const std::vector<int> ids = GetMapIds(type);
    if (ids.size() == 1) {
        return ids.front();
    }
    const auto found = std::ranges::find(ids, stage, &GetStage);
    return found == ids.end() ? 0 : *found;
}

int MapHelper::GetMapID(RankType rankType) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_MapManager)) {
        if (row.Int("Rank") == ToInt(rankType)) {
            return row.id();
        }
    }
    return -1;
}

// The furthest map open to the player. It starts from the furthest map on record, or the lowest id
// when there is no record, and moves on to that row's Next once the map has been cleared. With ids
// 1 to 3, a cleared 2 leads to the Next of 2, while a cleared 3 stays 3 because nothing follows
// it.
int MapHelper::GetMaxStageID(MapType type) {
    const std::vector<int> ids = GetMapIds(type);
    if (ids.empty()) {
        Fail("There is no map of type {}", EnumName(type));
    }
    const int first = std::ranges::min(ids);
    const QuestData::Map* progress = QuestData::info().GetMap(type);
    if (!progress) {
        return first;
    }
    const QuestData::Map::Stage* furthest = progress->GetMaxMapID();
    const int id = furthest ? furthest->id : first;
    // The comparison with the last collected id relies on the chart listing a type's maps in
    // ascending order.
    return id < ids.back() && progress->GetClearCount(id) >= 1 ? Row(id).Int("Next") : id;
}

// Without any saved progress each map counts as not cleared, so the answer is false as long as the
// chart has a tutorial map.
bool MapHelper::IsTutoMapFinished() {
    const QuestData::Map* progress = QuestData::info().GetMap(MapType::Tuto);
    return std::ranges::all_of(GetMapIds(MapType::Tuto),
                               [progress](int id) { return progress && progress->GetClearCount(id) >= 1; });
}

// The chart gives the base number of entries, and skins add to it for gold and experience
// dungeons. Both gold dungeons share one skin bonus.
int MapHelper::GetDungeonLimit(int mapID) {
    const int limit = Row(mapID).Int("Limit");
    switch (GetMapType(mapID)) {
    case MapType::Gold_1:
    case MapType::Gold_2:
        return limit + HeroData::info().GetSkinAbility(SkinStat::GoldDungeonEnter);
    case MapType::Exp_1:
        return limit + HeroData::info().GetSkinAbility(SkinStat::ExpDungeonEnter);
    default:
        return limit;
    }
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
    // Every type not named above shares this timer, Gold_1 among them.
    default:
        return TimerType::Dungeon_Gold_1;
    }
}

ItemAcquisition MapHelper::GetItemAcquisition(int mapID) {
    return ItemHelper::ParseAcquisition(Row(mapID).Text("ItemDrop")).value_or(ItemAcquisition::None);
}

int MapHelper::GetNeedWaveForReward(int mapID, int idx) {
    return ChartManager::GetDataInt(Chart::Chart_MapManager, mapID, "Wave", idx);
}

std::string MapHelper::GetRankRecord(MapType type, double record) {
    if (type == MapType::Stage_1) {
        // A stage record packs two numbers into one. If RECORD_PER_STAGE were 1000, a record of
        // 12034 would show as 12 and 34. The cast to an integer is needed because % does not work
        // on a double and / would keep the fraction.
        const auto packed = static_cast<int64_t>(record);
        return Lan::Format("Str_Rank_Normal", packed / RECORD_PER_STAGE, packed % RECORD_PER_STAGE);
    }
    if (IsSurvival(type)) {
        return MainUiHelper::GetTimeString(record);
    }
    return FormatValue(record, type == MapType::Rank_BossDeal ? "N0" : "F0");
}

bool MapHelper::IsSurvival(MapType type) {
    return TraitsOf(type).survival;
}

bool MapHelper::FitsTheScreen(MapType type) {
    return TraitsOf(type).fitsTheScreen;
}

}  // namespace game
