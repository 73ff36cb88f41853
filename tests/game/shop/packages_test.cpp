/*
 * Checks the packs, chosen heroes, currencies and storage room that the shop sells, and the limits
 * on buying them again. Some purchases go straight to the API through Take, to set up a state;
 * those under test start from a button and are completed with BuyOnSheet. Purchase counts in
 * CostData then tell whether a sale went through. After a purchase the popups are hidden, so that
 * the page beneath can be read and tapped.
 */
#include "driver/targets.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby_pages/shop/storage_offers.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
#include "game/player/shop_rules.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

constexpr ShopID kDailyGoblin{70001};  // three a day
constexpr ShopID kHeroOffer{20001};    // in the heroes' group
constexpr ShopID kTowerOffer{40615};   // in the towers' group

class Packages : public ShopTest {
protected:
    // Buys without the page or the purchase sheet and waits for the answer, so the data is up to
    // date when the call returns.
    void Take(ShopID shopID) {
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) { API::InApp(shopID, {&owner, done}); }).success);
    }
    static int Bought(ShopID shopID) { return CostData::info().GetShopBuyCount(shopID); }
};

TEST_F(Packages, ACompleteGoblinPackRefusesItsButtonEvenWhenNothingCoversIt) {
    // Two of the three daily purchases are used up here, which leaves one for the button.
    Take(kDailyGoblin);
    Take(kDailyGoblin);
    OpenShop();
    Play("popup Popup_GoblinShop; wait 0.5");
    EXPECT_EQ(TextOf("_uiShopPackage#2/tLeftCnt"), Lan::Format("Str_LeftCount_Num", 1));
    Play("tap _uiShopPackage#2/oBtnBuy");
    BuyOnSheet();
    ASSERT_EQ(Bought(kDailyGoblin), 3);
    // The popup is shown again so that it draws the pack as complete.
    PopUpManager::HideAll();
    Play("popup Popup_GoblinShop; wait 0.5");
    EXPECT_TRUE(IsVisible("_uiShopPackage#2/oComplete"));
    // Were the cover lost, the button would still give nothing more.
    driver().Find("_uiShopPackage#2/oComplete")->SetActive(false);
    // No purchase sheet may appear and the count must stay at 3, so the refusal comes from the
    // button's own handling and not from the cover.
    Play("tap _uiShopPackage#2/oBtnBuy; wait 1");
    EXPECT_FALSE(IsVisible("Popup_Purchase"));
    EXPECT_EQ(Bought(kDailyGoblin), 3);
}

TEST_F(Packages, TimedOffersShowInTheirGroupUntilTheyEndOrAreBought) {
    const DateTime now = ServerManager::GetServerTime();
    // With noPopup set, the offers are added without a popup that would lie over the shop.
    ShopPopups::AddHotDealAndShowPackagePopup(kHeroOffer, now, /*noPopup=*/true);
    ShopPopups::AddHotDealAndShowPackagePopup(kTowerOffer, now, /*noPopup=*/true);
    OpenShop("tabPack");
    // The tab first shows the offers of both groups.
    EXPECT_EQ(driver::FindVisible("Page_Shop/UiShopPack_Hero").size(), 1u);
    EXPECT_EQ(driver::FindVisible("Page_Shop/UiShopPack_Tower").size(), 1u);
    // The towers' group leaves out the heroes' one, but not the cards to choose.
    Play("tap groups/Tab#3; wait 0.3");
    EXPECT_TRUE(driver::FindVisible("Page_Shop/UiShopPack_Hero").empty());
    EXPECT_EQ(driver::FindVisible("Page_Shop/UiShopPack_Tower").size(), 1u);
    EXPECT_TRUE(IsVisible("Page_Shop/HeroSelectCard"));

    Play("wheel _scrollRect 10; wait 0.3; tap UiShopPack_Tower/oBtnBuy");
    BuyOnSheet();
    EXPECT_EQ(Bought(kTowerOffer), 1);
    PopUpManager::HideAll();
    // Back on the first tab, the tower offer is missing because it was bought, not because of the
    // group chosen.
    Play("tap groups/Tab#1; wait 0.3");
    EXPECT_TRUE(driver::FindVisible("Page_Shop/UiShopPack_Tower").empty());
    // An offer ends when its hours run out.
    ServerManager::SetServerTime(now.AddHours(49));
    // 49 hours is one more than the 48 the hero offer lasts. That offer was not bought, so its
    // time alone removes it.
    OpenShop("tabPack");
    EXPECT_TRUE(driver::FindVisible("Page_Shop/UiShopPack_Hero").empty());
}

TEST_F(Packages, AChosenHeroIsBoughtOnceAPeriodAndTheOthersOfItsGradeStayForSale) {
    OpenShop("tabPack");
    const auto rare = [] { return "HeroSelectCard#2"; };
    // The card starts with hero 107, so a purchase made on it must be counted under this ID.
    const ShopID first = ShopHelper::GetShopID(PackageType::HeroSelect, 107);
    Play(fmt::format("tap {}/oBtnBuy", rare()));
    BuyOnSheet();
    EXPECT_EQ(Bought(first), 1);
    PopUpManager::HideAll();
    Play("wait 0.3");
    EXPECT_TRUE(IsVisible(fmt::format("{}/oComplete", rare())));
    // In the expected number, the count takes off 1 if the new hero belongs to this grade and 0 if
    // it does not.
    Play(fmt::format("tap {}/btnChange; wait 0.5", rare()));
    // The new hero is never among the choices.
    EXPECT_EQ(driver::FindVisible("Popup_UnitSelect/hero").size(),
              HeroHelper::GetGradeHeroes(HeroGrade::Rare).size() -
                  std::ranges::count(HeroHelper::GetGradeHeroes(HeroGrade::Rare), HeroHelper::NEW_HERO));
    Play("tap Popup_UnitSelect/hero#2; wait 0.5");
    // The completed mark belongs to the hero bought, not to the card: with another hero chosen,
    // the card is for sale again.
    EXPECT_FALSE(IsVisible(fmt::format("{}/oComplete", rare())));
}

TEST_F(Packages, TheCurrencyTabMarksFirstPurchasesAndSellsTicketsForGems) {
    // The speed entry is absent at 5 and present at 6, so the two values stand on either side of
    // its condition.
    Change([] { QuestData::info().p = 5; });
    OpenShop("tabEtc");
    EXPECT_FALSE(IsVisible("Page_Shop/speed"));
    EXPECT_TRUE(IsVisible("dia/ShopEntry#1/oEtc"));
    // This purchase is what removes the first-purchase mark from the entry.
    Take(ShopID::Shop_Dia_1);
    Change([] { QuestData::info().p = 6; });
    OpenShop("tabEtc");
    EXPECT_TRUE(IsVisible("Page_Shop/speed"));
    EXPECT_FALSE(IsVisible("dia/ShopEntry#1/oEtc"));

    // A ticket pack that costs every gem held is bought.
    const std::int64_t price = ShopRules::GetPrice(ShopID::Shop_Ticket_1);
    // Exactly the price and not one gem more, which tests the edge where the gems held equal the
    // cost.
    Change([price] { CostData::info().SetReward(Reward::GetReward(RewardType::Dia, price)); });
    const std::int64_t tickets = Held(RewardType::Ticket);
    Play("wheel _scrollRect 10; wait 0.3; tap ticket/ShopEntry#1/buy; wait 1");
    EXPECT_EQ(Held(RewardType::Dia), 0);
    EXPECT_GT(Held(RewardType::Ticket), tickets);
}

TEST_F(Packages, WithoutAdvertisementsOneTapTakesEveryClaimLeftToday) {
    Take(ShopID::NoAds);
    OpenShop("tabEtc");
    EXPECT_EQ(TextOf("dia/ShopAdEntry/_uiShopAd/tAdCount"), "3/3");
    // Read after NoAds is taken, so that the difference below comes from the claims alone.
    const std::int64_t gems = Held(RewardType::Dia);
    Play("tap dia/ShopAdEntry/_uiShopAd; wait 1");
    // Three claims of 30 gems each, 90 in all, from a single tap.
    EXPECT_EQ(Held(RewardType::Dia), gems + std::int64_t{3} * 30);
    PopUpManager::HideAll();
    Play("wait 0.3");
    EXPECT_EQ(TextOf("dia/ShopAdEntry/_uiShopAd/tAd"), Lan::Get("Str_Ready"));
    // Used up, it counts down to the next day.
    EXPECT_THAT(TextOf("dia/ShopAdEntry/_uiShopAd/tAdCount"), testing::HasSubstr(":"));
    Play("tap dia/ShopAdEntry/_uiShopAd; wait 1");
    // The second tap finds no claim left and must add nothing.
    EXPECT_EQ(Held(RewardType::Dia), gems + std::int64_t{3} * 30);
}

TEST_F(Packages, AFullPetStorageOffersMoreRoom) {
    // Copied before the purchase, which raises the stored value by 50.
    const int room = PetData::info().s;
    OpenShop();
    // Called directly, so the offer appears without the storage having to be filled first.
    PetStorage::TryAddInventory();
    Play("wait 0.5");
    ASSERT_TRUE(IsVisible("Popup_BuyInApp"));
    EXPECT_EQ(TextOf("Popup_BuyInApp/tPrice"), ShopHelper::GetInAppPrice(ShopID::PetInventory));
    Play("tap Popup_BuyInApp/confirm");
    BuyOnSheet();
    EXPECT_EQ(PetData::info().s, room + 50);
}

}  // namespace
}  // namespace game
