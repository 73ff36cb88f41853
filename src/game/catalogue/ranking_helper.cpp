/*
 * Links maps and leaderboards through the map chart's "Rank" column; the search from board to map
 * is MapHelper's.
 */
#include "game/catalogue/ranking_helper.h"

#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"

namespace game {

RankType RankingHelper::GetRankType(int mapId) {
    return RankType{ChartManager::GetDataInt(Chart::Chart_MapManager, mapId, "Rank")};
}

int RankingHelper::GetMapID(RankType rankType) {
    return MapHelper::GetMapID(rankType);
}

}  // namespace game
