#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/battle_ui/hand/shop_card.h"

namespace game {

// What the player drags over the field to play a card. It waits, hidden, below the TowerManager.
class CardAction : public Component {
public:
    virtual void Show();
    virtual void SetData(std::shared_ptr<StructShopCard> card);

    ShopGoodsType shopGoodsType{};
    ShopGoodsSort sort{};  // Nerf on the one that serves every curse without an action of its own.
};

}  // namespace game
