/*
 * Checks what the shop offers around its purchases: choosing a reward, the three gifts after a
 * first purchase, timed offers and the lists of possible contents. The tests open popups by script
 * or by calling ShopPopups, then read both the screen and the stored data. Days pass by moving the
 * server time forward, and a popup or scene is opened again afterwards so that it takes up the new
 * time. Numbers in a target such as GiftDay#1 count from 1.
 */
#include "driver/targets.h"
#include "engine/scene/templates.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/red_dots.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/local_saving.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

constexpr ShopID kHeroOffer{20001};  // a timed offer of 48 hours

using Offers = ShopTest;

TEST_F(Offers, AChooseOneRewardWaitsForAPickAndStoresIt) {
    OpenShop();
    // Captured by reference, and set when the choice has been confirmed.
    bool done = false;
    ShopPopups::CheckSelectionPackage(
        {Reward::GetReward(RewardType::SelectTower, 1, ToInt(TowerGrade::Rare))}, &owner,
        [&done] { done = true; });
    Play("wait 0.5");
    const std::vector<UnitType> rare = TowerHelper::GetGradeTowers(TowerGrade::Rare);
    // One element for each tower of the grade, and no button to confirm with until one of them is
    // picked.
    EXPECT_EQ(driver::FindVisible("Popup_SelectReward/uiElement").size(), rare.size());
    EXPECT_FALSE(IsVisible("Popup_SelectReward/oBtnSelect"));
    // Neither the back key nor the backdrop takes the choice away.
    Play("key Escape; wait 0.3");
    EXPECT_TRUE(IsVisible("Popup_SelectReward"));
    // Two picks in a row, to show that the later one replaces the earlier. Element 2 is index 1 of
    // the grade's towers, which is what the last check expects to find stored.
    Play("tap Popup_SelectReward/uiElement#3; tap Popup_SelectReward/uiElement#2; wait 0.2");
    Play("tap Popup_SelectReward/oBtnSelect; wait 0.3");
    EXPECT_TRUE(done);
    EXPECT_FALSE(IsVisible("Popup_SelectReward"));
    EXPECT_THAT(LocalSaving::GetEtc().rewardSelection.l_towers, testing::ElementsAre(rare.at(1)));
}

TEST_F(Offers, TheFirstPurchaseGiftPaysOnceADayForThreeDays) {
    OpenShop();
    Play("popup Popup_FirstBuy; wait 0.3");
    EXPECT_TRUE(IsVisible("Popup_FirstBuy/oBtnShop"));
    // Before a purchase, the gift button answers with a warning instead of a gift.
    Play("tap Popup_FirstBuy/GiftDay#1/btnGet; wait 0.3");
    EXPECT_EQ(TextOf("ToastManager/bubble"), Lan::Get("FirstBuy_Warning"));
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                    API::InApp(ShopID::Shop_Dia_1, {&owner, done});
                }).success);

    // The three claims fall at this time and at 24 and 48 hours after it.
    DateTime day = ServerManager::GetServerTime();
    for (int claim = 0; claim < 3; ++claim) {
        SCOPED_TRACE(claim);
        ServerManager::SetServerTime(day);
        // Closing and showing the popup again makes it take up the time just set.
        PopUpManager::HideAll();
        Play("popup Popup_FirstBuy; wait 0.3");
        EXPECT_FALSE(IsVisible("Popup_FirstBuy/oBtnShop"));
        Play(fmt::format("tap Popup_FirstBuy/GiftDay#{}/btnGet; wait 1", claim + 1));
        // The stored value is the number of gifts claimed so far: 1, 2 and then 3.
        EXPECT_EQ(CostData::info().GetEtc(EtcType::FirstPurchase), claim + 1);
        // Closes the rewards popup alone, since the gift popup beneath it is examined next.
        PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
        Play("wait 0.3");
        // After the third gift there is no next one to look for. Otherwise the next gift is claim
        // + 2, because claim counts from 0 and the targets from 1.
        if (claim < 2) {
            // The next gift waits for the next day.
            EXPECT_FALSE(IsVisible(fmt::format("Popup_FirstBuy/GiftDay#{}/btnGet", claim + 2)));
            EXPECT_TRUE(IsVisible("Popup_FirstBuy/tLeftTime"));
        }
        day = day.AddHours(24);
    }
    // All three are claimed: it closes and stays closed.
    EXPECT_FALSE(IsVisible("Popup_FirstBuy"));
    Play("popup Popup_FirstBuy; wait 0.3");
    EXPECT_FALSE(IsVisible("Popup_FirstBuy"));
}

TEST_F(Offers, TheGiftsRedDotShowsOnceADayAfterAPurchaseUntilTheThirdGift) {
    // Enters the lobby afresh before reading the ticker, so the answer reflects the current time
    // and claims.
    const auto dot = [this] {
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        return RedDots::GetTicker(TickerType::FirstBuy);
    };
    EXPECT_FALSE(dot());
    ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                    API::InApp(ShopID::Shop_Dia_1, {&owner, done});
                }).success);
    DateTime day = ServerManager::GetServerTime();
    for (int claim = 0; claim < 3; ++claim) {
        SCOPED_TRACE(claim);
        ServerManager::SetServerTime(day);
        EXPECT_TRUE(dot());
        // Claims through the API, without the popup, because the dot is what is under test here.
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) {
                        API::FirstBuyPackage(day, {&owner, done});
                    }).success);
        EXPECT_FALSE(dot());
        day = day.AddHours(24);
    }
    // A fourth day, 72 hours after the first: a new day alone does not bring the dot back once the
    // three gifts are claimed.
    ServerManager::SetServerTime(day);
    EXPECT_FALSE(dot());
}

TEST_F(Offers, ANewOfferFliesToTheGamePagesOffersOnlyWhenClosedThere) {
    // Over the lobby's pages, under its popups.
    const auto flying = [] { return !driver::FindVisible("00.Lobby/LobbyUI/Ef_Fly").empty(); };
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    // The flight starts when the popup is closed, so it is looked for 0.1 seconds after that tap
    // and must be over one second later.
    ShopPopups::AddHotDealAndShowPackagePopup(kHeroOffer, ServerManager::GetServerTime());
    Play("wait 0.5; tap Popup_NewPackage/close; wait 0.1");
    EXPECT_TRUE(flying());
    Play("wait 1");
    EXPECT_FALSE(flying());

    OpenShop();
    ShopPopups::AddHotDealAndShowPackagePopup(kHeroOffer, ServerManager::GetServerTime());
    Play("wait 0.5; tap Popup_NewPackage/close; wait 0.1");
    EXPECT_FALSE(flying());
    // The offers popup lists it once, with its time left.
    Play("popup Popup_HotDeal; wait 0.3");
    // The same offer was added twice, once in the lobby and once in the shop, yet takes up a
    // single entry.
    EXPECT_EQ(driver::FindVisible("Popup_HotDeal/UiShopPack_Hero").size(), 1u);
}

TEST_F(Offers, DropListsAndBoxContentsFillTheirGrids) {
    OpenShop();
    // A random hero of a grade: each hero of it, with an even share.
    const std::vector<UnitType> legends = HeroHelper::GetGradeHeroes(HeroGrade::Legend);
    // The last argument is the grade; the popup's list is compared with the heroes of
    // HeroGrade::Legend.
    PopUpManager::Show<Popup_RewardInfo>()->SetReward(Reward::GetReward(RewardType::RandHero, 1, 2));
    Play("wait 0.3; tap Popup_RewardInfo/oItemList; wait 0.3");
    const std::vector<Node*> cells = driver::FindVisible("Popup_ItemList/uiElement");
    ASSERT_EQ(cells.size(), legends.size());
    // With four such heroes, for example, each cell would read 25.00%.
    EXPECT_EQ(TextOf("Popup_ItemList/uiElement/tCount"),
              fmt::format("{:.2f}%", 100.f / static_cast<float>(legends.size())));
    PopUpManager::HideAll();

    // The item box at the player's level: the chances add up to all.
    Play("tap boxItem/btnList; wait 0.3");
    double sum = 0;
    for (const Node* cell : driver::FindVisible("Popup_ItemList/uiElement")) {
        const std::string shown = driver::TextOf(*cell->Find("tCount"));
        // Drops the percent sign at the end before adding up.
        sum += std::stod(shown.substr(0, shown.size() - 1));
    }
    // The chances are rounded for display, so a small gap to 100 is allowed.
    EXPECT_NEAR(sum, 100, 0.05);
    PopUpManager::HideAll();

    // What a stage drops: items and pets, without chances.
    for (int training = 0; training < 3; ++training) {
        Played(MapHelper::GetMapID(MapType::Tuto, training), training, /*won=*/true);
    }
    Play(fmt::format("scene {}; wait 1; popup Popup_Dungeon; wait 0.5; tap stageList/drops; wait 0.5",
                     SceneManager::kLobby));
    ASSERT_TRUE(IsVisible("Popup_ItemList"));
    EXPECT_EQ(TextOf("Popup_ItemList/tExplain"), Lan::Get("Str_AcquisionItemEx"));
    EXPECT_FALSE(driver::FindVisible("Popup_ItemList/uiElement").empty());
    // The label that holds a chance in the lists above stays empty here.
    EXPECT_EQ(TextOf("Popup_ItemList/uiElement/tCount"), "");
}

}  // namespace
}  // namespace game
