/*
 * Takes purchases through the sheet Popup_Purchase and checks the bought count, the callbacks and
 * the toast. One test buys through four different buttons and expects the count to go from 0 to 1.
 * The other opens the sheet with Page_Shop::BuyInApp, leaves it in three ways and expects a
 * failure each time with the count still at 0.
 */
#include <gmock/gmock.h>

#include "driver/targets.h"
#include "engine/ui/scroll_view.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/cost_data.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

class Store : public ShopTest {
protected:
    static int Bought(ShopID shopID) { return CostData::info().GetShopBuyCount(shopID); }
    static ShopID HeroOfTheWeek() { return ShopHelper::GetShopID(PackageType::HeroSelect, 102); }
};

// Each kind of button in the shop that sells for money.
struct Seller {
    const char* tab;
    const char* button;
    ShopID package;
};

TEST_F(Store, APricedPackageIsGrantedOnlyOnceBoughtOnTheSheet) {
    for (const Seller& seller : {Seller{"tabEtc", "dia/ShopEntry#2/buy", ShopID::Shop_Dia_2},
                                 Seller{"tabEtc", "noAds/oBtnBuy", ShopID::NoAds3},
                                 Seller{"tabDaily", "DailySlot#7/oBtnUnLock", ShopID::DailyShop_UnLock_1},
                                 Seller{"tabPack", "HeroSelectCard#1/oBtnBuy", HeroOfTheWeek()}}) {
        SCOPED_TRACE(seller.button);
        OpenShop(seller.tab);
        Play(fmt::format("tap {}; wait 1", seller.button));
        ASSERT_TRUE(IsVisible("Popup_Purchase"));
        EXPECT_EQ(TextOf("Popup_Purchase/tPrice"), ShopHelper::GetInAppPrice(seller.package));
        EXPECT_FALSE(TextOf("Popup_Purchase/tName").empty());
        // Read while the sheet is still open: showing it must not count as a purchase. After
        // BuyOnSheet the count is exactly 1.
        EXPECT_EQ(Bought(seller.package), 0);
        BuyOnSheet();
        EXPECT_FALSE(IsVisible("Popup_Purchase"));
        EXPECT_EQ(Bought(seller.package), 1);
        EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_InApp_Success"));
        PopUpManager::HideAll();
    }
}

// Cancel, the cross and the back key all end the purchase as a store's failure ends it.
TEST_F(Store, EveryWayOutOfTheSheetIsAFailedPurchaseThatGrantsNothing) {
    OpenShop("tabDaily");
    // One pair for each event: the success flag and the package id, in order of arrival.
    std::vector<std::pair<bool, ShopID>> heard;
    EventManager::Add_Event<UEventType::InAppCallBack>(
        &owner,
        [&heard](const ApiCallBack& result, ShopID shopID) { heard.emplace_back(result.success, shopID); });
    for (const char* way : {"tap Popup_Purchase/cancel", "tap Popup_Purchase/close", "key Escape"}) {
        SCOPED_TRACE(way);
        // The list outlives the loop, so the last way's event is dropped here; the comparison
        // below then proves one event for this way alone.
        heard.clear();
        std::optional<bool> told;
        Page_Shop::BuyInApp(ShopID::DailyShop_UnLock_1, &owner,
                            [&told](const ApiCallBack& result) { told = result.success; });
        Play("wait 0.5");
        ASSERT_TRUE(IsVisible("Popup_Purchase"));
        // Still empty, as the purchase stays undecided while the sheet is up.
        EXPECT_FALSE(told.has_value());
        Play(fmt::format("{}; wait 1", way));
        EXPECT_FALSE(IsVisible("Popup_Purchase"));
        EXPECT_EQ(told, std::optional(false));
        // The event of a failed purchase carries ShopID::None, not the package that was asked for.
        EXPECT_EQ(heard, (std::vector{std::pair(false, ShopID::None)}));
        EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_InApp_Fail"));
        EXPECT_EQ(Bought(ShopID::DailyShop_UnLock_1), 0);
        EXPECT_TRUE(IsVisible("DailySlot#7/oLock"));
    }
}

}  // namespace
}  // namespace game
