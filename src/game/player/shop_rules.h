#pragma once

#include "game/catalogue/shop_types.h"

namespace game {

// What the player's records make of the shop: the caps and pace of tickets and sweeps, which skins change,
// and the price of a box at its current level.
class ShopRules {
public:
    static int TICKET_FULL();
    static int SOTANG_Min();
    // The price in a currency of the game, at the box's current level.
    static int GetPrice(ShopID shopID);
};

}  // namespace game
