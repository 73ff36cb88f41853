#pragma once

#include <functional>
#include <memory>

#include "game/catalogue/shop_types.h"
#include "game/foundation/popups/ui_popup.h"
#include "services/store.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// The store that packages priced in money are bought in: the game's own stand-in, whose sheet is
// Popup_Purchase, until a platform's store is plugged in with Use.
class InAppStore {
public:
    static services::Store& Get();
    static void Use(std::unique_ptr<services::Store> store);

    // A package as the store's sheet shows it: its name, a line that says which hero, tower or pass it is
    // for, its price and a picture. Throws for a package not sold for money.
    static services::StoreProduct ProductOf(ShopID shopID);
};

// The stand-in store's purchase sheet: the product, its price, Buy and Cancel. Closing it in any other way
// (its cross, the backdrop, the back key) cancels, as a platform's sheet does.
class Popup_Purchase : public UIPopUp {
public:
    void SetUi(const services::StoreProduct& product, std::function<void(bool buy)> answer);

    void Load(const Element& element) override;
    void HideUI() override;

private:
    void OnClick_Buy();

    Handle<Label> tName;
    Handle<Label> tExplain;
    Handle<Label> tPrice;
    Handle<Image> picture;
    std::function<void(bool)> answer_;
};

}  // namespace game
