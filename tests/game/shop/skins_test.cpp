#include "driver/targets.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/chart.h"
#include "game/player/hero_data.h"
#include "game/shop/shop_test.h"

namespace game {
namespace {

using Skins = ShopTest;

TEST_F(Skins, OwnedSkinsSinkBelowThoseForSale) {
    const std::vector<ShopID> packages = ShopHelper::GetPackageTypes(PackageType::Skin);
    ASSERT_GE(packages.size(), 3u);
    const int second = ChartManager::GetDataInt(Chart::Chart_Shop, packages[1], "Etc2");
    // A skin that came another way counts as owned all the same.
    Change([second] { HeroData::info().AddSkin(second); });
    OpenShop("tabSkin");
    const std::vector<Node*> cards = driver::FindVisible("Page_Shop/uiElement");
    ASSERT_EQ(cards.size(), packages.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        const Node* owned = cards[i]->Find("oComplete");
        EXPECT_EQ(owned->IsActiveSelf(), i + 1 == cards.size());
    }
    // A card leads to the skin's own view, where it is sold.
    Play("tap Page_Shop/uiElement; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_SkinBuyView"));
}

}  // namespace
}  // namespace game
