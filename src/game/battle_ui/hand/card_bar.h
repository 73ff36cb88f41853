#pragma once

#include <optional>

#include "game/battle_ui/hand/ui_shop_card.h"

namespace game {

// The strip at the bottom of a battle that shows the hand. With auto-play on it also builds every tower card.
class InGameShop_Parent : public Component {
public:
    using Card = InGameShop::Card;

    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;

protected:
    // Shows the hand as it is now.
    virtual void ShowHand();
    // Whether the view of `shown` flashes when `added` joins the hand.
    virtual bool IsHighlighted(const Card& shown, const Card& added) const = 0;
    // The tower whose selling price is shown while the card is held.
    virtual std::optional<UnitType> TowerToSell(const Card& card) const { return std::nullopt; }

private:
    void ShopCardModified(const Card& card, bool add);
    void AutoPlay();
    void OnPointerCard(const Card& card, bool down);

    std::vector<Handle<UiShopCard>> listCards;
    Handle<Widget> _canvasGroup;  // the cards, which vanish while one is held
};

}  // namespace game
