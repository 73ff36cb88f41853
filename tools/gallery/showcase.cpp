#include "driver/gallery.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle_ui/hand/in_game_shop.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/towers/tower_manager.h"

namespace {

using namespace game;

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
    for (int second = 0; second < 100 || PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect);
         ++second) {
        gallery.Wait(1);
        if (PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect)) {
            gallery.Run("wait-for buffCard; tap buffCard; wait 0.5");
        }
    }
    InGameShop::AddTowerCard(UnitType::Tower_3, 1);
    InGameShop::AddTowerCard(UnitType::Tower_6, 1);
    gallery.Wait(0.5f);
    gallery.Save("showcase_battle");
    gallery.Run("tap card; wait 0.8");
    gallery.Save("showcase_card");
}
