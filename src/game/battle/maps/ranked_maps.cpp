#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/maps/shared_seed.h"
#include "game/battle/maps/survival_map.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/nexus.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// In some modes the monsters only begin to grow after this many minutes.
constexpr int kGraceMinutes = 3;

// Monsters close in on the middle from all four sides; late in the battle random bosses join.
class Map_Rank_4Way : public SurvivalMap {
public:
    void OnCreate() override {
        SurvivalMap::OnCreate();
        CreateTiles("Square_Tiles");
    }

    void OnBegin() override { Create_Obstruction(ObstructionCnt, area, GetRandSeed(), CentrePoints()); }
    Vec2 GetRandSummonPos() override { return RandomPointOnAnySide(Random::Shared()); }

private:
    void OnMinute(int minutes) override {
        const int step = minutes - kGraceMinutes;
        if (step <= 0) {
            return;
        }
        GrowAsRanked(step);
        if (step >= 11) {
            SummonRandomBosses();
            SummonIronhides(step / 5);
        }
        if (step == 10 || step == 20) {
            InGameShop::AddShopCard(ShopGoodsType::Nerf_26);
        }
    }
};

// Monsters make straight for the lower edge of a wide field, all of which must be held.
class Map_TopToBottom : public SurvivalMap {
public:
    void OnCreate() override {
        SurvivalMap::OnCreate();
        CreateTiles("Width_Tiles");
    }

    void OnBegin() override { Create_Obstruction(8, {-10, 10, 6, -2}, GetRandSeed()); }
    Vec2 GetMonsterNexusPos(Vec2 origin) const override { return {origin.x, l_spawns.at(2).y}; }

private:
    void OnMinute(int minutes) override {
        if (minutes > kGraceMinutes) {
            GrowAsStampede(minutes - kGraceMinutes);
        }
    }
};

// Medusa returns with an escort every third minute, on a field of sturdy blocks.
class Map_Medusa : public SurvivalMap {
public:
    Map_Medusa() { area = {-10, 10, 10, -10}; }

    void OnCreate() override {
        SurvivalMap::OnCreate();
        CreateTiles("Square_Tiles");
    }

    void OnBegin() override {
        Create_Obstruction(ObstructionCnt, area, GetRandSeed(), CentrePoints());
        InGameShop::AddShopCard(ShopGoodsType::Nerf_26);
    }

    Vec2 GetRandSummonPos() override { return RandomPointOnAnySide(Random::Shared()); }
    int GetEtc() const override { return MonsterManager::instance()->bossKillCnt; }

private:
    MapObjType MapObstructionType() const override { return MapObjType::Obstruction_Life3; }

    void OnMinute(int minutes) override {
        if (minutes < 2) {
            return;
        }
        GrowAsRanked(minutes);
        if (minutes % 3 == 0) {
            MapManager::SummonWave(MapManager::GetFinalBossWave(), UnitType::Boss_Medusa);
        }
        SummonIronhides(minutes / 5 + 1);
        if (minutes == 4) {
            InGameShop::AddShopCard(ShopGoodsType::Nerf_27);
        }
    }
};

// Three of the field's crystals are in play, and each monster walks to the nearest.
class Map_Ice : public SurvivalMap {
public:
    void SetMap(int mapID, int stage) override {
        Map::SetMap(mapID, stage);
        const std::vector<Nexus_R6*> l_nexus = node()->AllInChildren<Nexus_R6>();
        const std::vector<int> chosen = MainUiHelper::PickRand(static_cast<int>(l_nexus.size()), 3);
        const TileManager& grid = TileManager::Get();
        std::vector<IntPair> keptClear;
        for (int i = 0; i < static_cast<int>(l_nexus.size()); ++i) {
            Nexus_R6& nexus = *l_nexus[i];
            const bool inPlay = std::ranges::count(chosen, i) > 0;
            nexus.node()->SetActive(inPlay);
            if (!inPlay) {
                continue;
            }
            nexus.SetTileCannotBuild();
            l_trNexus.push_back(nexus.GetPos());
            l_targets.push_back({nexus.GetTile()->x, nexus.GetTile()->y});
            // The route starts in the middle of this grid, which is the lattice's origin.
            for (const TileWalk* tile : TileManager::GetNearTiles(nexus.GetPos(), Constant::_5x5)) {
                keptClear.push_back({tile->x - grid.start_x, grid.start_y - tile->y});
            }
        }
        Create_Obstruction(20, {-10, 10, 10, -10}, GetRandSeed(), keptClear);
    }

    std::vector<IntPair> GetTargets() const override { return l_targets; }

    Vec2 GetMonsterNexusPos(Vec2 origin) const override {
        return std::ranges::min(l_trNexus, {}, [origin](Vec2 nexus) { return SqrDistance(nexus, origin); });
    }

    Vec2 GetRandSummonPos() override { return RandomPointOnAnySide(Random::Shared()); }
    int GetEtc() const override { return MonsterManager::instance()->bossKillCnt; }
    void Cheat() override { InGameShop::AddShopCard(ShopGoodsType::Nerf_29); }

private:
    MapObjType MapObstructionType() const override {
        return Random::Shared().Range(0, 3) != 0 ? MapObjType::Obstruction_G2_Life2
                                                 : MapObjType::Obstruction_G2_Life3;
    }

    void OnMinute(int minutes) override {
        if (minutes >= 2) {
            GrowAsRanked(minutes);
        }
        if (minutes == 2) {
            InGameShop::AddShopCard(ShopGoodsType::Nerf_29);
        }
    }

    void InGameTimer(int seconds) override {
        SummonTokens(UnitType::Mon_G2_Extra_1, 1, {{4, 10}}, seconds);
        SummonTokens(UnitType::Mon_G2_Extra_2, 1, {{19, 2}, {9, 4}, {2, 8}}, seconds);
    }

    std::vector<Vec2> l_trNexus;     // where the three stand
    std::vector<IntPair> l_targets;  // and their cells
};

// The co-op map. Its layout and summon points come from the session's seed and its difficulty from the
// session's clock, so that both players see the same battle.
class Map_Multi_1 : public SurvivalMap {
public:
    // Each player's towers travel to the partner as one list, of about 56 characters a tower in at most
    // 4096: a field of 60 keeps any list within it.
    static constexpr int kTowerMax = 60;

    void OnCreate() override {
        SurvivalMap::OnCreate();
        CreateTiles("Square_Tiles");
    }

    void OnBegin() override {
        TowerManager::SetTowerMax(kTowerMax);
        const int seed = SharedSeed::Get();
        rng = Random(seed);
        Create_Obstruction(ObstructionCnt, area, seed, CentrePoints());
    }

    Vec2 GetRandSummonPos() override { return RandomPointOnAnySide(rng); }

    // Of two players, the one whose nexus fell has the lesser record.
    int64_t GetRecord(EndResult endResult) const override {
        return IsOwnDefeat(endResult) ? second - 1 : second;
    }

private:
    void ListenToClock() override {
        EventManager::Add_Event<UEventType::NetplayTimer>(this, &Map_Multi_1::NetplayTimer);
    }

    void NetplayTimer(int seconds) {
        second = seconds;
        OnSecond(seconds);
    }

    void OnMinute(int minutes) override {
        const int step = minutes - kGraceMinutes;
        if (step <= 0) {
            return;
        }
        GrowHp({{18, 2.0f}, {15, 1.9f}, {12, 1.8f}, {9, 1.7f}, {6, 1.6f}, {3, 1.5f}, {0, 1.4f}}, step);
        SpeedUp = Grown(1.09f, step);
        AttUp = Grown(1.29f, step);
        // The shared clock may report a second twice.
        if (step >= 21 && _dictBoss.insert(step).second) {
            SummonRandomBosses();
        }
    }

    Random rng{0};
    int second = 0;
    std::set<int> _dictBoss;  // the steps that have had their boss
};

}  // namespace

REGISTER_COMPONENT(Map_Rank_4Way);
REGISTER_COMPONENT(Map_TopToBottom);
REGISTER_COMPONENT(Map_Medusa);
REGISTER_COMPONENT(Map_Ice);
REGISTER_COMPONENT(Map_Multi_1);

}  // namespace game
