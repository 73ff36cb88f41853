#include "driver/gallery.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/reward.h"
#include "game/foundation/shop_types.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"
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
    wallet.AddShop(ShopID::Box_Item, 28);
    wallet.AddShop(ShopID::Box_Pet, 12);
    // Saved, since every transaction begins by loading the record.
    bool saved = false;
    ServerManager::instance().StorageSave(
        &gallery, [&saved](const auto&) { saved = true; }, true);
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
    Show(gallery, "scene 00.Lobby; wait 1; tap btnShop; wait 1", "shop_boxes");
    Show(gallery, "tap boxItem/btnPer", "shop_odds_items");
    Show(gallery, "tap next", "shop_odds_items_level2");
    PopUpManager::HideAll();
    Show(gallery, "tap boxItem/btnList", "shop_item_box_contents");
    PopUpManager::HideAll();
    Show(gallery, "tap boxTower/btnPer", "shop_odds_towers");
    PopUpManager::HideAll();
    Show(gallery, "wheel _scrollRect 10", "shop_boxes_below");
    Show(gallery, "tap boxPet/btnPer", "shop_odds_pets");
    PopUpManager::HideAll();
    Show(gallery, "tap boxPet/btnList", "shop_odds_pet_list");
    PopUpManager::HideAll();
    gallery.Run("wheel _scrollRect -10; wait 0.3; tap boxItem/_btn_1; wait 0.6");
    gallery.Save("shop_box_opening");
    Show(gallery, "wait 2", "shop_box_rewards");
    PopUpManager::HideAll();
    Show(gallery, "tap tabDaily; wait 1", "shop_daily");
}
