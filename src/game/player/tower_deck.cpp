/*
 * Joins two records: the inventory knows which tower types a hero has equipped, and TowerData
 * knows the level and pieces of the owned ones. Results are copies, so changing them does not
 * touch the player's data.
 */
#include "game/player/tower_deck.h"

#include "game/foundation/lists.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

std::vector<UnitType> TowerDeck::GetEquipTowers(UnitType heroType) {
    return LocalSaving::GetInventory().GetEquipTowers(heroType);
}

bool TowerDeck::IsTowerEquipped(UnitType heroType, UnitType towerType) {
    return Contains(GetEquipTowers(heroType), towerType);
}

std::vector<std::optional<TowerData::Tower>> TowerDeck::GetEquipTowerDatum(UnitType heroType) {
    std::vector<std::optional<TowerData::Tower>> deck;
    for (const UnitType type : GetEquipTowers(heroType)) {
        // An unowned type still adds an empty entry, so positions match those of GetEquipTowers.
        deck.push_back(CopyOf(TowerData::info().GetTower(type)));
    }
    return deck;
}

std::vector<TowerData::Tower> TowerDeck::PickRandTower(int count, UnitType except) {
    std::vector<TowerData::Tower> owned = TowerData::info().l_t;
    // The excluded type is removed from a copy, which leaves the player's collection whole.
    std::erase_if(owned, [except](const TowerData::Tower& tower) { return tower.t == except; });
    return PickOrLend(owned, count,
                      {{UnitType::Tower_6, 1, 1},
                       {UnitType::Tower_7, 1, 1},
                       {UnitType::Tower_8, 1, 1},
                       {UnitType::Tower_9, 1, 1}});
}

}  // namespace game
