#pragma once

#include "game/foundation/prelude.h"

namespace game {

// The four equipment slots. Etc is what the hero carries on the back.
ENGINE_ENUM(ItemSort, MainWeapon = 1, SubWeapon = 2, Etc = 3, Helmet = 4);

ENGINE_ENUM(ItemGrade, Normal = 0, Rare = 1, Unique = 2, Elite = 3, Mystery = 4, Epic = 5, Legendary = 6,
            God = 7);

ENGINE_ENUM(RangeType, Melee = 0, Ranged = 1, Max = 2);

// Where an item, a pet or a house can come from.
ENGINE_ENUM(ItemAcquisition, Box = 0, Map_2 = 1, Map_41 = 2, Map_42 = 3, Map_43 = 4, Map_44 = 5, Rank_10 = 6,
            Rank_11 = 7, Rank_12 = 8, Rank_13 = 9, Rank_14 = 10, Rank_15 = 11, Multi_1 = 12, Gold_1 = 13,
            Exp_1 = 14, Gold_2 = 15, All = 16, SeasonGrowth = 17, Guild_1 = 18, None = 19);

// The row ids of Chart_Item. Only the few that the code refers to are named.
ENGINE_ENUM(ItemType, None = 0, Sword = 7011, Axe = 7021, Wand = 7031, Bow = 7041, Spear = 7051,
            Boomerang = 7061, Log = 7071, SubWeapon = 7201, BasicBag = 7401, BasicHood = 7601);

}  // namespace game
