#pragma once

#include <vector>
#include "game/catalogue/battle_types.h"

namespace game {

enum class ItemAcquisition;
enum class RankType;
enum class TimerType;

// The catalogue of playable maps: Chart_MapManager, one row per map id.
class MapHelper {
public:
    // The tickets that a sweep costs.
    static constexpr int SOTANG = 5;
    // A normal stage's record is its number times this, plus the wave reached.
    static constexpr int RECORD_PER_STAGE = 10000;

    static MapType GetMapType(int mapID);
    static int GetStage(int mapID);
    // One map that is played stage after stage, scaled by Chart_MapBalance or by the stage's number.
    static bool IsInfiniteStageMode(int mapID);
    // It cannot be won, and its record is the time survived.
    static bool IsSurvival(MapType type);
    // Its field fits the screen, so the camera stays put instead of following the hero.
    static bool FitsTheScreen(MapType type);

    // In chart order.
    static std::vector<int> GetMapIds(MapType type);
    // A type's only map whatever the stage; 0 when there is no such map.
    static int GetMapID(MapType type, int stage);
    // The first map that feeds the leaderboard; -1 when none does.
    static int GetMapID(RankType rankType);
    // The map that follows it.
    static int GetNext(int mapID);

    // Entries a day, before what the player's skins add (MapRules::GetDungeonLimit).
    static int GetLimit(int mapID);
    // The counter of those entries.
    static TimerType GetTimerType(MapType type);
    // Whose items the map drops; None when it drops none.
    static ItemAcquisition GetItemAcquisition(int mapID);
    static int GetNeedWaveForReward(int mapID, int idx);
};

}  // namespace game
