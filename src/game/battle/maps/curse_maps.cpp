/*
 * Sets up four cursed modes on top of Map, which binds the stage and does the placing, while each
 * class here picks its bounds, summon sides and opening curses. A curse reaches the battle either
 * as a DoNerf event or as a card handed to InGameShop. The stored layouts and BalanceRow are both
 * looked up by _stage, so SetMap must have run before they are used. The last mode goes on adding
 * monsters and curses through a repeating timer and the wave event.
 */
#include "game/battle/maps/curse_maps.h"

#include "engine/core/random.h"
#include "engine/scene/timers.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/objects/nexus.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/player/etc.h"
#include "game/player/local_saving.h"

namespace game {

void Map_Heretic::StartThorns() {
    for (int i = 0; i < 3; ++i) {
        EventManager::Invoke_Event<UEventType::DoNerf>(
            std::make_shared<StructShopCard>(StructShopCard{.type = ShopGoodsType::Nerf_15}));
    }
}

namespace {

// Thorns fall from the start. Each stage keeps the layout of its first attempt on this device.
class Map_Heretic_1 : public Map_Heretic {
public:
    void OnCreate() override {
        Map::OnCreate();
        CreateTiles("Normal_Tiles");
    }

    void OnBegin() override {
        Etc& device = LocalSaving::GetEtc();
        // The stage is part of the key, so stages do not share a layout. An empty list counts as
        // nothing stored and leads to a fresh scatter.
        if (const std::vector<IntPair> stored = device.GetPair(MapType::Heretic_1, _stage); !stored.empty()) {
            Create_Obstruction(stored);
        } else {
            // The bounds shrink to even rows -2 to 6 and six columns, so nine tries are made among
            // 30 points. Only the points that passed the route check are saved, which may be fewer
            // than nine.
            device.SetPair(MapType::Heretic_1, _stage, Create_Obstruction(9, {-6, 6, 6, -3}, GetRandSeed()));
        }
        StartThorns();
    }
};

// Monsters come from all sides, and a card punishes standing still.
class Map_Heretic_2 : public Map_Heretic {
public:
    Map_Heretic_2() { ObstructionCnt = 8; }

    void OnCreate() override {
        Map::OnCreate();
        CreateTiles("Square_Tiles");
    }

    void OnBegin() override {
        Create_Obstruction(ObstructionCnt, area, GetRandSeed(), CentrePoints());
        InGameShop::AddShopCard(ShopGoodsType::Nerf_22);
    }

    Vec2 GetRandSummonPos() override { return RandomPointOnAnySide(Random::Shared()); }
};

// A long gorge with the nexus half way, and both of the other dungeons' curses.
class Map_Heretic_3 : public Map_Heretic {
public:
    void OnBegin() override {
        // Two bands below the origin, rows -10 to -6 and -24 to -20, with 18 candidate points and
        // six tries each.
        Create_Obstruction(6, {-6, 6, -6, -10}, GetRandSeed());
        Create_Obstruction(6, {-6, 6, -20, -24}, GetRandSeed());
        InGameShop::AddShopCard(ShopGoodsType::Nerf_22);
        StartThorns();
        HeroManager::GetHero()->SetPos(Nexus::GetHeroRevivePosition());
    }

    Vec2 GetRandSummonPos() override {
        // Down reads the third and fourth corners, so this map's template must list all four.
        return RandomPointOnSide(Random::Shared().Range(0, 2) == 0 ? Dir::Up : Dir::Down, Random::Shared());
    }
};

// The goblins' dungeon: bomb carriers join the waves, and curse cards come more often.
class Map_f : public Map_Heretic {
public:
    Map_f() { ObstructionCnt = 8; }

    void OnCreate() override {
        Map::OnCreate();
        CreateTiles("Normal_Tiles");
        EventManager::Add_Event<UEventType::WaveChanged>(this, &Map_f::WaveChanged);
    }

    void SetMap(int mapID, int stage) override {
        Map::SetMap(mapID, stage);
        // BalanceRow needs the stage that Map::SetMap has just stored.
        SummonEvery(BalanceRow().Float("Etc_4_1"), UnitType::Token_GolbinBomb, 1);
        Timer::After(this, 2, [] { InGameShop::AddShopCard(ShopGoodsType::Nerf_24); });
    }

    void OnBegin() override { Create_Obstruction(ObstructionCnt, area, GetRandSeed()); }

private:
    void WaveChanged(int wave) {
        const int interval = BalanceRow().Int("Etc_4_2");
        // The zero test must come first, as it guards the remainder. An interval of 4 draws a
        // curse on waves 4, 8 and 12.
        if (interval != 0 && wave % interval == 0) {
            RandomCurse();
        }
    }
};

}  // namespace

REGISTER_COMPONENT(Map_Heretic_1);
REGISTER_COMPONENT(Map_Heretic_2);
REGISTER_COMPONENT(Map_Heretic_3);
REGISTER_COMPONENT(Map_f);

}  // namespace game
