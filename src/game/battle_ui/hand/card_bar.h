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
    // Puts the cards in one row, or in two when there are too many for one.
    void ArrangeRows(size_t cards);

    std::vector<Handle<UiShopCard>> listCards;
    Handle<Widget> _canvasGroup;                                 // the cards, which vanish while one is held
    std::optional<std::pair<Handle<Node>, Handle<Node>>> rows_;  // on a bar that may take two rows
    std::pair<float, float> heights_;                            // of the bar, with one row and with two
};

}  // namespace game
