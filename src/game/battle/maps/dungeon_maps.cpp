/*
 * Runs three dungeons built on SurvivalMap, which differ in how the field is seeded and in what
 * grows as the minutes pass. The daily and the second guild field take their seed from the time
 * kept in OutGameData, so players with the same day or week get the same obstructions, while the
 * first guild field rolls its own. Growth goes into the inherited factors that Map hands out
 * through its getters. The first guild dungeon also runs a loop between a timer and its stones,
 * which switches MapImmune on and off.
 */
#include "engine/core/random.h"
#include "engine/scene/element.h"
#include "engine/scene/timers.h"
#include "engine/text/format.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/maps/dungeon_data.h"
#include "game/battle/maps/survival_map.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/main_ui_helper.h"
#include "game/towers/tower_manager.h"
#include "game/towers/types/utility_towers.h"

namespace game {
namespace {

// The daily dungeon: the same field for every player, all day, and ever more mimics.
class Map_DailyDungeon : public SurvivalMap {
public:
    void Load(const Element& element) override {
        SurvivalMap::Load(element);
        // Must be known before OnCreate, which picks the tiles by it; the layout, camera and
        // summon sides follow the same flag.
        _is4way = element.Bool("is4way");
    }

    void OnCreate() override {
        SurvivalMap::OnCreate();
        CreateTiles(_is4way ? "Square_Tiles" : "Normal_Tiles");
    }

    void SetMap(int mapID, int stage) override {
        Map::SetMap(mapID, stage);
        // The day on which the battle was prepared, like its loadout.
        const OutGameData& data = GameManager::_outGameData();
        const int seed = DailyDungeonData::GetRandSeed(data._time);
        if (_is4way) {
            // The 25 centre points are left out to keep the middle free. Twelve is the number of
            // tries, so fewer may stand.
            Create_Obstruction(12, {-8, 8, 8, -8}, seed, CentrePoints());
        } else {
            // The stored choice counts from 0 and the template names from 1, so 0 loads
            // Obstruction_1.
            CreateLayout(Format("Obstruction_{0}", data.dailyDungeonObstruction + 1));
        }
        // Has to follow the placing above, since it picks among the obstructions already on the
        // field. Fresh dice from the same seed make the choice repeatable.
        ReinforceAQuarter(Random(seed));
    }

    void OnBegin() override {
        if (_is4way) {
            Timer::NextFrame(this, [] { MainCamera::SetEnable(true); });
        }
    }

    Vec2 GetRandSummonPos() override {
        // These rolls use the shared dice, not the day's seed, so the field is fixed but the
        // arrivals are not.
        return _is4way ? RandomPointOnAnySide(Random::Shared()) : Map::GetRandSummonPos();
    }

private:
    void ReinforceAQuarter(Random random) {
        // The list is taken once, before any replacement is made, so a reinforced block cannot be
        // drawn again.
        std::vector<Obstruction*> blocks = GetAllObstructions();
        // Whole-number division: 12 blocks give three, 11 give two, and fewer than four give none.
        for (size_t left = blocks.size() / 4; left > 0; --left) {
            Obstruction* block = MainUiHelper::PickOne(blocks, random);
            std::erase(blocks, block);
            block->SetActivate(false);
            MapObjManager::CreateMapObj(MapObjType::Obstruction_T_Life2, block->GetPos());
        }
    }

    void OnMinute(int minutes) override {
        GrowHp({{32, 2.4f}, {28, 2.2f}, {25, 2.0f}, {20, 1.8f}, {10, 1.5f}, {5, 1.29f}}, minutes);
        SpeedUp = Grown(1.02f, minutes);
    }

    void InGameTimer(int seconds) override {
        SummonTokens(UnitType::Mon_Daily_Extra, 0.5f, {{25, 1}, {20, 2}, {15, 4}, {10, 6}, {7, 8}, {5, 10}},
                     seconds);
    }

    bool _is4way = false;
};

// The first guild dungeon. Every minute one of three stones lights up, and while any is lit the monsters
// ignore all crowd control; the hero puts a stone out by standing in it.
class Map_G1 : public SurvivalMap {
public:
    Map_G1() { ObstructionCnt = 15; }

    void OnCreate() override {
        SurvivalMap::OnCreate();
        CreateTiles("SquareP3_Tiles");
    }

    void OnBegin() override {
        Create_Obstruction(ObstructionCnt, area, GetRandSeed(), CentrePoints());
        // Each stone takes over the place of an obstruction just removed, so it stands on a point
        // that passed the route check and lies outside the centre.
        for (const Vec2 place : RemoveRandomObstructions(3)) {
            Ob_G1* stone = TowerManager::BuildTower(UnitType::Ob_G1, place, 0)->node()->Get<Ob_G1>();
            stone->onActivated.Set(this, [this](Ob_G1::State state) { Ob_G1_Activated(state); });
            listObjs.push_back(stone);
        }
        StartTimer();

        // Exactly one child of "listWalls" stays active, picked anew for each battle.
        const auto& walls = node()->Find("listWalls")->children();
        const std::vector<Node*> listWalls(walls.begin(), walls.end());
        const Node* shown = MainUiHelper::PickOne(listWalls);
        for (Node* wall : listWalls) {
            wall->SetActive(wall == shown);
        }
    }

    Vec2 GetRandSummonPos() override { return RandomPointOnAnySide(Random::Shared()); }

private:
    void StartTimer() {
        // A single shot, not a repeating timer. The next minute is started by Ob_G1_Activated once
        // a stone reports that it is lit.
        Timer::After(this, 60, [this] { ActivateRandomObj(); });
    }

    void ActivateRandomObj() { MainUiHelper::PickOne(listObjs)->SetObState(Ob_G1::State::Activated); }

    void Ob_G1_Activated(Ob_G1::State state) {
        const auto isOut = [](const Handle<Ob_G1>& stone) {
            return stone->GetObState() == Ob_G1::State::Disabled;
        };
        if (state == Ob_G1::State::Activated) {
            StartTimer();
            // Set again for each stone that lights up, which changes nothing if another is already
            // burning.
            MapImmune = CrowdControl::AllImmune;
        } else if (std::ranges::all_of(listObjs, isOut)) {
            // One stone going out is not enough. With two lit, the first to go out leaves the
            // immunity on, and the second ends it.
            MapImmune = CrowdControl::None;
        }
    }

    void OnMinute(int minutes) override {
        GrowHp({{30, 3.0f},
                {27, 2.8f},
                {25, 2.6f},
                {20, 2.2f},
                {18, 2.05f},
                {15, 1.95f},
                {12, 1.7f},
                {10, 1.5f},
                {5, 1.36f},
                {0, 1.29f}},
               minutes);
        SpeedUp = Grown(1.05f, minutes);
        AttUp = Grown(1.2f, minutes);
        if (minutes == 4) {
            InGameShop::AddShopCard(ShopGoodsType::Nerf_28);
        } else if (minutes == 6) {
            InGameShop::AddShopCard(ShopGoodsType::Nerf_26);
        } else if (minutes >= 16) {
            SummonRandomBosses();
            // The count rises with time through whole-number division: 3 at minute 16, 4 at minute
            // 20, 5 at minute 25.
            SummonIronhides(minutes / 5);
        }
    }

    std::vector<Handle<Ob_G1>> listObjs;
};

// The second guild dungeon: the same wide field for a whole week.
class Map_G2 : public SurvivalMap {
public:
    void OnCreate() override {
        SurvivalMap::OnCreate();
        CreateTiles("Width_Tiles");
    }

    void OnBegin() override {
        // The seed is the day number divided by 7, so days 19999 to 20005 all give 2857 and the
        // same field. The bounds leave 30 even points for the 15 tries.
        Create_Obstruction(15, {-6, 6, 6, -3},
                           GuildDungeon2Data::GetRandSeed(GameManager::_outGameData()._time));
    }

private:
    void OnMinute(int minutes) override { GrowAsStampede(minutes); }

    void InGameTimer(int seconds) override {
        SummonTokens(UnitType::Mon_Guild_Extra, 0.5f, {{20, 1}, {15, 2}, {12, 3}, {9, 5}, {6, 6}, {3, 8}},
                     seconds);
    }
};

}  // namespace

REGISTER_COMPONENT(Map_DailyDungeon);
REGISTER_COMPONENT(Map_G1);
REGISTER_COMPONENT(Map_G2);

}  // namespace game
