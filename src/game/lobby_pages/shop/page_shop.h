#pragma once

#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/lobby/shell/lobby_page.h"

namespace engine {
class ScrollView;
}  // namespace engine

namespace game {

struct ApiCallBack;
class TabView;
class UiShopSub;

// The shop page, and the two gates that every package and every rewarded video of the game goes through.
class Page_Shop : public LobbyPage {
public:
    // The tab with diamonds, tickets and the no-ads offer.
    static constexpr int kEtcTab = 4;
    static constexpr int kSkinTab = 3;

    // Sells a package priced in money: the store asks the player on its sheet, and once paid the package is
    // granted. Either way InAppCallBack is raised and the caller told; a cancelled purchase is a failed one.
    // Without a network it says so, and does not call back.
    static void BuyInApp(ShopID shopID, const Tracked* owner,
                         std::function<void(const ApiCallBack&)> callBack);
    // Grants a package that is not bought here: one that came by mail. Otherwise as BuyInApp.
    static void GrantPackage(ShopID shopID, const Tracked* owner,
                             std::function<void(const ApiCallBack&)> callBack);
    // Answers whether the reward is earned: by watching, or at once by owning a no-ads package.
    static void ShowRewarded(AdType id, const Tracked* owner, std::function<void(bool)> callBack);
    static void CheckTicker();

    void GoSort(int tab, float scrollPosition) override;
    void ShowPage(const PageRequest& request) override;
    void DataSaved() override;
    void Load(const Element& element) override;

private:
    std::vector<Handle<UiShopSub>> listSubs;
    Handle<TabView> tabs;
    Handle<ScrollView> _scrollRect;
};

}  // namespace game
