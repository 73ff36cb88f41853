#pragma once

#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Carousel;
class Label;
}  // namespace engine

namespace game {

class UiShopPackage;

// The newest hero and its welcome packages, one card at a time; it opens on the first package not yet bought.
class Popup_NewHero : public UIPopUp {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void ShowUI() override;
    void OnAnimFinished() override;

    const std::vector<ShopID>& packages() const { return shopIDs; }
    // The card in the middle of the row.
    int page() const;

private:
    static constexpr float kSnapSeconds = 0.3f;

    std::vector<UiShopPackage*> cards() const;
    void OnClick_GrowthMission();

    Handle<Carousel> snap;
    Handle<Label> tHeroName;
    std::vector<ShopID> shopIDs;
};

}  // namespace game
