#pragma once

#include "game/foundation/prelude.h"

namespace game {

// The kinds of card; also the row ids of Chart_InShop.
ENGINE_ENUM(ShopGoodsType, Tower, Nerf_10 = 10, Nerf_11, Nerf_12, Nerf_13, Nerf_14, Nerf_15, Nerf_16, Nerf_17,
            Nerf_18, Nerf_19, Nerf_20, Nerf_21, Nerf_22, Nerf_23, Nerf_24, Nerf_25, Nerf_26, Nerf_27, Nerf_28,
            Nerf_29, Hero_3_Skill = 103, Hero_5_Skill = 105, Hero_18_Skill = 118, Hero_19_Skill,
            Hero_22_Skill = 122, Hero_24_Skill = 124, Break = 7404, Bomb = 7407, MadnessPortion,
            EightTonTruck = 7410, TowerRecall, Obstruction, IceObstruction);

// A kind of card may belong to several of these.
enum class ShopGoodsSort { Tower = 1, Nerf, Action, Drag };

// One entry of the hand. Cards are shared and compared by identity.
struct StructShopCard {
    float GetRatio() const { return leftTime / duration; }

    ShopGoodsType type = ShopGoodsType::Tower;
    int etc = 0;    // a tower card's UnitType
    int lv = 0;     // a tower card's level, from 0
    int count = 1;  // like cards that this entry stands for
    // A timed card runs while it has time left.
    float duration = 0;
    float leftTime = 0;
    // Its price and weight in the auto-chess shop.
    int coin = 0;
    int per = 0;
};

}  // namespace game
