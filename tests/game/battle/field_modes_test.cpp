/*
 * Runs the game modes and checks their rules: wave tables, monster scaling, timed extras, layouts,
 * special stones, spawn sides and records. The first tests write chart cells, start a battle and
 * move its clock, either step by step with Wait or straight to a second with TickClockTo. They
 * then read the shared map, monster and shop managers. The parameterised suites at the end play
 * whole battles without those shortcuts and check that every mode, several stage looks and chosen
 * dungeon days reach a result.
 */
#include "engine/core/strings.h"
#include "engine/scene/world.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/curses/curse_manager.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/maps/map_auto_chess.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/objects/nexus.h"
#include "game/battle/objects/ob_gold_stone.h"
#include "game/battle/objects/obstruction.h"
#include "game/catalogue/map_helper.h"
#include "game/display/map_display.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero.h"
#include "game/player/map_rules.h"
#include "game/towers/tower_manager.h"
#include "game/towers/types/utility_towers.h"
#include "support/battle_test.h"

namespace game {
namespace {

using testing::ElementsAre;

// Each row offers two monster slots of four columns. An unused slot is left empty, but its commas
// must stay so that later columns keep their places.
constexpr const char* kWaveHeader =
    "ID,Wave,Kind,Time,Duration,MoveSpeed,Mon_1,Count_1,Hp_1,Atk_1,Mon_2,Count_2,Hp_2,Atk_2\n";

class ModeTest : public BattleTest {
protected:
    static void UseWaves(Chart table, const std::string& rows) {
        ChartManager::UseText(table, kWaveHeader + rows);
    }

    static int CountOf(UnitType type) {
        return static_cast<int>(std::ranges::count(MonsterManager::GetMonsters(), type, &Monster::unitType));
    }

    // An ordered set makes two layouts comparable whatever order the scene lists its blocks in.
    static std::set<std::tuple<float, float, MapObjType>> Layout() {
        std::set<std::tuple<float, float, MapObjType>> layout;
        for (const Obstruction* block : World::Scene()->AllInChildren<Obstruction>(false)) {
            layout.emplace(block->GetPos().x, block->GetPos().y, block->mapObjType());
        }
        return layout;
    }

    static Map& map() { return *MapManager::GetMap(); }
};

TEST_F(ModeTest, NormalRowsSummonEverySecondAndBossRowsOnce) {
    UseWaves(Chart::Stage_1,
             "0,1,1,0,3,0,,,,,201,2,10,1\n1,2,2,3,3,0,502,1,50,1,,,,\n2,3,3,6,2,0,503,1,90,1,,,,\n");
    StartBattle();
    std::vector<int> announced;
    const Tracked owner;
    // Subscribes while the waves are still held, so that the first wave's announcement is heard
    // too.
    EventManager::Add_Event<UEventType::WaveChanged>(&owner, [&](int wave) { announced.push_back(wave); });
    HoldWaves(false);
    WaitUntil([] { return MapManager::GetTimer() == 6; });
    // Two slimes a second for 3 seconds make 6. The boss row also lasts 3 seconds but brings a
    // single boss.
    EXPECT_EQ(CountOf(UnitType::Mon_Slime), 6);
    EXPECT_EQ(CountOf(UnitType::Boss_SlimeKing), 1);
    EXPECT_EQ(MapManager::GetNormalWave().wave, 1);
    EXPECT_FALSE(MapManager::IsFinalWave());
    WaitUntil([] { return MapManager::GetTimer() == 10; });
    EXPECT_EQ(CountOf(UnitType::Boss_Archer), 1);
    // The table calls this wave 3 and the event announces 3, while the field says 2: the wave
    // field counts from zero.
    EXPECT_EQ(MapManager::GetFinalBossWave().wave, 2);
    EXPECT_TRUE(MapManager::IsFinalWave());
    EXPECT_THAT(announced, ElementsAre(1, 2, 3));
}

TEST_F(ModeTest, MonstersAreScaledByMapFormStatsAndHeldCurses) {
    SetCell(Chart::Chart_MapManager, 1011, "Multiply_Hp", "2");
    SetCell(Chart::Chart_MapManager, 1011, "Diff_Hp", "1.5");
    SetCell(Chart::Chart_InShop, ShopGoodsType::Nerf_12, "Etc", "25");
    loadout._stage_winMinusLose = -3;
    StartBattle(MapType::Stage_1, 10);
    EXPECT_FLOAT_EQ(MapManager::GetMonHp(10, false), 10 * 30 * 0.76f);
    InGameShop::AddShopCard(ShopGoodsType::Nerf_12);
    InGameShop::AddShopCard(ShopGoodsType::Nerf_12);
    AddStat(StatType::BossHpDown, {150});
    // Each of the two held curse cards adds 25 percent, so the health rises by half, to 1.5 times.
    EXPECT_FLOAT_EQ(MapManager::GetMonHp(10, false), 10 * 30 * 0.76f * 1.5f);
    // A reduction of 150 percent would make the health negative; it stops at one hundredth
    // instead. It applies to bosses, which the second argument selects, and leaves the ordinary
    // value above unchanged.
    EXPECT_NEAR(MapManager::GetMonHp(10, true), 10 * 30 * 0.76f * 1.5f * 0.01f, 0.001f);

    SetCell(Chart::Chart_MapBalance, 2, "Hp_41", "50");
    loadout._lose_consequently = 7;
    StartBattle(MapType::Heretic_1, 2);
    // After seven defeats in a row the map's 50 health is eased to 60 percent, which gives 30.
    EXPECT_FLOAT_EQ(MapManager::instance()->mapHp(), 50 * 0.6f);
}

// Starts a new battle for each row, jumps to the given second and compares the factors for health
// and speed, the extra monsters, the curse card and the record.
TEST_F(ModeTest, SurvivalModesToughenOnSchedule) {
    struct Case {
        MapType type;
        int second;
        float hp;
        float speed;
        UnitType extra = UnitType::Token_NoInstantDeath;
        int extras = 0;
        // Tower stands for no card to check, as the card test below lets it pass.
        ShopGoodsType card = ShopGoodsType::Tower;
    };
    const auto power = [](float base, float exponent) { return std::pow(base, exponent); };
    // The exponents count minutes, in some modes from the third minute on: 780 seconds are 13
    // minutes, and 13 - 3 = 10. A later stretch may use a steeper base, as at 840. TopToBottom at
    // 2400 shows a cap: health is at 40 - 3 = 37 steps while speed stays at 30. Ice at 184 still
    // has factors of 1, because the jump lands between full minutes.
    const Case cases[]{
        {MapType::Rank_4Way, 180, 1, 1},
        {MapType::Rank_4Way, 780, power(1.29f, 10), power(1.09f, 10), {}, 0, ShopGoodsType::Nerf_26},
        {MapType::Rank_4Way, 840, power(1.5f, 11), power(1.09f, 11), UnitType::Token_NoInstantDeath, 2},
        {MapType::TopToBottom, 540, power(1.5f, 6), power(1.15f, 6)},
        {MapType::TopToBottom, 2400, power(2.2f, 37), power(1.15f, 30)},
        {MapType::AutoChess, 600, power(1.4f, 10), power(1.09f, 10), UnitType::Token_NoInstantDeath, 1,
         ShopGoodsType::Nerf_26},
        {MapType::Medusa, 180, power(1.29f, 3), power(1.09f, 3), UnitType::Boss_Medusa, 1},
        {MapType::Medusa, 240, power(1.29f, 4), power(1.09f, 4), UnitType::Token_NoInstantDeath, 1,
         ShopGoodsType::Nerf_27},
        {MapType::Ice, 120, power(1.29f, 2), power(1.09f, 2), UnitType::Mon_G2_Extra_2, 0,
         ShopGoodsType::Nerf_29},
        {MapType::Ice, 184, 1, 1, UnitType::Mon_G2_Extra_2, 1},
        {MapType::Ice, 300, power(1.29f, 5), power(1.09f, 5), UnitType::Mon_G2_Extra_1, 1},
        {MapType::DailyDungeon, 300, 1, power(1.02f, 5), UnitType::Mon_Daily_Extra, 0},
        {MapType::DailyDungeon, 360, power(1.29f, 6), power(1.02f, 6), UnitType::Mon_Daily_Extra, 1},
        {MapType::Guild_1, 240, power(1.29f, 4), power(1.05f, 4), {}, 0, ShopGoodsType::Nerf_28},
        {MapType::Guild_1, 960, power(1.95f, 16), power(1.05f, 16), UnitType::Token_NoInstantDeath, 3},
        {MapType::Guild_2, 240, power(1.4f, 4), power(1.15f, 4), UnitType::Mon_Guild_Extra, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} at {}", EnumName(c.type), c.second));
        StartBattle(c.type);
        TickClockTo(c.second);
        EXPECT_FLOAT_EQ(map().GetMonHpUp(), c.hp);
        EXPECT_FLOAT_EQ(map().GetMonSpeedUp(), c.speed);
        EXPECT_EQ(CountOf(c.extra), c.extras);
        EXPECT_TRUE(c.card == ShopGoodsType::Tower || InGameShop::GetCardCount(c.card) == 1);
        // In these modes the record of a defeat is the time survived, in seconds.
        EXPECT_EQ(map().GetRecord(EndResult::Defeat), c.second);
    }
}

TEST_F(ModeTest, TheCoopMapFollowsTheSharedClockAndSendsEachMinutesBossOnce) {
    StartBattle(MapType::Multi_1);
    // The same minute is reported twice, yet only one boss may appear. Minute 24 gives 24 - 3 = 21
    // doublings of health.
    for (int report = 0; report < 2; ++report) {
        EventManager::Invoke_Event<UEventType::NetplayTimer>(24 * 60);
    }
    EXPECT_FLOAT_EQ(map().GetMonHpUp(), std::pow(2.0f, 21.0f));
    ASSERT_EQ(MonsterManager::GetMonsters().size(), 1u);
    // When the partner's crystal falls the full time counts. The fall of one's own ranks one
    // second lower, so the two players' records differ.
    EXPECT_EQ(map().GetRecord(EndResult::DefeatByOther), 1440);
    EXPECT_EQ(map().GetRecord(EndResult::Defeat), 1439);
    // Giving up, or being left alone by the partner, ranks as the fall of one's own crystal.
    EXPECT_EQ(map().GetRecord(EndResult::GiveUp), 1439);
    EXPECT_EQ(map().GetRecord(EndResult::PartnerLeft), 1439);
}

TEST_F(ModeTest, AutoChessLevelsAndIncome) {
    using ShopLv = Map_AutoChess::ShopLv;
    // The three numbers are the level, the experience still missing for the next one, and the size
    // of the step. At 291 one point is missing to 292, where the top level begins and nothing is
    // left to gain.
    EXPECT_EQ(Map_AutoChess::GetShopLv(4), (ShopLv{1, 4, 4}));
    EXPECT_EQ(Map_AutoChess::GetShopLv(291), (ShopLv{9, 1, 80}));
    EXPECT_EQ(Map_AutoChess::GetShopLv(292), (ShopLv{10, 0, 0}));

    StartBattle(MapType::AutoChess);
    EXPECT_EQ(Map_AutoChess::GetCoin(), 2);
    Map_AutoChess::AddCoin(128);
    Map_AutoChess::PayWaveIncome(4);
    // The wave income adds 5 and 3 to the 130 coins, making 138; the boss's death then brings 3
    // more, for 141.
    EXPECT_EQ(Map_AutoChess::GetCoin(), 130 + 5 + 3);
    Kill(Summon({0, 5}, UnitType::Boss_SlimeKing));
    EXPECT_EQ(Map_AutoChess::GetCoin(), 141);

    for (const UnitType offer : Map_AutoChess::GetRandomTowers(30)) {
        EXPECT_EQ(ChartManager::GetDataInt(Chart::Chart_Tower, offer, "ChessGrade"), 1);
    }
    // 300 is past the 292 that the top level needs. There the shop has stopped offering grade 1,
    // the only grade it offered at the start.
    Map_AutoChess::AddExp(300);
    EXPECT_EQ(Map_AutoChess::GetTowerMax(), 12);
    std::set<int> grades;
    // 200 draws make it all but sure that each possible grade turns up at least once.
    for (const UnitType offer : Map_AutoChess::GetRandomTowers(200)) {
        grades.insert(ChartManager::GetDataInt(Chart::Chart_Tower, offer, "ChessGrade"));
    }
    EXPECT_THAT(grades, ElementsAre(2, 3, 4, 5));
}

TEST_F(ModeTest, TheDamageRaceCountsHitsAndIsWonAfterThreeMinutes) {
    UseWaves(Chart::Rank_BossDeal, "0,1,3,0,180,0,551,1,100,1,,,,\n");
    StartBattle(MapType::Rank_BossDeal);
    TickClockTo(1);
    MonsterManager::GetMonsters().at(0)->GetDamage({nullptr, 12345.9f});
    TickClockTo(180);
    // The display rounds 12345.9 up, while the record below cuts the fraction off and keeps 12345.
    EXPECT_EQ(TextOf("tDamage"), "12,346");
    EXPECT_EQ(result(), nullptr);
    TickClockTo(181);
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->clear);
    EXPECT_EQ(result()->record, 12345);
}

TEST_F(ModeTest, LayoutsRepeatForTheDayTheWeekAndTheCursedStage) {
    clearField = false;
    // The date is set before the battle starts, because the layout is drawn during the start.
    const auto layoutOf = [this](MapType type, int stage, int daysLater) {
        loadout._time = wednesday.AddDays(daysLater);
        StartBattle(type, stage);
        return Layout();
    };
    // Pins the daily dungeon's look, so that two days are compared on the same field.
    loadout.dailyDungeonPrefab = 1;
    const auto today = layoutOf(MapType::DailyDungeon, 0, 0);
    EXPECT_EQ(std::ranges::count(today, MapObjType::Obstruction_T_Life2,
                                 [](const auto& block) { return std::get<MapObjType>(block); }),
              3);
    EXPECT_EQ(layoutOf(MapType::DailyDungeon, 0, 0), today);
    EXPECT_NE(layoutOf(MapType::DailyDungeon, 0, 1), today);

    const auto thisWeek = layoutOf(MapType::Guild_2, 0, 0);
    // Five days before Wednesday is still the same guild week, but the Thursday after it is not:
    // the week changes between Wednesday and Thursday.
    EXPECT_EQ(layoutOf(MapType::Guild_2, 0, -5), thisWeek);
    EXPECT_NE(layoutOf(MapType::Guild_2, 0, 1), thisWeek);

    const auto firstStage = layoutOf(MapType::Heretic_1, 0, 0);
    EXPECT_EQ(CurseManager::GetNerfCnt(ShopGoodsType::Nerf_15), 3);
    EXPECT_NE(layoutOf(MapType::Heretic_1, 1, 0), firstStage);
    // The cursed stage goes by its number alone, so nine days later it looks the same.
    EXPECT_EQ(layoutOf(MapType::Heretic_1, 0, 9), firstStage);
}

TEST_F(ModeTest, AGuildStoneMakesMonstersImmuneUntilTheHeroPutsItOut) {
    StartBattle(MapType::Guild_1);
    Wait(59);
    EXPECT_EQ(map().MapImmune, CrowdControl::None);
    Wait(1.5f);
    EXPECT_EQ(map().MapImmune, CrowdControl::AllImmune);
    // A stone lights up at the full minute. The hero is put on the activated one and has to stay
    // there for the wait that follows before the immunity ends.
    for (const Ob_G1* stone : World::Scene()->AllInChildren<Ob_G1>(false)) {
        if (stone->GetObState() == Ob_G1::State::Activated) {
            PlaceHero(stone->GetPos());
        }
    }
    Wait(5.5f);
    EXPECT_EQ(map().MapImmune, CrowdControl::None);
}

TEST_F(ModeTest, ExperienceTokensPayByTheStage) {
    StartBattle(MapType::Exp_1, 4);
    // The slime between the tokens must add no entry of its own, and both tokens have to end up in
    // a single reward.
    for (const UnitType type : {UnitType::ExpToken, UnitType::Mon_Slime, UnitType::ExpToken}) {
        Kill(Summon({0, 8}, type));
    }
    EXPECT_THAT(map().GetMapRewards(), ElementsAre(Reward::GetReward(RewardType::Exp, 80)));
    EXPECT_EQ(map().GetRecord(EndResult::Win), 160);
}

TEST_F(ModeTest, AGoldStonePaysOnceForEachTimeItIsLit) {
    StartBattle(MapType::Gold_1, 2);
    // No other stone lights up meanwhile.
    map().SetEnabled(false);
    std::vector<Ob_GoldStone*> lit = World::Scene()->AllInChildren<Ob_GoldStone>(false);
    std::erase_if(lit,
                  [](const Ob_GoldStone* stone) { return stone->GetState() != Ob_GoldStone::State::Active; });
    ASSERT_EQ(lit.size(), 2u);
    int64_t burst = 0;
    const Tracked owner;
    EventManager::Add_Event<UEventType::InstantiateMapObj>(&owner, [&burst] { ++burst; });
    // Puts the hero on the first lit stone for a while and then far off the field, so that each
    // visit is separate.
    const auto visit = [&](float seconds) {
        PlaceHero(lit[0]->GetPos());
        Wait(seconds);
        PlaceHero({-100, 0});
        Wait(0.2f);
    };
    // Two visits of 10 seconds exceed the 15.5 that suffice in one go, yet nothing bursts: leaving
    // early loses the progress.
    visit(10);
    visit(10);
    EXPECT_EQ(burst, 0);
    visit(15.5f);
    EXPECT_THAT(burst, testing::AllOf(testing::Ge(10), testing::Le(19)));
    burst = 0;
    // The stone has gone out after paying, so standing there for just as long brings nothing more.
    visit(16);
    EXPECT_EQ(burst, 0);

    for (const MapObj* object : World::Scene()->AllInChildren<MapObj>(false)) {
        if (object->mapObjType() == MapObjType::Gold) {
            PlaceHero(object->GetPos());
            Wait(0.5f);
        }
    }
    // The number of pieces varies from 10 to 19 but the record is fixed, so the payout is set for
    // the stone and shared among its pieces.
    EXPECT_EQ(map().GetRecord(EndResult::Win), 2 * 48);
}

TEST_F(ModeTest, TheCardForAnotherGoldStoneFindsRoomWhereMostPointsWouldCloseTheRoute) {
    StartBattle(MapType::Gold_1);
    // Five walls, each with one gap.
    for (const float y : {8.0f, 4.0f, 0.0f, -4.0f, -8.0f}) {
        for (float x = -8; x <= 10; x += 2) {
            // The rows cover x from -9 to 11 and leave a gap at the left edge. Those at 4 and -4
            // are mirrored and leave it at the right, so the route winds from side to side and a
            // stone in any gap would close it.
            MapObjManager::CreateMapObj(MapObjType::Obstruction, {y == 4 || y == -4 ? -x : x, y});
        }
    }
    Grant(static_cast<BuffType>(50102), 6);
    EXPECT_EQ(World::Scene()->AllInChildren<Ob_GoldStone>(false).size(), 10u);
}

// Monsters come in beyond the cells: above a stage, from every side of a square field, at both ends of the
// gorge.
TEST_F(ModeTest, MonstersComeInFromTheSidesOfTheirField) {
    using enum Dir;
    struct Case {
        MapType type;
        std::set<Dir> sides;
        int look = 0;
    };
    for (const Case& each :
         {Case{MapType::Stage_1, {Up}}, Case{MapType::TopToBottom, {Up}}, Case{MapType::Gold_2, {Up}},
          Case{MapType::Heretic_3, {Up, Down}}, Case{MapType::Rank_4Way, {Left, Up, Right, Down}},
          Case{MapType::Medusa, {Left, Up, Right, Down}}, Case{MapType::Ice, {Left, Up, Right, Down}},
          Case{MapType::Guild_1, {Left, Up, Right, Down}}, Case{MapType::Multi_1, {Left, Up, Right, Down}},
          Case{MapType::DailyDungeon, {Up}, 0}, Case{MapType::DailyDungeon, {Left, Up, Right, Down}, 1}}) {
        SCOPED_TRACE(EnumName(each.type));
        loadout.dailyDungeonPrefab = each.look;
        StartBattle(each.type);
        const TileManager& grid = TileManager::Get();
        const Vec2 first = TileManager::GetTile(0)->GetPos();
        const Vec2 last = TileManager::GetTile(grid.size_x * grid.size_y - 1)->GetPos();
        const Vec2 centre = (first + last) * 0.5f;
        // Tile positions are cell middles, so half a cell is added to reach the edge: 14 columns
        // run from -6.5 to 6.5, and 6.5 + 0.5 = 7.
        const Vec2 half{std::abs(last.x - first.x) / 2 + 0.5f, std::abs(last.y - first.y) / 2 + 0.5f};
        std::set<Dir> sides;
        // 400 points make it practically certain that every side in use is seen; a side not in the
        // list fails the comparison.
        for (int i = 0; i < 400; ++i) {
            const Vec2 point = map().GetRandSummonPos();
            EXPECT_EQ(TileManager::GetClosestTile(point), nullptr) << point.x << " " << point.y;
            // Dividing by the half size makes the sides comparable on fields that are not square.
            // On a 14 x 18 field the point (0, 10) gives 0 and 1.11, so it lies above.
            const Vec2 off{(point.x - centre.x) / half.x, (point.y - centre.y) / half.y};
            sides.insert(std::abs(off.x) > std::abs(off.y) ? (off.x < 0 ? Left : Right)
                                                           : (off.y > 0 ? Up : Down));
        }
        EXPECT_EQ(sides, each.sides);
    }
}

TEST_F(ModeTest, AStageSetsItselfUpFromItsRow) {
    clearField = false;
    // The tokens must not walk off.
    UseWaves(Chart::Stage_1, "0,1,1,0,100,0,201,1,10,1,,,,\n");
    const auto blocks = [] {
        std::map<MapObjType, int> kinds;
        for (const Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
            ++kinds[block->mapObjType()];
        }
        return kinds;
    };
    StartBattle();
    const int plain = blocks()[MapObjType::Obstruction];
    // The changed row below takes away four blocks, two for towers and two for tougher blocks, so
    // the plain stage must have that many.
    ASSERT_GE(plain, 4);
    EXPECT_THAT(TowerManager::GetExistTowers(), testing::IsEmpty());

    SetCell(Chart::Chart_MapManager, 1001, "NerfTower", "801/802");
    SetCell(Chart::Chart_MapManager, 1001, "StartNerf", "12");
    SetCell(Chart::Chart_MapManager, 1001, "Etc3", "2");
    SetCell(Chart::Chart_MapManager, 1001, "Etc", "3");
    SetCell(Chart::Chart_MapManager, 1001, "Etc2", "4");
    StartBattle();
    std::multiset<UnitType> stones;
    for (const Tower* tower : TowerManager::GetExistTowers()) {
        stones.insert(tower->unitType);
        // Blocks stand on even coordinates, which shows that a tower took over a block's place.
        EXPECT_EQ(std::fmod(tower->GetPos().x, 2.0f), 0) << "where a block stood";
    }
    EXPECT_EQ(stones, (std::multiset{UnitType{801}, UnitType{802}}));
    EXPECT_EQ(blocks(), (std::map<MapObjType, int>{{MapObjType::Obstruction, plain - 4},
                                                   {MapObjType::Obstruction_Life3, 2}}));
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Nerf_12), 1);
    Wait(12.05f);
    // The counts tell the cells apart: Etc2 asked for 4 of the first token and Etc for 3 of the
    // second.
    EXPECT_EQ(CountOf(UnitType::Token_Stage351), 4);
    EXPECT_EQ(CountOf(UnitType::Token_NoInstantDeath), 3);

    // The very first battle of all starts with a tower standing.
    for (const int stage : {0, 1}) {
        StartBattle(MapType::Tuto, stage);
        const TowerManager::Towers ready = TowerManager::GetExistTowers();
        ASSERT_EQ(ready.size(), stage == 0 ? 1u : 0u);
        if (stage == 0) {
            EXPECT_EQ(ready.front()->unitType, UnitType::Tower_2);
            EXPECT_EQ(ready.front()->GetPos(), (Vec2{-4, -8}));
        }
    }
}

TEST_F(ModeTest, TheCursedDungeonsLayTheirFieldsAndDealTheirCurses) {
    // Both shortcuts are off, since this test looks at the blocks of the field and at the hero's
    // starting place.
    clearField = benchHero = false;
    StartBattle(MapType::Heretic_2);
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Nerf_22), 1);
    EXPECT_FALSE(Layout().empty());
    for (const auto& [x, y, kind] : Layout()) {
        EXPECT_TRUE(std::abs(x) > 2 || std::abs(y) > 2) << "the middle stays clear: " << x << " " << y;
    }

    StartBattle(MapType::Heretic_3);
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Nerf_22), 1);
    EXPECT_EQ(CurseManager::GetNerfCnt(ShopGoodsType::Nerf_15), 3);
    EXPECT_EQ(hero()->GetPos(), Nexus::GetHeroRevivePosition());
    for (const auto& [x, y, kind] : Layout()) {
        EXPECT_TRUE((y >= -10 && y <= -6) || (y >= -24 && y <= -20)) << "in one of the two bands: " << y;
    }

    // The goblins' bombs come every few seconds of the stage's balance, and so do extra curses by the wave.
    SetCell(Chart::Chart_MapBalance, 0, "Etc_4_1", "5");
    SetCell(Chart::Chart_MapBalance, 0, "Etc_4_2", "3");
    SetCell(Chart::Chart_MapManager, MapHelper::GetMapID(MapType::Goblin_4, 0), "Nerf", "12");
    StartBattle(MapType::Goblin_4);
    Wait(2.1f);
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Nerf_24), 1);
    Wait(8.4f);
    EXPECT_EQ(CountOf(UnitType::Token_GolbinBomb), 2);
    for (int wave = 1; wave <= 7; ++wave) {
        EventManager::Invoke_Event<UEventType::WaveChanged>(wave);
    }
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Nerf_12), 2);
}

TEST_F(ModeTest, TheDeathLineLoses) {
    StartBattle(MapType::TopToBottom);
    PlaceHero({2, 9});
    Play("key W 1.5");
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->clear);
}

TEST_F(ModeTest, TheCatalogueOffersTheNextMapAndWordsItsRecords) {
    // A mode with a single map answers with it even for stage 77, while a numbered stage that does
    // not exist gives 0.
    EXPECT_EQ(MapHelper::GetMapID(MapType::Gold_1, 77), 501);
    EXPECT_EQ(MapHelper::GetMapID(MapType::Stage_1, 9999), 0);
    EXPECT_EQ(MapHelper::GetMapID(RankType::Stage_Normal_1), 1001);
    EXPECT_EQ(MapRules::GetMaxStageID(MapType::Tuto), 1);
    for (const int id : {1, 2, 3}) {
        EXPECT_FALSE(MapRules::IsTutoMapFinished());
        GameResult win;
        win.mapType = MapType::Tuto;
        win.mapID = id;
        win.stage = id - 1;
        win.clear = true;
        record().quest.PlayMap(win);
        // Each win opens the next of three maps; after the third the number stays at 3, where id +
        // 1 would give 4.
        EXPECT_EQ(MapRules::GetMaxStageID(MapType::Tuto), std::min(id + 1, 3));
    }
    EXPECT_TRUE(MapRules::IsTutoMapFinished());

    // The stage record splits at 10000, so 120034 is stage 12 and wave 34. In the timed mode 754
    // seconds are 12 x 60 + 34.
    EXPECT_EQ(MapDisplay::GetRankRecord(MapType::Stage_1, 120034), "Stage 12, wave 34");
    EXPECT_EQ(MapDisplay::GetRankRecord(MapType::Ice, 754), "12:34");
    EXPECT_EQ(MapDisplay::GetRankRecord(MapType::Rank_BossDeal, 1234567), "1,234,567");
}

// Nobody plays, so every battle is soon lost; the buffs on offer are passed over.
class EndToEnd : public BattleTest {
protected:
    void PlayToTheEnd(MapType type, int stage = 0) {
        // Turns off the shortcuts of the other tests, so the real waves, obstacles and hero take
        // part.
        holdWaves = clearField = benchHero = false;
        offerStartBuffs = true;
        StartBattle(type, stage);
        WaitUntil(
            [] {
                // Popups are closed only until a result exists; closing them afterwards would also
                // hide the result popup that is checked below.
                if (!result()) {
                    PopUpManager::HideAll();
                }
                return result() != nullptr;
            },
            600);
        // Gives the result popup time to open before it is looked for.
        Wait(2);
        EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GameResult));
        EXPECT_EQ(result()->mapType, type);
        EXPECT_GT(result()->time, 3);
        EXPECT_FALSE(result()->listRewards.empty());
    }
};

class EveryMode : public EndToEnd, public testing::WithParamInterface<MapType> {};

TEST_P(EveryMode, RunsFromStartToResult) {
    PlayToTheEnd(GetParam());
}

// Every few stages the field takes another look, with its own scenery, layouts and wave tables.
class EveryStageLook : public EndToEnd, public testing::WithParamInterface<int> {};

TEST_P(EveryStageLook, RunsFromStartToResult) {
    PlayToTheEnd(MapType::Stage_1, GetParam());
    EXPECT_EQ(result()->stage, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stages, EveryStageLook, testing::Values(4, 8, 12, 16, 20, 24, 28),
                         [](const auto& test) { return fmt::format("Stage_{}", test.param); });

// The daily dungeon draws its look, its wave table and its layout anew each day, and the second guild dungeon
// its wave table each week: a day that no battle of the other tests happens to meet must play as well.
struct DungeonDay {
    MapType type;
    // Of the daily dungeon; the second and the fourth are square fields, summoned into from all sides.
    int look;
    int table;
    int layout;  // of the daily dungeon's narrow fields
};

class EveryDungeonDay : public EndToEnd, public testing::WithParamInterface<DungeonDay> {};

TEST_P(EveryDungeonDay, RunsFromStartToResult) {
    const DungeonDay& day = GetParam();
    // These choices must be in place before PlayToTheEnd starts the battle. The table number goes
    // to both dungeons, so one row type serves either of them.
    loadout.dailyDungeonPrefab = day.look;
    loadout.dailyDungeonChart = loadout.guildDungeon2Chart = day.table;
    loadout.dailyDungeonObstruction = day.layout;
    PlayToTheEnd(day.type);

    // What the day chose is what was played.
    const auto chosen = [this](std::string_view column, int choice) {
        const std::string cell = ChartManager::GetData(Chart::Chart_MapManager, loadout.mapID, column);
        const std::vector<std::string_view> choices = Split(cell, '/');
        return std::string(choices.size() > 1 ? choices.at(static_cast<size_t>(choice)) : choices.front());
    };
    EXPECT_EQ(MapManager::GetMap()->node()->name(), chosen("Prefab", day.look));
    const Chart table = ParseEnum<Chart>(chosen("Chart", day.table));
    // Compares the first wave's first monster with the first row of the chosen table, to show that
    // this table was really loaded.
    EXPECT_EQ(MapManager::GetWave(1).l_mon.front().t, UnitType{ChartManager::GetDataInt(table, 0, "Mon_1")});
}

INSTANTIATE_TEST_SUITE_P(
    Dungeons, EveryDungeonDay,
    testing::Values(DungeonDay{MapType::DailyDungeon, 0, 1, 69}, DungeonDay{MapType::DailyDungeon, 1, 2, 0},
                    DungeonDay{MapType::DailyDungeon, 2, 3, 34}, DungeonDay{MapType::DailyDungeon, 3, 4, 0},
                    DungeonDay{MapType::Guild_2, 0, 1, 0}, DungeonDay{MapType::Guild_2, 0, 2, 0},
                    DungeonDay{MapType::Guild_2, 0, 3, 0}),
    [](const auto& test) {
        // All four values go into the name, because GoogleTest needs unique names and the Guild_2
        // rows differ only in their table.
        const DungeonDay& day = test.param;
        return fmt::format("{}_look{}_table{}_layout{}", EnumName(day.type), day.look, day.table, day.layout);
    });

// Built from the enum itself, so a newly added mode is played by EveryMode without a change here.
// None is taken out, as it is no mode to start.
std::vector<MapType> PlayableTypes() {
    std::vector<MapType> types = EnumValues<MapType>();
    std::erase(types, MapType::None);
    return types;
}

INSTANTIATE_TEST_SUITE_P(Maps, EveryMode, testing::ValuesIn(PlayableTypes()),
                         [](const auto& test) { return EnumName(test.param); });

}  // namespace
}  // namespace game
