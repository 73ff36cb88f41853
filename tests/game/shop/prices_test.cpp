/*
 * Opens the places that sell for money and checks that each button's text contains the price
 * ShopHelper gives for its package. The cases form a table of opening script, button path and
 * package id, and one loop plays and compares them. Every script starts from the lobby scene or
 * from a popup command, and popups are hidden between cases, so no case builds on the one before.
 */
#include <gmock/gmock.h>

#include "game/catalogue/shop_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

using Prices = ShopTest;

// What a button that sells for money says: the price that the store will ask.
TEST_F(Prices, EveryButtonThatSellsForMoneyShowsItsPrice) {
    struct Priced {
        std::string open;
        const char* button;
        ShopID package;
    };
    // Returns the script as text instead of playing it as OpenShop does, because the table is
    // filled before the loop plays any of it.
    const auto shop = [](std::string_view tab) {
        return fmt::format("scene {}; wait 1; tap btnShop; wait 1; tap {}; wait 0.5", SceneManager::kLobby,
                           tab);
    };
    const Priced kPriced[] = {
        {shop("tabDaily"), "DailySlot#7/oBtnUnLock", ShopID::DailyShop_UnLock_1},
        {shop("tabPack"), "HeroSelectCard#1/oBtnBuy", ShopHelper::GetShopID(PackageType::HeroSelect, 102)},
        {shop("tabPack"), "TowerSelectCard#1/oBtnBuy", ShopHelper::GetShopID(PackageType::TowerSelect, 601)},
        {shop("tabEtc"), "noAds/oBtnBuy", ShopID::NoAds3},
        {shop("tabEtc"), "dia/ShopEntry#1/buy", ShopID::Shop_Dia_1},
        {shop("tabEtc"), "dia/ShopEntry#6/buy", ShopID::Shop_Dia_6},
        {shop("tabEtc") + "; wheel _scrollRect 10; wait 0.5", "Page_Shop/speed", ShopID::AddSpeed},
        {shop("tabEtc") + "; wheel _scrollRect 10; wait 0.5", "exp2x/oBtnBuy", ShopID::Exp2x},
        {"popup Popup_GoblinShop; wait 0.5", "_uiShopPackage#2/oBtnBuy", ShopID{70001}},
        {"popup Popup_EventShop; wait 0.5", "Popup_EventShop/oBtnBuy", ShopID{96001}},
        {"popup Popup_BattlePass; wait 0.5", "stagePass/oBtnBuyBattle", ShopID::Pass_NormalStage},
        {"popup Popup_BattlePass; wait 0.5; tap tabLevel", "levelPass/oBtnBuyBattle", ShopID::Pass_AccountLv},
        {"popup Popup_SeasonPass; wait 0.5", "Popup_SeasonPass/oBtnBuyBattle", ShopID::SeasonPass_1},
        {"popup Popup_SeasonPass; wait 0.5", "Popup_SeasonPass/oBtnBuyDark", ShopID::SeasonPass_2},
    };
    for (const Priced& priced : kPriced) {
        SCOPED_TRACE(priced.button);
        PopUpManager::HideAll();
        Play(priced.open);
        // A missing button ends the whole test here, before its text is read.
        ASSERT_TRUE(IsVisible(priced.button));
        // A substring match leaves room for other text around the price.
        EXPECT_THAT(TextOf(priced.button), testing::HasSubstr(ShopHelper::GetInAppPrice(priced.package)));
    }
}

}  // namespace
}  // namespace game
