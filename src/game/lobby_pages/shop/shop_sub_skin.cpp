// The skin tab: every skin package, the ones still for sale first.

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/shop_helper.h"
#include "game/collection/heroes/skin_screens.h"
#include "game/display/hero_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/lobby_pages/shop/ui_shop_sub.h"
#include "game/player/hero_data.h"

namespace game {

class UiSkinShopElement : public Component {
public:
    void Load(const Element& element) override {
        heroIcon = node()->Find<Image>("heroIcon");
        heroLobbyIcon = node()->Find<Image>("heroLobbyIcon");
        tPrice = node()->Find<Label>("tPrice");
        oComplete = node()->Find("oComplete");
        Expose("OnClick_Buy", &UiSkinShopElement::OnClick_Buy);
    }

    void SetUi(ShopID id) {
        shopID = id;
        // For skin packages the chart's Etc column names the hero and Etc2 the skin. The hero
        // alone picks the icon, while the lobby picture needs both.
        const UnitType hero{ChartManager::GetDataInt(Chart::Chart_Shop, id, "Etc")};
        const int skin = ChartManager::GetDataInt(Chart::Chart_Shop, id, "Etc2");
        heroIcon->SetSprite(HeroDisplay::GetHeroIcon(hero));
        heroLobbyIcon->SetSprite(HeroDisplay::GetHeroLobby(hero, skin));
        tPrice->SetText(ShopHelper::GetInAppPrice(id));
        // This flag is also the cell's only record of ownership. IsComplete reads it back, so
        // SetUi must run before the cells are sorted.
        oComplete->SetActive(HeroData::info().IsSkin(skin));
    }

    bool IsComplete() const { return oComplete->IsActiveSelf(); }

    // The skin's own view sells it.
    void OnClick_Buy() { PopUpManager::Show<Popup_SkinBuyView>()->SetUi(shopID); }

private:
    Handle<Image> heroIcon;
    Handle<Image> heroLobbyIcon;
    Handle<Label> tPrice;
    Handle<Node> oComplete;
    ShopID shopID = ShopID::None;
};
REGISTER_COMPONENT(UiSkinShopElement);

class ShopSub_Skin : public UiShopSub {
public:
    void Load(const Element& element) override {
        listElements.emplace_back(node()->Find<UiSkinShopElement>("uiElement"));
    }

    ShopSub GetShopSub() const override { return ShopSub::Skin; }

    // The cells are filled on each showing, so a skin bought since the last one moves down the
    // next time the tab is shown.
    void Show() override {
        UiShopSub::Show();
        const std::vector<ShopID> packages = ShopHelper::GetPackageTypes(PackageType::Skin);
        for (size_t i = 0; i < packages.size(); ++i) {
            // Package i goes to cell i, which keeps listElements in chart order whatever the order
            // on screen.
            ShowCell(listElements, i)->SetUi(packages[i]);
        }
        // Owned skins sink below those for sale, each group in chart order.
        const std::vector<Handle<UiSkinShopElement>> inOrder = listElements;
        // Each owned cell goes to the end in turn. With A and C owned out of A, B, C, D, the
        // screen shows B, D, A, C. Walking the list and not the node's children keeps the moves
        // from disturbing the loop.
        for (const Handle<UiSkinShopElement>& cell : inOrder) {
            if (cell->IsComplete()) {
                cell->node()->SetAsLastSibling();
            }
        }
    }

private:
    std::vector<Handle<UiSkinShopElement>> listElements;
};
REGISTER_COMPONENT(ShopSub_Skin);

}  // namespace game
