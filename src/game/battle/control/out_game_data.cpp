/*
 * Builds a loadout from the asset manager's settings and answers lookups in the player's towers
 * and items. Init appends to most of its lists, so it belongs on a fresh object; a second call
 * would double the towers, pets and houses. The lookups work on whatever the lists hold, whether
 * Init or the lobby filled them.
 */
#include "game/battle/control/out_game_data.h"

#include "game/catalogue/map_helper.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/asset_manager.h"

namespace game {
namespace {

constexpr int kDefaultTowerLv = 16;

// Init is called on each item before it is handed out, so callers get it ready for use.
ItemData::Item RolledItem(ItemType type, int level) {
    ItemData::Item item(type, ItemGrade::Normal, level);
    item.Init();
    return item;
}

}  // namespace

void OutGameData::Init() {
    const AssetManager& asset = AssetManager::Get();
    _hero = HeroData::Hero(asset.heroType, 1);
    _hero.lv = asset.heroLv;
    _skin = asset.skin;
    _nick = "Editor";
    _accountLv = 1;
    _dropItemLv = 1;

    for (const UnitType type : {asset.tower_1, asset.tower_2, asset.tower_3, asset.tower_4, asset.tower_5}) {
        // Each slot goes into l_AllTowers, even an empty one, but only real towers are equipped.
        l_AllTowers.emplace_back(type, 1, kDefaultTowerLv);
        if (type != UnitType::None) {
            l_eTowers.push_back(l_AllTowers.back());
        }
    }
    l_items = {RolledItem(asset.weaponType, asset.weaponType_lv), RolledItem(asset.subType, asset.subType_lv),
               RolledItem(asset.bagType, asset.bagType_lv),
               RolledItem(asset.helmetType, asset.helmetType_lv)};
    for (const ItemType type : {ItemType::Bow, ItemType::Sword, ItemType::Axe, ItemType::Wand,
                                ItemType::Spear, ItemType::Boomerang, ItemType::Log}) {
        l_AllItems.push_back(RolledItem(type, 1));
    }
    for (const UnitType type : {asset.pet_1, asset.pet_2, asset.pet_3}) {
        if (type != UnitType::None) {
            l_pets.emplace_back().Init(type, PetGrade::Mystery);
        }
    }
    for (const HouseType type : {asset.structure_1, asset.structure_2, asset.object_1, asset.object_2,
                                 asset.object_3, asset.object_4}) {
        if (type != HouseType::None) {
            l_house.emplace_back().Init(type, HouseGrade::Elite);
        }
    }
    // The background is kept in the same list as the other houses, at its own grade.
    if (asset.bg != HouseType::None) {
        l_house.emplace_back().Init(asset.bg, HouseGrade::Normal);
    }

    mapType = asset.mapType;
    stage = asset.stage;
    // Depends on mapType and stage, so both must be set first.
    mapID = MapHelper::GetMapID(mapType, stage);
    rank = -1;
    tier = RankTier::Max;
    _ev_goldNugget = true;
}

// Copies of one tower may have different levels and the highest counts: 3 and 7 give 7.
int OutGameData::GetTowerLv(UnitType towerType) const {
    int level = 0;
    for (const TowerData::Tower& tower : l_AllTowers) {
        if (tower.t == towerType) {
            level = std::max(level, tower.lv);
        }
    }
    return level;
}

// Returns a copy of the first match, so changing it does not touch the list.
ItemData::Item OutGameData::GetItem(ItemType itemType) const {
    const auto owned = std::ranges::find(l_AllItems, itemType, &ItemData::Item::t);
    return owned == l_AllItems.end() ? ItemData::Item(itemType, ItemGrade::Normal, 1) : *owned;
}

}  // namespace game
