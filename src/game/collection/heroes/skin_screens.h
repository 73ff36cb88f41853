#pragma once

#include <functional>
#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiHeroPreview;
class UiRewardElement;
enum class UnitType : int;

// One skin of a hero: worn, owned or not, with its stat and the way to where it is sold.
class UiSkinElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(UnitType heroType, int skinID, bool owned, bool worn);
    void OnClick_Equip();
    void OnClick_Buy();

    int skin() const { return skinID; }
    bool IsWorn() const;
    bool IsOwned() const { return owned_; }

private:
    Handle<Image> icon;
    Handle<Node> oNowEquip;
    Handle<Node> oNoHave;
    Handle<Label> tEquip;
    Handle<Label> tExplain;
    Handle<Node> oBtnEquip;
    UnitType heroType{};
    int skinID = 0;
    bool owned_ = false;
    bool worn_ = false;
};

// The skins of one hero, to wear or take off.
class Popup_SkinSet : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void SetUi(UnitType heroType);
    void UpdateUi();
    UnitType hero() const { return heroType; }

    std::vector<UiSkinElement*> ShownCells() const;

private:
    std::vector<Handle<UiSkinElement>> listElements;
    UnitType heroType{};
};

// A skin package of the shop: the hero in that skin, its price, contents and stat, and the purchase.
class Popup_SkinBuyView : public UIPopUp {
public:
    void Load(const Element& element) override;
    void SetUi(ShopID shopID);

private:
    void OnClick_Buy();

    Handle<UiHeroPreview> _heroPreview;
    Handle<Label> tPrice;
    Handle<Label> tAbility;
    std::vector<Handle<UiRewardElement>> listRewardElements;
    Handle<Node> oBtnBuy;
    ShopID shopID{};
    UnitType heroType{};
    int skinID = 0;
};

}  // namespace game
