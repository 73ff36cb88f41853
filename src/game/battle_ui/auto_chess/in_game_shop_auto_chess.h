#pragma once

#include "engine/scene/timers.h"
#include "game/battle_ui/hand/card_bar.h"

namespace game {

// The card bar of auto-chess. Beside the hand it shows the shop's counters, draws the shop's offer, pays its
// share of the wave income and buys towers back.
class InGameShop_AutoChess : public InGameShop_Parent {
public:
    static InGameShop_AutoChess* instance();

    // The goods on offer; one that has been bought has a count of 0.
    const std::vector<Card>& offer() const { return listShopData; }
    // Marks the good as sold.
    void BuyShopCard(const Card& good);

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnShown() override;
    void OnBegin() override;
    void OnHidden() override;

private:
    bool IsHighlighted(const Card& shown, const Card& added) const override { return shown == added; }
    std::optional<UnitType> TowerToSell(const Card& card) const override;

    void OnClick_Shop();
    void ReRoll();
    void CheckTicker();
    void CoinChanged(int coins);
    void ExpChanged(int level, int left, int need);
    void SetTowerUi();
    void WaveChanged(int wave);
    void SellTower(const Card& card);

    std::vector<Card> listShopData;
    Handle<Node> oInterest;
    Handle<Label> tInterest;
    Handle<Label> tCoin;
    Handle<Label> tTowerCnt;
    Handle<Label> tShopLv;
    Handle<Label> tShopExp;
    Handle<Image> gaugeExp;
    Handle<Node> oTicker;  // shown while something on offer can be paid for
    Timer interestNotice;
};

}  // namespace game
