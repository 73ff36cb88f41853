#pragma once

#include "game/catalogue/item_types.h"

namespace game {

// What the battle's drops are, as the stats of this battle weigh them.
class DropRules {
public:
    // The sort of a dropped item, by the weights that the drop stats add to.
    static ItemSort GetItemSort();
};

}  // namespace game
