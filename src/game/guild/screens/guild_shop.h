#pragma once

#include <functional>
#include <vector>

#include "game/foundation/popups/ui_popup.h"
#include "game/player/guild_life.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiRewardElement;
class UiTimeFlow;

// One slot of the guild shop: its goods and price, locked until the guild's level opens it.
class UiGuildShopElement : public Component {
public:
    using BuyAction = std::function<void(int idx)>;

    void Load(const Element& element) override;
    void SetUi(const GuildLife::Product& product, int index, bool locked, int lockLv, bool bought,
               BuyAction buy);
    void OnClick_Buy();

private:
    Handle<UiRewardElement> reward;
    Handle<Label> tCount;
    Handle<Label> tPrice;
    Handle<Image> imgPrice;
    Handle<Label> tLock;
    Handle<Node> oAd;
    Handle<Node> oLock;
    Handle<Node> oBought;
    int idx = 0;
    BuyAction buy_;
};

// The day's goods, the same for every member of a guild, each bought once a day.
class Popup_GuildShop : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void UpdateUi();

    static std::vector<GuildLife::Product> GetRandProduct(int accountLv, int count, int day);

private:
    void Buy(int idx);

    std::vector<Handle<UiGuildShopElement>> listElements;
    std::vector<GuildLife::Product> products;
    Handle<UiTimeFlow> timeFlow;
    Handle<Label> tTime;
};

}  // namespace game
