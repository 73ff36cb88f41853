#include "driver/targets.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

using ShopPage = ShopTest;

bool OnScreen(std::string_view target) {
    return !driver::FindVisible(target).empty() &&
           driver::ScreenRectOf(*driver::FindVisible(target).front()).min.x == 0;
}

TEST_F(ShopPage, OpensOnTheBoxesFromTheBarAndOnTheGemsFromEveryPlusAndNoAds) {
    // The tickets show once the training is done.
    for (int training = 0; training < 3; ++training) {
        Played(MapHelper::GetMapID(MapType::Tuto, training), training, /*won=*/true);
    }
    Play(fmt::format("scene {}; wait 1; tap btnShop; wait 1", SceneManager::kLobby));
    EXPECT_TRUE(OnScreen("Page_Shop"));
    EXPECT_TRUE(IsVisible("Page_Shop/boxItem"));
    for (const char* way : {"tap btnGame; wait 1; tap oBtnBuyDia", "tap btnGame; wait 1; tap oNoAds",
                            "tap btnGame; wait 1; tap battle; wait 0.5; tap Popup_Dungeon/addTicket"}) {
        SCOPED_TRACE(way);
        Play(fmt::format("{}; wait 1", way));
        EXPECT_TRUE(OnScreen("Page_Shop"));
        EXPECT_TRUE(IsVisible("Page_Shop/dia"));
        EXPECT_FALSE(IsVisible("Page_Shop/boxItem"));
        Play("tap tabBox; wait 0.3");
    }
}

}  // namespace
}  // namespace game
