/*
 * Sells extra storage room through a confirmation popup. The two TryAddInventory functions pass a
 * package and a text key to OfferStorage, which fills the popup and gives it the purchase as a
 * callback. Nothing is bought until the player confirms, and a successful purchase ends in the
 * reward popup.
 */
#include "game/lobby_pages/shop/storage_offers.h"

#include "engine/ui/label.h"
#include "game/catalogue/shop_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/transactions/api.h"

namespace game {

// Asks before a package is taken: what it gives, and its price.
class Popup_BuyInApp : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        tExplain = node()->Find<Label>("tExplain");
        tPrice = node()->Find<Label>("tPrice");
        Expose("OnClick_Confirm", &Popup_BuyInApp::OnClick_Confirm);
    }

    void SetUi(const std::string& explain, const std::string& price, std::function<void()> callBack) {
        tExplain->SetText(explain);
        tPrice->SetText(price);
        onClickYes = std::move(callBack);
    }

    // More room in a storage: the package's "Etc" is the number of slots it adds.
    static void OfferStorage(ShopID package, std::string_view explain) {
        PopUpManager::Show<Popup_BuyInApp>()->SetUi(
            Lan::Format(explain, ChartManager::GetDataInt(Chart::Chart_Shop, package, "Etc")),
            ShopHelper::GetInAppPrice(package), [package] {
                // The package is captured by value because OfferStorage has returned by then. The
                // popup manager is passed in place of the popup, which is already hidden when the
                // purchase starts.
                Page_Shop::BuyInApp(package, &PopUpManager::instance(), [](const ApiCallBack& result) {
                    if (result.success) {
                        ShopPopups::ShowRewardPopup(result.listRewards);
                    }
                });
            });
    }

private:
    void OnClick_Confirm() {
        HideUI();
        // Takes the action out before running it, so a second click on confirm finds nothing to do
        // and cannot start another purchase.
        if (const std::function<void()> action = std::exchange(onClickYes, {})) {
            action();
        }
    }

    Handle<Label> tExplain;
    Handle<Label> tPrice;
    std::function<void()> onClickYes;
};
REGISTER_COMPONENT(Popup_BuyInApp);

void PetStorage::TryAddInventory() {
    Popup_BuyInApp::OfferStorage(ShopID::PetInventory, "Str_AddPetInventory");
}

void HouseStorage::TryAddInventory() {
    Popup_BuyInApp::OfferStorage(ShopID::ConsumableInventory, "Str_AddConsumableInventory");
}

}  // namespace game
