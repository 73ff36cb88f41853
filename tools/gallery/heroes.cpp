/*
 * Saves battle pictures of heroes, weapons, cards dropped on the field and choices that belong to
 * single heroes. The first three cases pass a loadout to StartSparring, which starts a new battle
 * and clears the field; they then add what the entry needs and save after a timed wait. The last
 * case starts its battles itself, because it is after a popup, and StartSparring hides those.
 */
#include "driver/battle.h"
#include "driver/gallery.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_manager.h"

namespace {

using namespace game;

OutGameData DefaultLoadout() {
    OutGameData loadout;
    loadout.Init();
    // No pets by default; the heroes case adds its own two.
    loadout.l_pets.clear();
    driver::BattleChoice::Of(MapType::Stage_1).Apply(loadout);
    return loadout;
}

void Wear(OutGameData& loadout, ItemType type) {
    // Sorts count from 1 and the list from 0, so sort 1 goes to index 0. Only the type is
    // replaced; the rest of the entry stays as it was, and the entry must already exist.
    loadout.l_items.at(ToInt(ItemHelper::GetItemSort(type)) - 1).t = type;
}

// The hero on an empty field, among monsters that stand still and do not die.
void StartSparring(driver::Gallery& gallery, const OutGameData& loadout) {
    gallery.StartBattle(loadout);
    // Added before the wait, so that choices of buffs do not hold up the battle.
    StatManager::AddStat(StatType::SkipBuff, {StatManager::ID_Static, 1});
    gallery.Wait(5);
    PopUpManager::HideAll();
    MapManager::instance()->SetEnabled(false);
    for (Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
        block->SetActivate(false);
    }
    for (const Vec2 place : {Vec2{2.8f, 1.2f}, Vec2{3.6f, 2.2f}, Vec2{0.2f, 3.6f}, Vec2{-3, 2.4f}}) {
        // Summoned last, after the five seconds, so that they are fresh when the caller's own wait
        // begins.
        MonsterManager::SummonMonster(UnitType::Mon_Goblin, 1e6f, 0, 0, place);
    }
}

}  // namespace

// Every hero with all its abilities, each with other gear and other pets.
GALLERY(heroes) {
    const std::vector<UnitType> pets = PetHelper::GetAllPets();
    size_t turn = 0;
    for (const UnitType type : HeroHelper::GetAllHeroes()) {
        OutGameData loadout = DefaultLoadout();
        loadout._hero.t = type;
        loadout._hero.lv = HeroHelper::HERO_MAX_LV;
        for (const ItemSort sort : {ItemSort::SubWeapon, ItemSort::Etc, ItemSort::Helmet}) {
            const std::vector<ItemType> items = ItemHelper::GetAllItems(sort);
            // The remainder lets lists of different lengths wrap: with 5 helmets, turn 7 wears the
            // one at index 2.
            Wear(loadout, items[turn % items.size()]);
        }
        // Two pets half a list apart: with 10 pets, turn 3 takes 3 and 8. They differ as long as
        // there are at least two pets.
        for (const size_t pet : {turn, turn + pets.size() / 2}) {
            loadout.l_pets.emplace_back().Init(pets[pet % pets.size()], PetGrade::Normal);
        }
        ++turn;
        StartSparring(gallery, loadout);
        TowerManager::BuildTower(UnitType::Tower_701, {-2, -3}, 0);
        HeroManager::GetHero()->Cheat();
        gallery.Wait(8.25f);
        gallery.Save(fmt::format("heroes_{}", ToInt(type)));
    }
}

// Every weapon in the middle of an attack.
GALLERY(weapons) {
    for (const ItemType weapon : ItemHelper::GetAllItems(ItemSort::MainWeapon)) {
        OutGameData loadout = DefaultLoadout();
        // One hero for all weapons, so that the pictures differ in the weapon alone.
        loadout._hero.t = UnitType::Hero_3;
        Wear(loadout, weapon);
        StartSparring(gallery, loadout);
        gallery.Wait(0.27f);
        gallery.Save(fmt::format("weapons_{}", ToInt(weapon)));
    }
}

// The cards that are dropped on the field, in the drag and just after it.
GALLERY(card_actions) {
    using enum ShopGoodsType;
    for (const ShopGoodsType type : {Bomb, EightTonTruck, Hero_5_Skill, Hero_18_Skill, Hero_19_Skill,
                                     Hero_22_Skill, Break, TowerRecall, MadnessPortion, Nerf_22}) {
        // A new battle for each card, so that nothing the last one did is still on the field.
        StartSparring(gallery, DefaultLoadout());
        TowerManager::BuildTower(UnitType::Tower_2, {-2, 5}, 0);
        InGameShop::AddShopCard(type);
        // The pointer is already down on the field when the event below starts the drag; Release
        // then drops the card there.
        gallery.Press("world:-2,3");
        // back() is the card just added, so nothing may be added to the shop in between.
        EventManager::Invoke_Event<UEventType::OnClickShopUI>(type, InGameShop::GetList().back());
        gallery.Wait(0.2f);
        gallery.Save(fmt::format("card_{}_drag", EnumName(type)));
        gallery.Release();
        gallery.Wait(0.5f);
        gallery.Save(fmt::format("card_{}_drop", EnumName(type)));
    }
}

// The choices that only some heroes are given.
GALLERY(hero_choices) {
    for (const UnitType type : {UnitType::Hero_4, UnitType::Hero_15, UnitType::Hero_20}) {
        OutGameData loadout = DefaultLoadout();
        loadout._hero.t = type;
        loadout._hero.lv = HeroHelper::HERO_MAX_LV;
        gallery.StartBattle(loadout);
        // Answers the opening choices one by one until no popup is left, so that the next to
        // appear is the one wanted.
        for (gallery.Wait(2); PopUpManager::IsAnyPopupShowing(); gallery.Wait(3)) {
            gallery.Run("wait 1; tap buffCard");
        }
        HeroManager::GetHero()->Cheat();
        // Announces wave after wave, from 2 on, until one opens a popup. There is no wait in the
        // loop, so the popup has to show during the event itself.
        for (int wave = 2; !PopUpManager::IsAnyPopupShowing(); ++wave) {
            EventManager::Invoke_Event<UEventType::WaveChanged>(wave);
        }
        gallery.Wait(2);
        gallery.Save(fmt::format("hero_choice_{}", ToInt(type)));
    }
}
