#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "game/battle/cards/shop_card.h"
#include "game/foundation/prelude.h"

namespace game {

// What the player drags over the field after taking up a card that is played by dropping it. It waits hidden
// in the template "CardActions" until the tower registry shows it, follows the finger, and acts where the
// finger lifts. Lifting it over the hand keeps the card.
class CardAction : public Component {
public:
    using Card = std::shared_ptr<StructShopCard>;

    void Load(const Element& element) override;
    void Tick() override;

    virtual void Show();
    virtual void SetData(Card card) { data = std::move(card); }
    virtual void Hide();

    ShopGoodsType shopGoodsType = ShopGoodsType::Tower;  // The kind of card that it plays.
    ShopGoodsSort sort = ShopGoodsSort::Drag;            // Nerf on the one that plays every curse.

protected:
    virtual void Dragging(Vec2 vWorld) { node()->SetPosition(vWorld); }
    // Acts at the drop point, and calls Success unless the card is to stay in the hand.
    virtual void Down(Vec2 vWorld) {}
    // Uses the card up.
    virtual void Success();

    Card data;
};

}  // namespace game
