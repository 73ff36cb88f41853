/*
 * Turns chart rows into hero units, and draws a weapon from the items brought to the battle.
 */
#include "game/heroes/hero_units.h"

#include "engine/scene/templates.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/catalogue/item_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/hero.h"

namespace game {

Hero* HeroUnits::InstantiateHero(UnitType heroType, Node* trHero, int skin) {
    // A skin's row is looked up by the skin number alone, so `heroType` plays no part once `skin`
    // is not 0.
    return Instantiate<Hero>(skin != 0 ? ChartManager::GetData(Chart::Chart_Skin, skin, "Prefab")
                                       : ChartManager::GetData(Chart::Chart_Hero, heroType, "Resource"),
                             trHero);
}

ItemType HeroUnits::GetRandWeaponType() {
    std::vector<ItemType> weapons = KeysOf(GameManager::_outGameData().l_AllItems, &ItemData::Item::t);
    // None is tested first, so GetItemSort is never asked about it.
    std::erase_if(weapons, [](ItemType type) {
        return type == ItemType::None || ItemHelper::GetItemSort(type) != ItemSort::MainWeapon;
    });
    return MainUiHelper::PickOne(weapons);
}

}  // namespace game
