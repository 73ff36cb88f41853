#pragma once

#include <string>
#include <string_view>

#include "game/battle/cards/in_game_shop.h"

namespace game {

// What a card of the hand says, and the colour of its face.
class InGameShopHelper {
public:
    static std::string GetCardName(ShopGoodsType type);
    static std::string GetCardExplain(const StructShopCard& card);
    // A tower card's is its tower's.
    static std::string GetTitle(const StructShopCard& card);
    // With its numbers highlighted, and all but the first line of a curse in `curseColor`.
    static std::string GetColoredExplain(const StructShopCard& card, std::string_view curseColor);
    // The colour of its face: a tower's grade, or what sort of card it is.
    static Color GetCardColor(const StructShopCard& card);
};

}  // namespace game
