/*
 * Checks the daily tab of the shop: how it fills its slots, sells them, unlocks the last ones and
 * limits its rerolls. The tests tap the slots on the page and read the outcome from the player's
 * data through Shop(), so they cover both sides of a purchase. Slots on the page are numbered from
 * 1 and products in the data from 0, so DailySlot#2 goes with index 1. Data altered through Change
 * is followed by OpenShop, which shows the tab anew.
 */
#include "backend/protocol.h"
#include "driver/targets.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/cost_data.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

using DailyShop = ShopTest;

// Refers to the live data, so a value needed for comparison after a purchase or a refresh has to
// be copied out first.
const CostData::DailyShop& Shop() {
    return CostData::info().dailyShop;
}

TEST_F(DailyShop, AShortOrUnfilledShopIsRefreshedWhenShown) {
    OpenShop("tabDaily");
    ASSERT_EQ(std::ssize(Shop().l_p), CostData::DailyShop::P_MAX);
    EXPECT_EQ(driver::FindVisible("Page_Shop/DailySlot").size(), 9u);
    const int refreshes = Shop().i;
    // One product short is enough to make the next showing refill the shop.
    Change([] { CostData::info().dailyShop.l_p.pop_back(); });
    OpenShop("tabDaily");
    EXPECT_EQ(Shop().i, refreshes + 1);
    EXPECT_EQ(std::ssize(Shop().l_p), CostData::DailyShop::P_MAX);
}

TEST_F(DailyShop, ASlotIsBoughtOnceAndTheFreeOneWantsAnAdvertisement) {
    // Both currencies are granted because the price type of a slot is read from its product and
    // not fixed here.
    Grant(RewardType::Gold, 100'000);
    Grant(RewardType::Dia, 10'000);
    OpenShop("tabDaily");
    // The first slot is free: without an advertisement to show, nothing is granted.
    ASSERT_TRUE(Shop().l_p[0].IsFree());
    EXPECT_FALSE(IsVisible("DailySlot#1/oBuy"));
    Play("tap DailySlot#1/oAD; wait 0.5");
    EXPECT_EQ(Shop().l_p[0].b, 0);

    // A copy, since the purchase changes the product in the live data.
    const CostData::DailyShop::Product second = Shop().l_p[1];
    const std::int64_t before = Held(second.GetPriceType());
    Play("tap DailySlot#2/oBuy; wait 1");
    EXPECT_EQ(Shop().l_p[1].b, 1);
    EXPECT_EQ(Held(second.GetPriceType()), before - second.GetPrice());
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem));
    // The rewards popup is cleared away before the slot beneath it is examined.
    PopUpManager::HideAll();
    // Bought, it shows its mark and neither button.
    Play("wait 0.3");
    EXPECT_TRUE(IsVisible("DailySlot#2/oComplete"));
    EXPECT_FALSE(IsVisible("DailySlot#2/oBuy"));

    // With the advertisements bought off, the free slot is taken at once.
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) { API::InApp(ShopID::NoAds, {&owner, done}); }).success);
    OpenShop("tabDaily");
    Play("tap DailySlot#1/oAD; wait 1");
    EXPECT_EQ(Shop().l_p[0].b, 1);
}

TEST_F(DailyShop, TheLastSlotsUnlockInOrderAndRerollsStopAtTheirLimit) {
    OpenShop("tabDaily");
    EXPECT_TRUE(IsVisible("DailySlot#7/oLock"));
    EXPECT_TRUE(IsVisible("DailySlot#7/oBtnUnLock"));
    // Slot 8 is locked too, but gets its button once slot 7 is open.
    EXPECT_FALSE(IsVisible("DailySlot#8/oBtnUnLock"));
    Play("tap DailySlot#7/oBtnUnLock");
    BuyOnSheet();
    EXPECT_TRUE(CostData::info().IsPackage(ShopID::DailyShop_UnLock_1));
    EXPECT_FALSE(IsVisible("DailySlot#7/oLock"));
    EXPECT_TRUE(IsVisible("DailySlot#8/oBtnUnLock"));

    // With 2 stored here the label reads 0 / 2, so the tap on btnReset below meets a limit already
    // reached.
    Change([] { CostData::info().dailyShop.r_c = 2; });
    OpenShop("tabDaily");
    EXPECT_EQ(TextOf("Page_Shop/tAdCount"), "0 / 2");
    const std::vector<int> rows = [] {
        std::vector<int> ids;
        for (const auto& product : Shop().l_p) {
            ids.push_back(product.p_id);
        }
        return ids;
    }();
    // With NoAds bought, a missing advertisement cannot be what stops the reroll; the limit is the
    // one reason left.
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) { API::InApp(ShopID::NoAds, {&owner, done}); }).success);
    Play("tap btnReset; wait 1");
    EXPECT_EQ(Shop().r_c, 2);
    EXPECT_EQ(Shop().l_p.front().p_id, rows.front());
}

TEST_F(DailyShop, AFailedPurchaseSaysSoAndLeavesTheSlotForSale) {
    Grant(RewardType::Gold, 100'000);
    Grant(RewardType::Dia, 10'000);
    OpenShop("tabDaily");
    const CostData::DailyShop::Product second = Shop().l_p[1];
    const std::int64_t before = Held(second.GetPriceType());
    // The refusal stays in force until Heal, so the first tap fails and the same tap succeeds
    // afterwards.
    faults().Refuse("storage.write", backend::errors::kForbidden);
    Play("tap DailySlot#2/oBuy; wait 2");
    // This error brings no network popup; the toast is what tells the player.
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Network));
    EXPECT_EQ(TextOf("ToastManager/bubble"), Lan::Get("Network_Error"));
    EXPECT_EQ(Shop().l_p[1].b, 0);
    EXPECT_EQ(Held(second.GetPriceType()), before);
    faults().Heal();
    Play("tap DailySlot#2/oBuy; wait 1");
    EXPECT_EQ(Shop().l_p[1].b, 1);
    EXPECT_EQ(Held(second.GetPriceType()), before - second.GetPrice());
}

// The unlock button stands where the price of an open slot stands; the slots that wait behind it keep their
// prices, dimmed under the lock.
TEST_F(DailyShop, ALockedSlotsUnlockButtonCoversNoPrice) {
    OpenShop("tabDaily");
    for (int slot = 7; slot <= 9; ++slot) {
        SCOPED_TRACE(slot);
        const std::string name = fmt::format("DailySlot#{}", slot);
        // Compares a button and a price where both are visible in the same slot; a slot that lacks
        // either one adds no check.
        for (const Node* button : driver::FindVisible(name + "/oBtnUnLock")) {
            for (const Node* price : driver::FindVisible(name + "/tPrice")) {
                EXPECT_FALSE(driver::ScreenRectOf(*button).Overlaps(driver::ScreenRectOf(*price)));
            }
        }
    }
    // Without these two checks, a page showing no button and no price would pass the loop above.
    EXPECT_TRUE(IsVisible("DailySlot#7/oBtnUnLock"));
    EXPECT_TRUE(IsVisible("DailySlot#8/tPrice"));
}

}  // namespace
}  // namespace game
