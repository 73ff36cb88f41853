/*
 * Saves pictures of the camp and its pet screens by driving the running game with scripted taps.
 * Two of the cases call Furnish, which writes houses, pets and currency straight into the player's
 * shared data objects; the third adds no house or pet. The lobby scene is run again after the data
 * has changed, and Show then plays each script, waits and saves. The steps of a case build on each
 * other: a tap needs the screen that the step before it left.
 */
#include "driver/gallery.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"

namespace {

using namespace game;

// A player with the camp open and a few of everything: three tents to merge, a quest house, ornaments,
// backgrounds, and pets of several grades.
void Furnish() {
    QuestData::info().p = 20;
    HeroData::info().AddExp(60'000);
    CostData::info().AddReward(Reward::GetReward(RewardType::Gold, std::int64_t{48'000}));
    CostData::info().AddReward(Reward::GetReward(RewardType::Pet_Cube_Random, std::int64_t{2}));
    HouseData& houses = HouseData::info();
    // Rows are type, grade and level. Only the first names std::tuple; that fixes the element type
    // of the list, so the others can be plain braces.
    for (const auto& [type, grade, level] : {std::tuple{1, 0, 0},
                                             {1, 0, 0},
                                             {1, 0, 0},
                                             {2, 1, 2},
                                             {3, 2, 1},
                                             {101, 1, 0},
                                             {7, 3, 2},
                                             {201, 0, 0},
                                             {202, 0, 1},
                                             {204, 1, 3},
                                             {211, 3, 0},
                                             {302, 2, 0},
                                             {303, 3, 0},
                                             {304, 4, 0}}) {
        // The level is set through what AddHouse returns, so {204, 1, 3} becomes a house of type
        // 204, grade 1 and level 3.
        houses.AddHouse(HouseType{type}, HouseGrade{grade}).SetLv(level);
    }
    PetData& pets = PetData::info();
    for (const auto& [type, grade, level] : {std::tuple{901, 0, 0},
                                             {901, 0, 0},
                                             {901, 0, 0},
                                             {901, 0, 0},
                                             {902, 1, 4},
                                             {903, 5, 7},
                                             {904, 2, 0},
                                             {910, 3, 2}}) {
        PetData::Pet pet;
        pet.Init(UnitType{type}, PetGrade{grade});
        pet.SetLv(level);
        // Unlike a house, a pet is given its level before it is added.
        pets.AddPet(pet);
    }
    // Placed: the quest house, an ornament and the autumn scenery; worn: two pets.
    Inventory& inventory = LocalSaving::GetInventory();
    const UnitType hero = inventory.e_hero;
    // Houses are equipped by id, so they are looked up by type in the player's list. Types 101,
    // 204 and 302 each stand once in the table above, so its rows claim each of the three slots
    // once.
    for (const HouseData::House& house : houses.l_h) {
        if (house.t == HouseType{101}) {
            inventory.EquipHouse(hero, house.id, 0);
        } else if (house.t == HouseType{204}) {
            inventory.EquipHouse(hero, house.id, 2);
        } else if (house.t == HouseType{302}) {
            inventory.EquipHouse(hero, house.id, Inventory::BG_SLOT);
        }
    }
    // Counts on hero data that already holds the hero named by e_hero.
    HeroData::info().GetHero(hero)->lv = 6;
    // These are positions in the pet list, not types: at(3) needs at least four pets and throws
    // otherwise.
    inventory.EquipPet(hero, pets.l_p.at(1).id, 0);
    inventory.EquipPet(hero, pets.l_p.at(3).id, 1);
}

void Show(driver::Gallery& gallery, std::string_view script, const std::string& name) {
    gallery.Run(script);
    gallery.Wait(0.8f);
    gallery.Save(name);
}

}  // namespace

GALLERY(camp) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    Furnish();
    Show(gallery, "scene 00.Lobby; wait 2; tap btnCamp", "camp_structures");
    Show(gallery, "tap tabOrnament", "camp_ornaments");
    Show(gallery, "tap card#1; wait 0.5", "camp_house_info");
    // The button is inside the popup that the step before opened, so no HideAll may come between
    // them.
    Show(gallery, "tap Popup_HouseInfo/oBtnEquip", "camp_equip_mode");
    Show(gallery, "tap tabScenery", "camp_scenery");
    Show(gallery, "tap tabStructure; tap card#6", "camp_quest_house");
    PopUpManager::HideAll();
    Show(gallery, "tap oBtnList", "camp_housing_list");
    PopUpManager::HideAll();
    Show(gallery, "tap oBtnCombi; tap card#1; tap card#2; tap card#3", "camp_merge");
    Show(gallery, "tap oBtnMixAll", "camp_merge_all");
    PopUpManager::HideAll();
    Show(gallery, "tap oBtnSellAll", "camp_sell_all");
    PopUpManager::HideAll();
}

GALLERY(camp_pets) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    Furnish();
    Show(gallery, "scene 00.Lobby; wait 2; tap btnInventory; wait 1; tap oBtnPet", "camp_pet_tab");
    Show(gallery, "tap card#3", "camp_pet_info");
    PopUpManager::HideAll();
    // The list is scrolled before the later cards are tapped, to bring them into view.
    Show(gallery,
         "tap uiPetSetting/mix; wheel tabBodies 4; wait 0.5; tap card#5; tap card#6; tap card#7; tap card#8",
         "camp_pet_merge");
    PopUpManager::HideAll();
}

// A player whose camp and pet list are still empty: each list says where its things come from.
GALLERY(camp_empty) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    // The same progress as in Furnish, but without its houses and pets.
    QuestData::info().p = 20;
    HeroData::info().AddExp(60'000);
    Show(gallery, "scene 00.Lobby; wait 2; tap btnCamp", "camp_empty");
    Show(gallery, "tap btnInventory; wait 1; tap oBtnPet", "camp_pet_tab_empty");
}
