/*
 * Provides the store for packages priced in money, describes each package for its sheet, and runs
 * the local sheet itself. Get hands out one shared store, a LocalStore unless Use has put in
 * another. LocalStore is given ShowSheet, which opens Popup_Purchase and passes on the callback
 * that waits for the player's answer. ProductOf builds the text and picture from the shop chart.
 * The popup keeps the callback in answer_ and empties that field before calling it, so one
 * purchase gets one answer.
 */
#include "game/lobby_pages/shop/in_app_store.h"

#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/hero_display.h"
#include "game/display/reward_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/reward_tables.h"

namespace game {
namespace {

// The static inside the function is built on first use, so it does not depend on the start-up
// order of other globals. Returning a reference to the pointer lets Get fill it and Use replace
// it.
std::unique_ptr<services::Store>& Installed() {
    static std::unique_ptr<services::Store> store;
    return store;
}

void ShowSheet(const services::StoreProduct& product, std::function<void(bool)> answer) {
    PopUpManager::Show<Popup_Purchase>()->SetUi(product, std::move(answer));
}

// The paid tracks of the passes, by the pass they belong to.
const char* PassOf(ShopID shopID) {
    // The null result for other packages matters: ProductOf uses it as the test for its pass
    // branch, and then goes on to the branches below.
    switch (shopID) {
    case ShopID::Pass_NormalStage:
        return "Str_PassTab_Stage";
    case ShopID::Pass_AccountLv:
        return "Str_PassTab_Level";
    case ShopID::Pass_Event:
        return "Str_PassTab_Event";
    case ShopID::Pass_Medusa:
        return "Str_PassTab_Medusa";
    case ShopID::Pass_Penguin:
        return "Str_PassTab_Penguin";
    default:
        return nullptr;
    }
}

// The name of a package that belongs to a unit: in its name where the name has room for it, else on the
// line below.
void NameAfter(services::StoreProduct& product, const std::string& named, std::string_view key, int level) {
    // The raw text is searched for its placeholder before formatting. A text "{0} Pack {1}" takes
    // the unit's name and the level into the title; a text without "{0}" stays as it is and the
    // unit's name goes to the description.
    if (Lan::Get(key).find("{0}") != std::string::npos) {
        product.title = Lan::Format(key, named, level);
    } else {
        product.title = Lan::Get(key);
        product.description = named;
    }
}

// What has no picture of its own shows its first reward.
services::StoreProduct WithPicture(services::StoreProduct product, ShopID shopID) {
    // Runs last in ProductOf, so a picture chosen by the chart or by a branch wins. A package with
    // no rewards gets the gift icon, which also keeps front() from being called on an empty list.
    if (product.picture.empty()) {
        const std::vector<Reward> contents = RewardTables::GetPackageRewards(shopID);
        product.picture = contents.empty() ? "Icon_Gift" : RewardDisplay::GetIcon(contents.front());
    }
    return product;
}

}  // namespace

services::Store& InAppStore::Get() {
    std::unique_ptr<services::Store>& store = Installed();
    // Creation waits for the first purchase, so a store installed earlier through Use means the
    // local one is never built. An empty pointer given to Use brings the local store back here.
    if (!store) {
        store = std::make_unique<services::LocalStore>(ShowSheet);
    }
    return *store;
}

void InAppStore::Use(std::unique_ptr<services::Store> store) {
    // The previous store is destroyed by this assignment, so a reference obtained earlier from Get
    // must not be used afterwards.
    Installed() = std::move(store);
}

services::StoreProduct InAppStore::ProductOf(ShopID shopID) {
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Shop, shopID);
    services::StoreProduct product{.price = ShopHelper::GetInAppPrice(shopID)};
    // at() throws when the package has no product id, so a package missing from that table cannot
    // reach the sheet.
    product.id = ShopHelper::productIDs().at(shopID);
    const std::string& key = row.Text("Name");
    const std::string& prefab = row.Text("Prefab");
    const auto kind = PackageType{row.Int("Pack_Type")};
    // The meaning of Etc depends on the row: a unit for heroes, towers and skins, a period for
    // goblin packs, a number for map packs. The value is converted here for all rows but used as a
    // unit only in the branches that fit.
    const UnitType unit{row.Int("Etc")};
    product.picture = row.Text("Image");
    // The goblin's packs are numbered, not named.
    if (prefab == "Pack_Goblin") {
        static constexpr std::string_view kPeriods[] = {"Str_Daily", "Str_Weekly", "Str_Monthly"};
        // The clamp keeps the index inside kPeriods: 1 picks "Str_Weekly", and 7 is taken as 2,
        // "Str_Monthly". The key is then appended as plain text, not looked up in Lan.
        const int period = std::clamp(row.Int("Etc"), 0, 2);
        product.title = Lan::Format("Str_PackageName", Lan::Get(kPeriods[period])) + " " + key;
        return WithPicture(product, shopID);
    }
    product.title = Lan::Get(key);
    // The first matching branch wins, so a row that fits both a prefab test and a later ShopID
    // test is described by the prefab. Rows that match nothing keep the title and the chart's
    // picture.
    if (prefab == "UiShopPack_Hero" || kind == PackageType::HeroSelect || kind == PackageType::HeroPass) {
        NameAfter(product, HeroDisplay::GetHeroName(unit), key, row.Int("Etc2"));
        product.picture = HeroDisplay::GetHeroLobby(unit, 0);
    } else if (prefab == "UiShopPack_Tower" || kind == PackageType::TowerSelect) {
        NameAfter(product, TowerDisplay::GetTowerName(unit), key, row.Int("Etc2"));
        product.picture = TowerDisplay::GetTowerIcon(unit);
    } else if (prefab == "UiShopPack_Map") {
        product.title = Lan::Format(key, engine::FormatValue(row.Int("Etc"), "N0"));
    } else if (kind == PackageType::Skin) {
        product.description = HeroDisplay::GetHeroName(unit);
        // For a skin, Etc2 selects the picture of the hero; in the hero and tower branches above,
        // the same column is the level put into the name.
        product.picture = HeroDisplay::GetHeroLobby(unit, row.Int("Etc2"));
    } else if (const char* pass = PassOf(shopID)) {
        product.description = Lan::Get(pass);
        product.picture = "Pass_Image_2";
    } else if (shopID >= ShopID::Shop_Dia_1 && shopID <= ShopID::Shop_Dia_6) {
        // The amount is that of the package's first reward; at(0) throws if the reward table has
        // no entry for it.
        product.description = Lan::Format("Str_Count", RewardTables::GetPackageRewards(shopID).at(0).count);
    } else if (shopID == ShopID::SeasonPass_1 || shopID == ShopID::SeasonPass_2) {
        product.description = Lan::Get(shopID == ShopID::SeasonPass_1 ? "Str_PassPremium" : "Str_PassDark");
        product.picture = "Pass_Image_2";
    } else if (shopID == ShopID::PetInventory || shopID == ShopID::ConsumableInventory) {
        product.picture = "Lobby_Storage";
    } else if (shopID >= ShopID::DailyShop_UnLock_1 && shopID <= ShopID::DailyShop_UnLock_3) {
        product.picture = "Icon_Unlock";
    }
    return WithPicture(product, shopID);
}

REGISTER_COMPONENT(Popup_Purchase);

void Popup_Purchase::Load(const Element& element) {
    UIPopUp::Load(element);
    tName = node()->Find<Label>("tName");
    tExplain = node()->Find<Label>("tExplain");
    tPrice = node()->Find<Label>("tPrice");
    picture = node()->Find<Image>("picture");
    Expose("OnClick_Buy", &Popup_Purchase::OnClick_Buy);
}

void Popup_Purchase::SetUi(const services::StoreProduct& product, std::function<void(bool buy)> answer) {
    // A sheet still open for another purchase cancels that one first.
    if (const auto earlier = std::exchange(answer_, std::move(answer))) {
        earlier(false);
    }
    tName->SetText(product.title);
    tExplain->SetText(product.description);
    tPrice->SetText(product.price);
    picture->SetSprite(product.picture);
}

void Popup_Purchase::HideUI() {
    UIPopUp::HideUI();
    // Emptying answer_ before the call means that hiding the popup twice, or hiding it from within
    // the callback, does not answer a second time.
    if (const auto answer = std::exchange(answer_, {})) {
        answer(false);
    }
}

void Popup_Purchase::OnClick_Buy() {
    // Taken out before HideUI, which would otherwise find the callback and answer false to a
    // purchase the player has just accepted. The popup is closed by the time the buyer hears true.
    const auto answer = std::exchange(answer_, {});
    HideUI();
    if (answer) {
        answer(true);
    }
}

}  // namespace game
