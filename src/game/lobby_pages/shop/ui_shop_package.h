#pragma once

#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/foundation/base_component.h"
#include "game/player/reward.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiRewardElement;
class UiShopAd;
class UiTimeFlow;
enum class PackageType : int;
enum class UnitType : int;

// The card of one package: its contents, name and price, and its countdown while it is a timed offer. Each
// package row of the shop's chart names the template of its card, which picks one of these classes.
class UiShopPackage : public BaseComponent {
public:
    virtual void OnClick_Purchase();
    // After a purchase that went through: the card goes.
    virtual void OnPurchase() { SetActivate(false); }
    virtual void SetUi(ShopID id);
    virtual void SetPrice();
    virtual void SetName();
    virtual bool IsComplete() const { return false; }

    ShopID GetShopID() const { return shopID; }
    PackageType GetPackType() const;
    void SetEtc(bool b);

    void Load(const Element& element) override;

protected:
    std::vector<Reward> listRewards;
    ShopID shopID = ShopID::None;
    Handle<Label> tName;
    Handle<Label> tSalePrice;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> uiTimeFlow;
    Handle<Image> edge;
    Handle<Node> oEtc;

private:
    std::vector<Handle<UiRewardElement>> _listElements;
};

}  // namespace game
