#pragma once

#include "engine/scene/component.h"
#include "game/battle/cards/shop_card.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct Buff;
enum class UnitType;

// The hand of cards; in spite of its name it sells nothing. It changes only through the event ModifyShopCard,
// and announces every change with ShopCardModified. The card bars of the battle's interface show it.
class InGameShop : public Component {
public:
    using Card = std::shared_ptr<StructShopCard>;

    // A row of Chart_InShop.
    struct Data {
        float Value_1 = 0;
        float Value_2 = 0;
        float Value_3 = 0;
        int Etc = 0;  // the per cent of HP that each such curse in the hand gives the monsters
        std::vector<ShopGoodsSort> Type;
        int TowerID = 0;  // what a Tower-sort card other than a tower card places
    };

    static InGameShop* instance();

    static void AddShopCard(ShopGoodsType type);
    static void AddTowerCard(UnitType unitType, int lv = 0);
    // Takes away one random curse card, of those that can be got rid of.
    static void RemoveCurseCard();

    // The live list, in display order: copy it before changing the hand.
    static const std::vector<Card>& GetList();
    static std::vector<Card> GetShopCards(ShopGoodsSort sort);
    // These two count entries.
    static int GetCardCount();
    static int GetCardCount(ShopGoodsSort sort);
    // This one counts cards.
    static int GetCardCount(ShopGoodsType type);

    static const Data& GetData(ShopGoodsType type);
    static bool IsSort(ShopGoodsType type, ShopGoodsSort sort);
    static bool IsNotSort(ShopGoodsType type, ShopGoodsSort sort) { return !IsSort(type, sort); }

    // The name of its picture, which the field shows too when a card is gained.
    static std::string GetCardSprite(const StructShopCard& card);
    // A Tower_17 card is never built: it waits in the hand and turns into another card.
    static bool IsRipening(const StructShopCard& card);
    // Takes three of the candidates, each as likely as its `per`.
    static std::vector<Card> DrawThree(std::vector<StructShopCard> candidates);

    void OnCreate() override;
    void Tick() override;

private:
    void ModifyShopCard(const Card& card, bool add);
    void Add(const Card& card);
    void Remove(const Card& card);
    void Expire(const Card& card);
    void BuffChanged(const Buff& buff);

    std::vector<Card> listData;
    std::map<ShopGoodsType, Data> _dictData;
};

}  // namespace game
