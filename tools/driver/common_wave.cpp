#include "driver/common_wave.h"

#include <map>

#include "bench/field.h"
#include "driver/battle.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower.h"
#include "game/towers/tower_manager.h"

namespace driver {

using namespace game;

namespace {

// Its side of chance, for the one tower that has one.
enum class Side { Any, First, Second };

// Turns the Twin Orb, which rolls fire or ice when built or merged, to the side asked for, rolling it
// again as a merge would.
void TurnTo(Tower* tower, Side side) {
    if (side == Side::Any) {
        return;
    }
    Node* second = tower->node()->Find("stateB");
    for (int roll = 0; roll < 100 && second->IsActive() != (side == Side::Second); ++roll) {
        tower->LvUp(0);
    }
    if (second->IsActive() != (side == Side::Second)) {
        Fail("{} does not turn to its other side", EnumName(tower->unitType));
    }
}

// The default loadout with nothing that adds to a tower's numbers: a new hero, a plain bow, no pets or
// houses, and the deck at its first level, since a tower's own level raises its attack.
OutGameData PlainLoadout() {
    OutGameData loadout;
    loadout.Init();
    loadout._hero.lv = 1;
    loadout._accountLv = 0;
    loadout.l_pets.clear();
    loadout.l_house.clear();
    loadout.l_relics.clear();
    loadout.l_items = {ItemData::Item(ItemType::Bow, ItemGrade::Normal, 1)};
    loadout.l_items.front().stat = StatType::Weapon_Att;
    for (TowerData::Tower& tower : loadout.l_eTowers) {
        tower.lv = 1;
    }
    for (TowerData::Tower& tower : loadout.l_AllTowers) {
        tower.lv = 1;
    }
    return loadout;
}

double OneSide(Driver& driver, UnitType type, Side side) {
    OutGameData loadout = PlainLoadout();
    const int stage = CommonStage(TowerHelper::GetTowerGrade(type));
    BattleChoice::Of(MapType::Stage_1, stage - 1).Apply(loadout);
    bench::StartAtOnce(loadout.mapID);
    // Kills bring the hero levels, whose cards would stop the clock and change the towers.
    bench::UseCell(Chart::Chart_Lv, 1, "InGame_Exp", "1000000");
    driver.StartBattle(std::move(loadout));
    MapManager::instance()->SetEnabled(false);
    driver.WaitUntil([] { return GameManager::_gameStart; }, 10, "the battle to start");
    bench::QuietField();
    HeroManager::GetHero()->SetPos({-100, 0});
    Tower* tower = TowerManager::BuildTower(type, {0, 0}, 0);
    TurnTo(tower, side);

    const MapManager::Wave& wave = MapManager::GetWave(kCommonWaveSecond);
    // Past the tower's reach, where the crystal stands, a monster leaves the count.
    const float bottom = 2 - static_cast<float>(TileManager::Get().size_y) / 2;
    // What each monster had left when last seen; one that is gone without reaching the end was killed.
    std::map<Monster*, float> left;
    double damage = 0;
    for (int frame = 0; frame < kCommonWaveSeconds * 60; ++frame) {
        if (frame % 60 == 0) {
            MapManager::SummonWave(wave);
        }
        // Monsters are pooled: one is new to the count when it first shows, from the wave or from another
        // monster, and leaves it before its place can be taken.
        for (Monster* monster : MonsterManager::GetMonsters()) {
            left.try_emplace(monster, std::max(monster->GetHp(), 0.0f));
        }
        PopUpManager::HideAll();
        driver.Step();
        const std::vector<Monster*> alive = MonsterManager::GetMonsters();
        for (auto seen = left.begin(); seen != left.end();) {
            if (std::ranges::find(alive, seen->first) == alive.end()) {
                damage += seen->second;
                seen = left.erase(seen);
                continue;
            }
            const float hp = std::max(seen->first->GetHp(), 0.0f);
            damage += std::max(seen->second - hp, 0.0f);
            seen->second = hp;
            if (seen->first->GetPos().y < bottom) {
                seen->first->MyDestroyed();
                seen = left.erase(seen);
            } else {
                ++seen;
            }
        }
    }
    return damage;
}

}  // namespace

int CommonStage(TowerGrade grade) {
    switch (grade) {
    case TowerGrade::Normal:
        return 5;
    case TowerGrade::Rare:
        return 15;
    case TowerGrade::Legend:
        return 30;
    }
    Fail("no common stage for tower grade {}", ToInt(grade));
}

double DamageOnACommonWave(Driver& driver, UnitType tower) {
    if (tower != UnitType::Tower_20) {
        return OneSide(driver, tower, Side::Any);
    }
    return (OneSide(driver, tower, Side::First) + OneSide(driver, tower, Side::Second)) / 2;
}

}  // namespace driver
