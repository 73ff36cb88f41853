/*
 * Drives the shop page with scripted taps and drags and checks what is then in view. One test
 * enters the shop by several buttons and checks which section each one leads to. The other adds
 * offers, then drags each tab's list and checks that the following tab starts at offset zero. Page
 * parts are looked up by node path, and the waits in the scripts give the page time to move.
 */
#include "driver/targets.h"
#include "engine/ui/scroll_view.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

using ShopPage = ShopTest;

// The first visible match must have its left edge at exactly x = 0, so a page standing to one side
// does not count. With no match the result is false before front() is reached.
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
        // Back to the boxes, so that the next way in does not start from a page already showing
        // the gems.
        Play("tap tabBox; wait 0.3");
    }
}

// Each tab's list that is longer than the screen moves under a finger, and the next tab starts at its top.
TEST_F(ShopPage, ALongListScrollsUnderADragAndAnotherTabStartsAtItsTop) {
    for (const ShopID offer : {ShopID{20001}, ShopID{10001}, ShopID{40615}, ShopID{60030}}) {
        ShopPopups::AddHotDealAndShowPackagePopup(offer, ServerManager::GetServerTime(), /*noPopup=*/true);
    }
    OpenShop();
    for (const char* tab : {"tabBox", "tabPack", "tabSkin", "tabEtc", "tabDaily"}) {
        SCOPED_TRACE(tab);
        Play(fmt::format("tap {}; wait 0.5", tab));
        auto* list = driver::FindVisible("Page_Shop/_scrollRect").front()->Get<ScrollView>();
        // Read before this tab's own drag, so any offset found here would be left over from the
        // tab before.
        EXPECT_EQ(list->offset(), 0);
        // The daily offers fit.
        if (std::string_view(tab) == "tabDaily") {
            EXPECT_EQ(list->MaxOffset(), 0);
            continue;
        }
        ASSERT_GT(list->MaxOffset(), 0);
        Play("drag 270,760 270,300; wait 1");
        EXPECT_GT(list->offset(), 0);
    }
}

}  // namespace
}  // namespace game
