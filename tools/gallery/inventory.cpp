/*
 * Fills a signed-in player's record with heroes, towers, items and a pet, then walks through the
 * inventory popups and saves a picture at each step. Collection runs before the lobby scene loads,
 * and Show then runs one script step, waits and saves. Popups that a tap can reach are opened by
 * script; the others go through Open and are fed by their own setters. PopUpManager::HideAll
 * stands between the groups so that the next one starts without popups. Within a group each tap
 * builds on the one before, so their order matters.
 */
#include "driver/gallery.h"
#include "game/catalogue/hero_helper.h"
#include "game/collection/heroes/hero_screens.h"
#include "game/collection/heroes/skin_screens.h"
#include "game/collection/items/item_storage.h"
#include "game/collection/items/popup_item_info.h"
#include "game/collection/rerolls/ability_rerolls.h"
#include "game/collection/towers/popup_tower_info.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/relics_data.h"
#include "game/player/reward.h"
#include "game/player/tower_data.h"
#include "game/transactions/api.h"

namespace {

using namespace game;

// A player with a few heroes, towers and items of every grade, stored items and cubes to reroll with.
void Collection(driver::Gallery& gallery) {
    QuestData::info().p = 14;
    std::vector<Reward> rewards{
        Reward::GetReward(RewardType::Exp, std::int64_t{400'000}),
        Reward::GetReward(RewardType::Hero, 3, 102),
        Reward::GetReward(RewardType::Hero, 1, 107),
        Reward::GetReward(RewardType::Skin, 1, 10101),
        Reward::GetReward(RewardType::Pet, 1, UnitType{901}, PetGrade::Epic),
    };
    for (const int tower : {601, 606, 609, 612, 620}) {
        rewards.push_back(Reward::GetReward(RewardType::Tower, 3, tower));
    }
    // Type 7011 comes three times, as Epic, God and Rare, so one item type is held in several
    // grades at once. The numbers are plain ints here and become ItemType in the loop below.
    const std::pair<int, ItemGrade> items[]{{7011, ItemGrade::Epic},      {7032, ItemGrade::Rare},
                                            {7062, ItemGrade::Legendary}, {7011, ItemGrade::God},
                                            {7011, ItemGrade::Rare},      {7021, ItemGrade::Mystery}};
    for (const auto& [type, grade] : items) {
        rewards.push_back(Reward::GetReward(RewardType::Item, 1, static_cast<ItemType>(type), grade, 12));
    }
    for (const auto& [type, count] :
         {std::pair{RewardType::Gold, 12400}, std::pair{RewardType::Dia, 1280},
          std::pair{RewardType::Cube_Select, 3}, std::pair{RewardType::Cube_Random, 2},
          std::pair{RewardType::ItemLvUp, 5}, std::pair{RewardType::ItemAbilityHeritage, 1},
          std::pair{RewardType::Pet_Cube_Select, 1}}) {
        rewards.push_back(Reward::GetReward(type, std::int64_t{count}));
    }
    // No callback is passed, so the one-second wait below is what gives the grant time before the
    // caller loads the lobby.
    API::GetOnlyRewards(rewards, {});
    gallery.Wait(1);
}

void Show(driver::Gallery& gallery, std::string_view script, const std::string& name) {
    gallery.Run(script);
    gallery.Wait(0.8f);
    gallery.Save(name);
}

// Popup must be the class that belongs to `state`, since the pointer comes back as that type for
// calls such as SetUi. UIPopUp serves where no further setup follows.
template <class Popup>
Popup* Open(PopUpState state) {
    return PopUpManager::Show<Popup>(state);
}

}  // namespace

GALLERY(inventory) {
    gallery.SignIn();
    Collection(gallery);
    gallery.Run("scene 00.Lobby; wait 2");
    Show(gallery, "tap btnInventory", "inventory_items");
    Show(gallery, "tap itemTab/ItemCard#1", "inventory_item_info");
    Show(gallery, "tap close; wait 0.3; tap oFilter", "inventory_item_filter");
    Show(gallery, "tap close; wait 0.3; tap tabTower", "inventory_towers");
    Show(gallery, "tap towerTab/TowerCard#1", "inventory_tower_info");
    Show(gallery, "tap btnEquip", "inventory_tower_select");
    PopUpManager::HideAll();
    Show(gallery, "tap changeHero", "inventory_hero_select");
    Show(gallery, "tap HeroChoice#2", "inventory_hero_info");
    Show(gallery, "tap oBtnDetail", "inventory_hero_stats");
    PopUpManager::HideAll();
    Open<Popup_SkinSet>(PopUpState::Popup_SkinSet)->SetUi(HeroHelper::First_Hero);
    Show(gallery, "", "inventory_skins");
    PopUpManager::HideAll();
    Open<Popup_SkinBuyView>(PopUpState::Popup_SkinBuyView)->SetUi(ShopID{50001});
    Show(gallery, "", "inventory_skin_buy");
    PopUpManager::HideAll();
    Open<UIPopUp>(PopUpState::Popup_ItemStorage);
    Show(gallery, "", "inventory_storage");
    Show(gallery, "tap StorageCell#1", "inventory_lamp");
    PopUpManager::HideAll();
    // Opened anew, because the HideAll above closed the storage along with whatever its first cell
    // brought up.
    Open<UIPopUp>(PopUpState::Popup_ItemStorage);
    gallery.Run("wait 0.3");
    Show(gallery, "tap oBtnDiscard", "inventory_storage_discard");
    PopUpManager::HideAll();

    Open<Popup_AbilitySelect>(PopUpState::Popup_AbilitySelect)->SetItem(ItemType::Sword);
    Show(gallery, "", "inventory_reroll_select");
    Show(gallery, "tap btnDraw", "inventory_reroll_compare");
    PopUpManager::HideAll();
    Open<Popup_AbilityChange>(PopUpState::Popup_AbilityChange)->SetItem(ItemType::Sword, [] {});
    Show(gallery, "", "inventory_reroll_random");
    PopUpManager::HideAll();
    // at(0) needs at least one entry, so this step leans on the pet among Collection's rewards
    // having been granted.
    Open<Popup_AbilitySelect>(PopUpState::Popup_PetAbilitySelect)->SetPet(PetData::info().l_p.at(0));
    Show(gallery, "", "inventory_reroll_pet");
    PopUpManager::HideAll();
}

// The newest hero's welcome packages, with the first one bought: the row opens on the second.
GALLERY(inventory_new_hero) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 2");
    // The purchase goes in before the popup opens, so that the popup finds the first package
    // already bought.
    CostData::info().AddShop(ShopID::New_Hero_1, 1);
    Open<UIPopUp>(PopUpState::Popup_NewHero);
    Show(gallery, "wait 0.5", "inventory_new_hero");
    Show(gallery, "tap oBtnGrowth", "inventory_new_hero_growth");
    PopUpManager::HideAll();
}
