/*
 * Sets up the campaign stages and the tutorial. For a campaign stage, SetMap builds the layout and
 * starts the token summoning, and OnBegin then swaps some of those obstructions for towers and
 * tougher obstructions, so the layout must exist before the battle begins. The tutorial has no
 * such steps.
 */
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// A stage of the campaign: a fixed layout, and from its row of the chart whatever makes it harder.
class Map_Normal_1 : public Map {
public:
    void OnCreate() override {
        Map::OnCreate();
        CreateTiles("Normal_Tiles");
    }

    void SetMap(int mapID, int stage) override {
        Map::SetMap(mapID, stage);
        CreateLayout(MapRow().Text("Obstruction"));
        SummonEvery(MapRow().Float("Etc"), UnitType::Token_Stage351, 0.25f);
        SummonEvery(MapRow().Float("Etc2"), UnitType::Token_NoInstantDeath, 1);
    }

    void OnBegin() override {
        const std::vector<int> stones =
            ChartManager::GetIntList(Chart::Chart_MapManager, _mapID, "NerfTower");
        // One obstruction makes way for each listed tower. The loop runs over the places, so if
        // fewer come back than towers are listed, the last towers are left out.
        const std::vector<Vec2> places = RemoveRandomObstructions(static_cast<int>(stones.size()));
        for (size_t i = 0; i < places.size(); ++i) {
            TowerManager::BuildTower(static_cast<UnitType>(stones[i]), places[i], 0);
        }
        if (const int curse = MapRow().Int("StartNerf"); curse > 0) {
            InGameShop::AddShopCard(static_cast<ShopGoodsType>(curse));
        }
        // Runs after the towers have taken their places, so it draws from the obstructions that
        // remain, and puts the new kind on the same points.
        for (const Vec2 place : RemoveRandomObstructions(MapRow().Int("Etc3"))) {
            CreateObstruction(static_cast<int>(place.x), static_cast<int>(place.y),
                              MapObjType::Obstruction_Life3);
        }
    }

    int64_t GetRecord(EndResult endResult) const override {
        // The stage counts first and the wave second: stage 2 at wave 7 gives 3 * RECORD_PER_STAGE
        // + 7.
        return (GameManager::Stage() + 1) * MapHelper::RECORD_PER_STAGE + MapManager::GetWave().wave;
    }
};

// The tutorial: an open field, where the very first battle starts with a tower already standing.
class Map_Tuto : public Map {
public:
    void OnCreate() override {
        Map::OnCreate();
        CreateTiles("Normal_Tiles");
    }

    void SetMap(int mapID, int stage) override {
        Map::SetMap(mapID, stage);
        if (stage == 0) {
            TowerManager::BuildTower(UnitType::Tower_2, {-4, -8}, 0);
        }
    }
};

}  // namespace

REGISTER_COMPONENT(Map_Normal_1);
REGISTER_COMPONENT(Map_Tuto);

}  // namespace game
