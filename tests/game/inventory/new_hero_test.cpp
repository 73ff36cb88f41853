#include <functional>
#include <vector>

#include "driver/targets.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/collection/heroes/popup_new_hero.h"
#include "game/display/hero_display.h"
#include "game/player/cost_data.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/server/storage_results.h"
#include "gear.h"

namespace game {
namespace {

class NewHero : public Gear {
protected:
    void Take(ShopID shopID) {
        ASSERT_TRUE(Await<ApiCallBack>([&](auto done) { API::InApp(shopID, {&owner, done}); }).success);
    }
    void Change(std::function<void()> change) {
        ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                        ServerManager::instance().StorageChange(std::move(change), &owner, done);
                    }).success);
    }
    // Through the event's fold-out on the game page, as a player would.
    Popup_NewHero* Open() {
        // Closes whatever is open, and the offers that greet a player one after another.
        for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
            Play("key Escape; wait 0.5");
        }
        Play("tap oBtnEvent; wait 0.3; tap oBtnNewHero; wait 1");
        return Shown<Popup_NewHero>(PopUpState::Popup_NewHero);
    }
    // Card i's mark of a bought package, off screen or not.
    static bool Marked(Popup_NewHero* popup, size_t card) {
        return popup->node()->Find("snap")->children().at(card)->Find("oEtc")->IsActiveSelf();
    }
};

TEST_F(NewHero, OpensOnTheFirstPackageNotBoughtAndMarksTheBoughtOnes) {
    Take(ShopID::New_Hero_1);
    Change([] { QuestData::info().p = 30; });  // the events are open
    EnterLobby();
    Popup_NewHero* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->packages(),
              (std::vector{ShopID::New_Hero_1, ShopID::New_Hero_2, ShopID::New_Hero_3, ShopID::New_Hero_4}));
    EXPECT_EQ(TextOf("Popup_NewHero/tHeroName"), HeroDisplay::GetHeroName(HeroHelper::NEW_HERO));
    EXPECT_EQ(popup->page(), 1);
    EXPECT_TRUE(Marked(popup, 0));
    EXPECT_FALSE(Marked(popup, 1));

    // The card in the middle sells its own package, and is marked at once.
    Play("tap Popup_NewHero/snap/UiShopPack_Hero#2/oBtnBuy");
    BuyOnSheet();
    EXPECT_EQ(CostData::info().GetShopBuyCount(ShopID::New_Hero_2), 1);
    EXPECT_EQ(CostData::info().GetShopBuyCount(ShopID::New_Hero_3), 0);
    EXPECT_TRUE(Marked(popup, 1));
    EXPECT_EQ(Open()->page(), 2);

    // With everything bought the row stays where it was.
    Take(ShopID::New_Hero_3);
    Take(ShopID::New_Hero_4);
    EXPECT_EQ(Open()->page(), 2);
    for (size_t card = 0; card < 4; ++card) {
        EXPECT_TRUE(Marked(popup, card)) << card;
    }

    Play("tap oBtnGrowth; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_NewHeroGrowth"));
}

}  // namespace
}  // namespace game
