/*
 * Shows the newest hero's name above a snapping row of shop package cards. Load checks the package
 * IDs from the template, OnCreate builds a card for each in the same order, and ShowUI refreshes
 * the cards at every opening. Once the opening animation ends, the row slides to the first package
 * not yet bought. Cards and shopIDs are matched by position, so their orders must stay equal.
 */
#include "game/collection/heroes/popup_new_hero.h"

#include "engine/core/strings.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/catalogue/hero_helper.h"
#include "game/display/hero_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby_pages/shop/ui_shop_package.h"
#include "game/player/cost_data.h"

namespace game {

REGISTER_COMPONENT(Popup_NewHero);

void Popup_NewHero::Load(const Element& element) {
    UIPopUp::Load(element);
    snap = node()->Find<Carousel>("snap");
    tHeroName = node()->Find<Label>("tHeroName");
    // The template names the packages, in the order their cards stand.
    for (const std::string& word : element.Words("packages")) {
        const std::optional<int> id = engine::ParseInt(word);
        if (!id || !ChartManager::IsIDExist(Chart::Chart_Shop, *id)) {
            element.Fail(fmt::format("packages: \"{}\" is not a package of the shop", word));
        }
        shopIDs.push_back(ShopID{*id});
    }
    Expose("OnClick_GrowthMission", [this] { OnClick_GrowthMission(); });
}

void Popup_NewHero::OnCreate() {
    UIPopUp::OnCreate();
    tHeroName->SetText(HeroDisplay::GetHeroName(HeroHelper::NEW_HERO));
    for (const ShopID id : shopIDs) {
        ShopPopups::InstantiatePack(id, snap->node());
    }
}

// Child order is kept and children without a UiShopPackage are skipped, so an index here is a
// card's position among the cards, not among the raw children.
std::vector<UiShopPackage*> Popup_NewHero::cards() const {
    std::vector<UiShopPackage*> found;
    for (Node* child : snap->node()->children()) {
        if (auto* card = child->TryGet<UiShopPackage>()) {
            found.push_back(card);
        }
    }
    return found;
}

void Popup_NewHero::ShowUI() {
    UIPopUp::ShowUI();
    const std::vector<UiShopPackage*> shown = cards();
    for (size_t i = 0; i < shown.size(); ++i) {
        // Bought state is read again at each opening, so a purchase made since the last one shows
        // up.
        shown[i]->SetEtc(CostData::info().IsPackage(shopIDs[i]));
        shown[i]->SetUi(shopIDs[i]);
    }
}

void Popup_NewHero::OnAnimFinished() {
    // A bought card keeps its mark where it stands; with every package bought the row stays as it is.
    const std::vector<UiShopPackage*> shown = cards();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!CostData::info().IsPackage(shown[i]->GetShopID())) {
            // With three packages and only the first bought, i = 0 is passed over and the row
            // snaps to page 1.
            snap->SnapTo(static_cast<int>(i), kSnapSeconds);
            return;
        }
    }
}

int Popup_NewHero::page() const {
    return snap->page();
}

void Popup_NewHero::OnClick_GrowthMission() {
    PopUpManager::Show<UIPopUp>(PopUpState::Popup_NewHeroGrowth);
}

}  // namespace game
