/*
 * Pictures the shop's tabs, its odds and contents lists, a box being opened, the offers and the
 * purchase sheets. Shopper first fills the wallet and saves the record, and the lobby is then
 * loaded again so that the shop is built from the new amounts. Most steps go through Show, which
 * runs a script, waits and saves. The steps share one open shop page, so its tab and scroll
 * position carry over from one to the next, while HideAll clears the popups above it.
 */
#include "driver/gallery.h"
#include "game/catalogue/shop_types.h"
#include "game/collection/shop/popup_reward_buy.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"

namespace {

using namespace game;

// A player who has played a while and has gems and keys to spend.
void Shopper(driver::Gallery& gallery) {
    QuestData::info().p = 30;
    HeroData::info().AddExp(20000);
    CostData& wallet = CostData::info();
    for (const auto& [type, count] :
         {std::pair{RewardType::Gold, 12400}, std::pair{RewardType::Dia, 2480},
          std::pair{RewardType::ItemKeyA, 7}, std::pair{RewardType::TowerKeyA, 2}}) {
        wallet.AddReward(Reward::GetReward(type, std::int64_t{count}));
    }
    // Past box purchases are entered directly, without a transaction, so no keys or gems are spent
    // on them.
    wallet.AddShop(ShopID::Box_Item, 28);
    wallet.AddShop(ShopID::Box_Pet, 12);
    // Saved, since every transaction begins by loading the record.
    bool saved = false;
    ServerManager::instance().StorageSave(
        &gallery, [&saved](const auto&) { saved = true; }, true);
    // Keeps `saved` alive until the callback has set it, and keeps the caller from starting a
    // transaction on the older record.
    gallery.WaitUntil([&saved] { return saved; }, 10, "the record saved");
}

void Show(driver::Gallery& gallery, std::string_view script, const std::string& name) {
    gallery.Run(script);
    gallery.Wait(0.8f);
    gallery.Save(name);
}

}  // namespace

GALLERY(shop) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    Shopper(gallery);
    // The lobby is loaded a second time because the first load came before Shopper changed the
    // record.
    Show(gallery, "scene 00.Lobby; wait 1; tap btnShop; wait 1", "shop_boxes");
    Show(gallery, "tap boxItem/btnPer", "shop_odds_items");
    Show(gallery, "tap next", "shop_odds_items_level2");
    PopUpManager::HideAll();
    Show(gallery, "tap boxItem/btnList", "shop_item_box_contents");
    PopUpManager::HideAll();
    Show(gallery, "tap boxTower/btnPer", "shop_odds_towers");
    PopUpManager::HideAll();
    // Scrolls the list down to bring the pet box into reach for the taps that follow; the opposite
    // wheel step further on returns to the item box.
    Show(gallery, "wheel _scrollRect 10", "shop_boxes_below");
    Show(gallery, "tap boxPet/btnPer", "shop_odds_pets");
    PopUpManager::HideAll();
    Show(gallery, "tap boxPet/btnList", "shop_odds_pet_list");
    PopUpManager::HideAll();
    // Saved directly and not through Show, whose extra 0.8 seconds would come too late for a
    // picture 0.6 seconds into the opening. The next step waits for the rewards.
    gallery.Run("wheel _scrollRect -10; wait 0.3; tap boxItem/_btn_1; wait 0.6");
    gallery.Save("shop_box_opening");
    Show(gallery, "wait 2", "shop_box_rewards");
    PopUpManager::HideAll();
    Show(gallery, "tap tabDaily; wait 1", "shop_daily");
    Show(gallery, "tap tabPack; wait 1", "shop_packages");
    Show(gallery, "tap tabEtc; wait 1", "shop_currencies");
    Show(gallery, "wheel _scrollRect 10", "shop_currencies_below");
    gallery.Run("popup Popup_GoblinShop");
    Show(gallery, "", "shop_goblin");
    PopUpManager::HideAll();
    Show(gallery, "tap tabSkin; wait 1", "shop_skins");
    Show(gallery, "popup Popup_FirstBuy", "shop_first_purchase_gift");
    PopUpManager::HideAll();
    // The offer is added with the current server time and its package popup comes up by the same
    // call, so there is nothing to tap before the picture.
    ShopPopups::AddHotDealAndShowPackagePopup(ShopID{20001}, ServerManager::GetServerTime());
    Show(gallery, "", "shop_new_offer");
    PopUpManager::HideAll();
    ShopPopups::AddHotDealAndShowPackagePopup(ShopID{10001}, ServerManager::GetServerTime(), true);
    Show(gallery, "popup Popup_HotDeal", "shop_offers");
    PopUpManager::HideAll();
    // A choose-one reward, as a package that holds one is taken.
    ShopPopups::CheckSelectionPackage({Reward::GetReward(RewardType::SelectTower, 1, 2)}, &gallery, [] {});
    Show(gallery, "", "shop_choose_one");
    Show(gallery, "tap Popup_SelectReward/uiElement#2", "shop_choose_one_marked");
    PopUpManager::HideAll();
    // As the item box asks it of a player with 150 keys, who has taken some off.
    PopUpManager::Show<Popup_RewardBuy>()
        ->SetUi(Lan::Get("Str_ItemBox"), Lan::Get("Str_InputNumber"), "LobbyBg_6")
        ->SetUi(150, 1, 1, RewardType::ItemKeyA, [](int) {});
    // Both taps name Popup_RewardBuy, so they reach the `minus` of this popup and not another of
    // that name.
    Show(gallery, "tap Popup_RewardBuy/minus; tap Popup_RewardBuy/minus", "shop_quantity");
    PopUpManager::HideAll();
    // The store's sheet, which every package priced in money opens.
    Show(gallery, "tap tabEtc; wait 1; tap dia/ShopEntry#2/buy", "shop_purchase_sheet");
    PopUpManager::HideAll();
    Show(gallery, "wait 2; tap tabPack; wait 1; tap HeroSelectCard#2/oBtnBuy", "shop_purchase_sheet_hero");
    PopUpManager::HideAll();
}
