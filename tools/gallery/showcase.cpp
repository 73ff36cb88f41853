#include <algorithm>

#include "driver/gallery.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_manager.h"

namespace {

using namespace game;

bool BossIsOut() {
    return std::ranges::any_of(MonsterManager::GetMonsters(), [](const Monster* monster) {
        return monster->data().IsBoss && !monster->IsDead();
    });
}

// Lets the battle run, taking the first buff of every choice and every boss's bounty, until `done` or for at
// most so many seconds.
void Fight(driver::Gallery& gallery, int seconds, const std::function<bool()>& done) {
    for (int second = 0; second < seconds && !done(); ++second) {
        gallery.Wait(1);
        while (PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect)) {
            gallery.Run("wait-for buffCard; tap buffCard; wait 0.5");
        }
        if (PopUpManager::IsPopupShowing(PopUpState::Popup_BonusSelect)) {
            gallery.Run("wait-for accept; tap accept; wait 0.5");
        }
    }
}

}  // namespace

// A later stage in full swing: a ring of towers of several kinds round the hero, and a crowded wave.
GALLERY(showcase) {
    gallery.StartBattle("Stage_1:7");
    const struct {
        UnitType type;
        Vec2 tile;
        int level;
    } towers[] = {
        {UnitType::Tower_1, {-2, 4}, 3}, {UnitType::Tower_2, {2, 4}, 2},  {UnitType::Tower_3, {-2, 0}, 2},
        {UnitType::Tower_4, {4, 0}, 1},  {UnitType::Tower_5, {0, -4}, 2}, {UnitType::Tower_7, {2, -2}, 1},
    };
    // Only where a player could build: on free ground, leaving the monsters their way.
    for (const auto& [type, tile, level] : towers) {
        if (TileManager::IsEmpty(tile) &&
            TileManager::CheckIsRouteAvailable(TileManager::GetBlockTiles(tile))) {
            TowerManager::BuildTower(type, tile, level);
        }
    }
    Fight(gallery, 100, [] { return false; });
    InGameShop::AddTowerCard(UnitType::Tower_3, 1);
    InGameShop::AddTowerCard(UnitType::Tower_6, 1);
    gallery.Wait(0.5f);
    gallery.Save("showcase_battle");
    gallery.Run("tap card; wait 0.8");
    gallery.Save("showcase_card");

    // The last waves, with their boss among the crowd.
    gallery.Run("tap close");
    // The moment of the largest crowd on the way.
    size_t crowd = 15;
    for (int second = 0; second < 200; ++second) {
        Fight(gallery, 1, [] { return false; });
        if (MonsterManager::GetMonsters().size() > crowd) {
            crowd = MonsterManager::GetMonsters().size();
            // Where a player would stand: among the towers, facing the crowd, not behind the crystal.
            HeroManager::GetHero()->SetPos({0, 1});
            gallery.Step();
            gallery.Save("showcase_crowd");
        }
    }
    Fight(gallery, 300, BossIsOut);
    Fight(gallery, 3, [] { return false; });
    gallery.Save("showcase_boss");
}
