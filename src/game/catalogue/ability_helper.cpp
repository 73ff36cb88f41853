/*
 * Works out season prices from tables built on each call, and looks up ability levels in chart
 * sheets. Chart_AbilityID acts as the index: the row and column where an id stands there are where
 * its value stands in the other sheet.
 */
#include "game/catalogue/ability_helper.h"

#include "game/foundation/chart.h"

namespace game {

namespace {

// A run of prices, each `step` above the one before, that ends at index `last`.
struct Band {
    int last;
    int step;
};

constexpr int kFirstSeasonGold = 1000;
constexpr Band kSeasonGoldBands[] = {{100, 20}, {140, 50}, {160, 100}, {220, 50}, {320, 100}, {380, 200}};
// The last growth level that costs one nugget, two nuggets, and so on.
constexpr int kLastLevelAtNuggets[] = {9, 19, 29, 39, 50, 60, 70, 81, 91, 92};

// Levels past the end keep paying the last price; a negative one makes `at` throw.
int PriceAt(const std::vector<int>& prices, int lv) {
    return lv < std::ssize(prices) ? prices.at(lv) : prices.back();
}

}  // namespace

std::vector<int> AbilityHelper::Price_Gold() {
    std::vector<int> prices{kFirstSeasonGold};
    for (const Band& band : kSeasonGoldBands) {
        // Index 0 costs 1000, the first band brings index 100 to 3000, and the next step makes
        // index 101 cost 3050.
        while (std::ssize(prices) <= band.last) {
            prices.push_back(prices.back() + band.step);
        }
    }
    return prices;
}

std::vector<int> AbilityHelper::Price_Nugget() {
    std::vector<int> prices;
    int nuggets = 0;
    for (const int last : kLastLevelAtNuggets) {
        // Growing the list fills only the new places: indices 0 to 9 cost 1, 10 to 19 cost 2, and
        // 92 alone costs 10.
        prices.resize(last + 1, ++nuggets);
    }
    return prices;
}

int AbilityHelper::GetSeasonNeedGold(int lv) {
    return PriceAt(Price_Gold(), lv);
}

int AbilityHelper::GetSeasonNeedNugget(int lv) {
    return PriceAt(Price_Nugget(), lv);
}

std::optional<int> AbilityHelper::GetCell(Chart sheet, int id) {
    const ChartSheet& ids = ChartManager::GetSheet(Chart::Chart_AbilityID);
    for (std::size_t row = 0; row < ids.size(); ++row) {
        if (const auto cell = std::ranges::find(ids[row], id); cell != ids[row].end()) {
            // The other sheet must reach as far as the id sheet, or `at` throws.
            return ChartManager::GetSheet(sheet).at(row).at(cell - ids[row].begin());
        }
    }
    return std::nullopt;
}

int AbilityHelper::GetLevel(int id) {
    // An id found nowhere counts as level 0.
    return GetCell(Chart::Chart_AbilityLevel, id).value_or(0);
}

int AbilityHelper::GetNeedGold(int id) {
    // Unlike the season prices, a level beyond the table is not held at the last entry.
    return Price_Level.at(GetLevel(id));
}

int AbilityHelper::GetPrice(int id) {
    return Cost_Level.at(GetLevel(id));
}

}  // namespace game
