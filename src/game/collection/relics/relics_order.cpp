#include "game/collection/relics/relics_order.h"

#include <algorithm>
#include <tuple>

namespace game {

std::vector<RelicsData::Relics> OrderRelics(std::vector<RelicsData::Relics> relics,
                                            RelicsInventorySort order) {
    using Relics = RelicsData::Relics;
    // As the pets are ordered: the higher grade or level first, then the lower type.
    const auto byGrade = [](const Relics& a, const Relics& b) {
        return std::tuple(b.g, a.t, b.l) < std::tuple(a.g, b.t, a.l);
    };
    const auto byLevel = [](const Relics& a, const Relics& b) {
        return std::tuple(b.l, a.t, b.g) < std::tuple(a.l, b.t, a.g);
    };
    if (order == RelicsInventorySort::ByGradeHigh) {
        std::ranges::stable_sort(relics, byGrade);
    } else if (order == RelicsInventorySort::ByLevel) {
        std::ranges::stable_sort(relics, byLevel);
    }
    return relics;
}

}  // namespace game
