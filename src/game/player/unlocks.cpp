/*
 * Tells from fixed tables when a lobby feature opens, and in reverse which feature a battle count
 * or level opens. The Needed methods turn a feature into a threshold, and the IsOpen methods
 * compare the player's progress with it. Each check covers its own condition alone: Guild is
 * listed only by account level, so IsOpen asks 0 battles of it.
 */
#include "game/player/unlocks.h"

#include <ranges>

#include "game/catalogue/battle_types.h"
#include "game/foundation/chart.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"

namespace game {
namespace {

using enum TutoType;
// Of two features that open together, the one listed first gets the tutorial.
using Thresholds = std::vector<std::pair<TutoType, int>>;

const Thresholds tutoInGamePlay{
    {Inventory_Item, 1}, {GuideMission, 1}, {Inventory_Tower, 2},  {Lobby_Attendance, 3},
    {Lobby_Quest, 4},    {Ability, 5},      {First_Purchase, 5},   {AdReward, 6},
    {BattlePass, 6},     {InviteFriend, 7}, {Inventory_Pet, 8},    {Event, 9},
    {SeasonPass, 10},    {Skin, 11},        {HouseInfo_Equip, 12},
};
const Thresholds tutoAccountLv{{Guild, 50}, {DailyDungeon, 30}};
const Thresholds tutoNormalStage{{Dungeon_Sotang, 10}, {SeasonGrowth, 40}};
// These open at the "UnLock" level of their map's row.
const Thresholds dungeonMaps{
    {Dungeon_Rank_4Way, 301},        {Dungeon_Rank_BossDeal, 302}, {Dungeon_Rank_AutoChess, 303},
    {Dungeon_Rank_TopToBottom, 304}, {Dungeon_Medusa, 305},        {Dungeon_Penguin, 306},
    {Dungeon_Heretic_1, 401},        {Dungeon_Heretic_2, 402},     {Dungeon_Heretic_3, 403},
    {Dungeon_Heretic_4, 404},        {Dungeon_Gold_1, 501},        {Dungeon_Exp_1, 502},
};

// The result 0 means "not listed", so no table may hold 0 as a real value.
int Lookup(const Thresholds& table, TutoType feature) {
    const auto entry = std::ranges::find(table, feature, &Thresholds::value_type::first);
    return entry == table.end() ? 0 : entry->second;
}

}  // namespace

int Unlocks::GamesNeeded(TutoType feature) {
    return Lookup(tutoInGamePlay, feature);
}

int Unlocks::LvNeeded(TutoType feature) {
    // The numbers in dungeonMaps are chart row IDs, not levels. Guild has no map, so it falls
    // through to the account table and needs 50.
    const int mapID = Lookup(dungeonMaps, feature);
    return mapID != 0 ? ChartManager::GetDataInt(Chart::Chart_MapManager, mapID, "UnLock")
                      : Lookup(tutoAccountLv, feature);
}

int Unlocks::NormalStageNeeded(TutoType feature) {
    return Lookup(tutoNormalStage, feature);
}

TutoType Unlocks::OpenedByGames(int games) {
    // The search stops at the first match: 5 games give Ability, not First_Purchase.
    const auto entry = std::ranges::find(tutoInGamePlay, games, &Thresholds::value_type::second);
    return entry == tutoInGamePlay.end() ? None : entry->first;
}

TutoType Unlocks::OpenedByLv(int level) {
    // Dungeons come first, so one whose chart level is 30 wins over DailyDungeon.
    for (const Thresholds* table : {&dungeonMaps, &tutoAccountLv}) {
        for (const auto& entry : *table) {
            // Compared through LvNeeded, because a dungeon's own table entry holds a map ID.
            if (LvNeeded(entry.first) == level) {
                return entry.first;
            }
        }
    }
    return None;
}

bool Unlocks::IsOpen(TutoType feature) {
    return QuestData::info().p >= GamesNeeded(feature);
}

bool Unlocks::IsLvOpen(TutoType feature) {
    return HeroData::info().GetAccountLv() >= LvNeeded(feature);
}

bool Unlocks::IsNormalStageOpen(TutoType feature) {
    return QuestData::info().GetMaxStage(MapType::Stage_1) >= NormalStageNeeded(feature);
}

}  // namespace game
