#pragma once

#include "game/foundation/chart_names.h"

#include <array>
#include <optional>
#include <vector>

namespace game {

// The prices of the ability grid and of season growth. Screens and transactions both ask here, so that they
// agree to the coin.
class AbilityHelper {
public:
    // Gold and ability points that a grid node costs, by its level.
    static constexpr std::array<int, 7> Price_Level{120, 450, 1800, 6400, 25600, 76800, 250000};
    static constexpr std::array<int, 7> Cost_Level{1, 1, 1, 1, 2, 3, 4};
    // Gold for the next season point, by points already learned. Each read is a fresh copy, which a caller
    // may change without touching the prices.
    static std::vector<int> Price_Gold();
    // Gold nuggets for the next season-growth level, by level.
    static std::vector<int> Price_Nugget();

    // Past the end of its table, each keeps the last price.
    static int GetSeasonNeedGold(int lv);
    static int GetSeasonNeedNugget(int lv);

    // What one of the grid's sheets holds for the node with that id.
    static std::optional<int> GetCell(Chart sheet, int id);
    // 0 for an id that is not on the grid.
    static int GetLevel(int id);
    static int GetNeedGold(int id);
    static int GetPrice(int id);
};

}  // namespace game
