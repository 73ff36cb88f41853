#pragma once

#include "game/catalogue/chart_rows.h"

namespace game {

// The catalogue of the roulette event.
class RouletteHelper {
public:
    // The "Sort" of the wheel's pieces; the other rows are milestones.
    static constexpr int WHEEL = 0;

    // In chart order, which is also the order round the wheel.
    static std::vector<int> GetIds(int sort) { return RowsWhere(Chart::Chart_Roulette, "Sort", sort); }
};

}  // namespace game
