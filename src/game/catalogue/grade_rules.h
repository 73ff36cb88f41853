#pragma once

#include "game/catalogue/player_types.h"
#include "game/catalogue/stat_type.h"
#include "game/foundation/chart_names.h"
#include "game/foundation/prelude.h"

namespace game {

// What the catalogues of pets, houses and relics share: eight grades, each a row of the kind's grade chart,
// with its stats, levels and prices.
template <class Grade, Chart GradeChart>
class GradeRules {
public:
    // The value of a basic stat; 0 when the grade gives none.
    static float GetStat(StatType t, Grade g, int lv);
    static int GetUpgradeMax(Grade g);
    // Gold for the step from `lv` to the next level, and for all steps between two levels.
    static int GetUpgradeGold(Grade g, int lv);
    static int GetUpgradeGold(Grade g, int from, int to);
    // The grade's price and half the gold spent on levels.
    static int GetSellGold(Grade g, int lv);
};

}  // namespace game
