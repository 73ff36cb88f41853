/*
 * Derives guild levels and limits from the level chart, walking it from the first row; "Guild_Exp"
 * must rise from row to row for the early exits to hold.
 */
#include "game/catalogue/guild_helper.h"

#include <limits>
#include "game/foundation/chart.h"

namespace game {

int GuildHelper::GetGuildLv(int point) {
    int lv = 1;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
        if (point < row.Int("Guild_Exp")) {
            break;
        }
        // Meeting a threshold exactly counts: with thresholds 100 and 300, 100 points give level
        // 2.
        ++lv;
    }
    return lv;
}

std::pair<int, int> GuildHelper::GetGuildNeedPoint(int point) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
        if (point < row.Int("Guild_Exp")) {
            return {point, row.Int("Guild_Exp")};
        }
    }
    // At the top level no threshold is left, so the int maximum takes its place.
    return {point, std::numeric_limits<int>::max()};
}

std::map<int, int> GuildHelper::GetShopNeedLv() {
    std::map<int, int> levels;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
        if (row.Int("Guild_Shop") == 0) {
            // The first 0 ends the list, even if later rows are filled.
            break;
        }
        levels[row.id()] = row.Int("Guild_Shop");
    }
    return levels;
}

int GuildHelper::GetGuildMemberLimit(int lv) {
    return ChartManager::GetDataInt(Chart::Chart_Lv, lv, "Guild_Member");
}

}  // namespace game
