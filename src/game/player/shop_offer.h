#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/chart_names.h"

namespace game {

class Reward;

// Goods rolled from a row of Chart_DailyShop or Chart_GuildShop, which share their columns.
struct ShopOffer {
    int p_id = 0;  // chart row
    int id = 0;    // type of the item, tower, hero, pet, house or relic
    int id2 = 0;   // a relic's rune
    int id3 = 0;   // a relic's piece
    int c = 0;     // count
    int e = 0;     // grade of the roll; 0 when the row names its goods

protected:
    // Draws only from the shared random source, so that a guild's seed gives its members the same goods.
    // Leaves `id` alone for goods that have none.
    void Roll(Chart chart, int row, int accountLv);
    Reward ToReward(Chart chart) const;
};

}  // namespace game
