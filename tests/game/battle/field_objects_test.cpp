/*
 * Runs battles in which blocks, drops and curses act on heroes, towers and monsters, and checks
 * what is left on the field or in the managers. Table cells are overwritten before StartBattle,
 * while stats, towers and blocks are added after it, to the battle that is then running. Blocks
 * and drops come from MapObjManager; curses are played through the DoNerf event or handed to
 * CurseManager directly. Wait and Step move the clock between an action and a check that depends
 * on time.
 */
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/curses/curse_manager.h"
#include "game/battle/effects/effect_base.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/drops.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/heroes/hero.h"
#include "game/towers/tower_manager.h"
#include "support/battle_test.h"

namespace game {
namespace {

class MapObjectTest : public BattleTest {
protected:
    // The kind must be one whose node carries an Obstruction, because callers dereference the
    // result without a check.
    static Obstruction* Block(MapObjType kind, Vec2 point) {
        return MapObjManager::CreateMapObj(kind, point)->node()->Get<Obstruction>();
    }

    static std::vector<MapObj_Drop*> Drops() { return World::Scene()->AllInChildren<MapObj_Drop>(false); }
};

TEST_F(MapObjectTest, SturdyBlocksTakeSeveralBlowsAndComeBackWhole) {
    StartBattle();
    // The three-blow kind is listed twice: its second block is made after the first one broke, and
    // must again take three blows. It must also start as Normal, although DoTreasure was called on
    // the block before it.
    for (const auto& [kind, blows] : {std::pair{MapObjType::Obstruction, 1},
                                      {MapObjType::Obstruction_T_Life2, 2},
                                      {MapObjType::Obstruction_Life3, 3},
                                      {MapObjType::Obstruction_Life3, 3}}) {
        Obstruction* block = Block(kind, {2, 2});
        EXPECT_EQ(block->GetObstructionType(), ObstructionType::Normal);
        block->DoTreasure();
        for (int blow = 0; blow < blows; ++blow) {
            EXPECT_TRUE(block->IsActive());
            // The block must still be active before each blow and inactive after the last. With
            // two blows it survives the first and falls to the second.
            block->Break();
            Step();
        }
        EXPECT_FALSE(block->IsActive());
    }
    EXPECT_FALSE(Drops().empty());
}

TEST_F(MapObjectTest, AGoldBoxBurstsIntoCoinsThatAddUp) {
    // The coins must add up to ten times the table's value. For 100 that is 1000 over 15 coins,
    // which does not divide evenly (15 * 66 = 990), so the remaining 10 must be handed out too.
    // For 1 it is 10 over 10 coins.
    for (const auto& [gold, coins] : {std::pair{100, 15u}, {1, 10u}}) {
        SetCell(Chart::Chart_MapManager, 1001, "Gold", std::to_string(gold));
        StartBattle();
        Obstruction* box = Block(MapObjType::Obstruction, {2, 2});
        box->DoGold();
        box->Break();
        int64_t sum = 0;
        for (const MapObj_Drop* coin : Drops()) {
            sum += coin->GetEtc();
        }
        EXPECT_EQ(Drops().size(), coins);
        EXPECT_EQ(sum, 10 * gold);
    }
}

// Every third wave may turn a plain block into a gold box, and during the nugget event every even wave of a
// stage may turn one into a treasure box; a box is not turned again.
TEST_F(MapObjectTest, WavesTurnPlainBlocksIntoBoxes) {
    struct Case {
        MapType type;
        bool nuggets;
        int wave;
        int blocks;
        int treasures;
        int goldBoxes;
    };
    // Wave 6 is both even and a third wave, so three blocks give one treasure, one gold box and
    // one plain block. With a single block the treasure takes it and no gold box follows.
    // Heretic_1 on wave 2 stays plain even with nuggets, since it is no stage.
    for (const Case& each :
         {Case{MapType::Stage_1, true, 1, 3, 0, 0}, Case{MapType::Stage_1, true, 2, 3, 1, 0},
          Case{MapType::Stage_1, false, 2, 3, 0, 0}, Case{MapType::Heretic_1, true, 2, 3, 0, 0},
          Case{MapType::Heretic_1, false, 3, 3, 0, 1}, Case{MapType::Stage_1, true, 6, 3, 1, 1},
          Case{MapType::Stage_1, true, 6, 1, 1, 0}}) {
        SCOPED_TRACE(fmt::format("{} wave {}", EnumName(each.type), each.wave));
        loadout._ev_goldNugget = each.nuggets;
        StartBattle(each.type);
        // The expected counts are exact, so with these bonuses a wave that qualifies must not be
        // left to chance.
        AddStat(StatType::GoldenBox, {100});
        AddStat(StatType::TreasureBox, {90});
        Map& map = *MapManager::GetMap();
        for (int i = 0; i < each.blocks; ++i) {
            // Blocks stand at x = 2, 4 and 6. They are hung under the map's node because the test
            // then asks this map, not the manager, for its obstructions.
            Block(MapObjType::Obstruction, {2.0f * static_cast<float>(i) + 2, 2})
                ->node()
                ->SetParent(map.node());
        }
        map.TreasureBox(each.wave);
        // Reading a kind that was never counted inserts it with 0, so the sums below need no check
        // for missing kinds.
        std::map<ObstructionType, int> kinds;
        for (const Obstruction* block : map.GetAllObstructions()) {
            ++kinds[block->GetObstructionType()];
        }
        EXPECT_EQ(kinds[ObstructionType::Treasure_1] + kinds[ObstructionType::Treasure_2] +
                      kinds[ObstructionType::Treasure_3],
                  each.treasures);
        EXPECT_EQ(kinds[ObstructionType::Gold], each.goldBoxes);
        EXPECT_EQ(kinds[ObstructionType::Normal], each.blocks - each.treasures - each.goldBoxes);
    }
}

// The last stay breaks the block between 7.5 and 8.5 seconds. Had the first 5 seconds been kept, 5
// + 7.5 = 12.5 seconds of digging would have broken it before the first check.
TEST_F(MapObjectTest, DiggingStartsAgainWhenTheHeroLeaves) {
    StartBattle();
    const Obstruction* block = Block(MapObjType::Obstruction_G2, {2, 2});
    PlaceHero({2, 0.4f});
    Wait(5);
    PlaceHero({2, -4});
    Wait(0.2f);
    PlaceHero({2, 0.4f});
    Wait(7.5f);
    EXPECT_TRUE(block->IsActive());
    Wait(1);
    EXPECT_FALSE(block->IsActive());
}

TEST_F(MapObjectTest, ABlockStrengthensTheTowersBesideItWhileItStands) {
    StartBattle();
    AddStat(StatType::ObstructionTowerAtt, {50});
    Obstruction* block = Block(MapObjType::Obstruction, {2, 2});
    // One tower stands 2 units from the block and the other 3. Both are of the same type, so the
    // second gives the attack without the bonus: 50 percent makes the ratio 1.5.
    const Tower* beside = Build(UnitType::Tower_2, {4, 2});
    const Tower* apart = Build(UnitType::Tower_2, {2, -1});
    Wait(0.1f);
    EXPECT_FLOAT_EQ(beside->GetAtt(), 1.5f * apart->GetAtt());
    // No time passes between the break and the next check, so the bonus must end with the break
    // itself.
    block->Break();
    EXPECT_FLOAT_EQ(beside->GetAtt(), apart->GetAtt());
}

TEST_F(MapObjectTest, ACoinIsCollectedOnceAndOnlyAfterItHasPoppedUp) {
    StartBattle();
    PlaceHero({0, 0});
    MapObjManager::CreateMapObj(MapObjType::Gold, {0, 0})->node()->Get<MapObj_Drop>()->SetEtc(7);
    // The hero stands on the coin from the start, yet nothing is credited after half a second.
    // After two seconds there must be exactly one reward of 7; a second pickup would add an entry
    // or raise the count.
    Wait(0.5f);
    EXPECT_THAT(GameManager::GetInGameRewards(), testing::IsEmpty());
    Wait(1.5f);
    EXPECT_THAT(GameManager::GetInGameRewards(),
                testing::ElementsAre(Reward::GetReward(RewardType::Gold, 7)));
}

TEST_F(MapObjectTest, LootInFlightArrivesDuringAPauseAndOrbsExpireUneaten) {
    StartBattle();
    PlaceHero({0, 0});
    int eaten = 0;
    const Tracked owner;
    EventManager::Add_Event<UEventType::EatMapObj>(&owner, [&eaten] { ++eaten; });
    const MapObj* item = MapObjManager::CreateMapObj(MapObjType::DropItem, {0, 0});
    const MapObj* orb = MapObjManager::CreateMapObj(MapObjType::Exp, {0, 0});
    // After 0.42 seconds the item is already on its way to the hero but has not arrived. The pause
    // that follows must let it land, while the orb waits for the clock to run again.
    Wait(0.42f);
    Time::SetScale(0);
    Wait(61);
    EXPECT_FALSE(item->IsActive());
    EXPECT_TRUE(orb->IsActive());
    EXPECT_EQ(eaten, 1);

    Time::SetScale(1);
    Wait(1);
    // This orb lies 10 units from the hero, out of reach, and has to vanish by itself. The final
    // count of 2 is therefore the item and the first orb.
    MapObjManager::CreateMapObj(MapObjType::Exp, {6, 8});
    Wait(66);
    EXPECT_THAT(MapObjManager::GetExps(), testing::IsEmpty());
    EXPECT_EQ(eaten, 2);
}

class CurseTest : public BattleTest {
protected:
    static void SetValues(ShopGoodsType kind, std::vector<std::string> values) {
        for (size_t i = 0; i < values.size(); ++i) {
            // Columns count from 1, so {"5", "2"} fills Value_1 with 5 and Value_2 with 2.
            SetCell(Chart::Chart_InShop, kind, fmt::format("Value_{}", i + 1), values[i]);
        }
    }

    static void PlayCurse(ShopGoodsType kind) {
        EventManager::Invoke_Event<UEventType::DoNerf>(
            std::make_shared<StructShopCard>(StructShopCard{.type = kind}));
    }
};

TEST_F(CurseTest, TheMapDealsItsCursesEveryFewWaves) {
    SetCell(Chart::Chart_MapManager, 1001, "Nerf", "12");
    SetCell(Chart::Chart_MapManager, 1001, "NerfCnt", "3");
    StartBattle();
    // Seven waves at one deal per three give two cards (7 / 3 = 2). Dealing on waves 1, 4 and 7
    // would give three.
    for (int wave = 1; wave <= 7; ++wave) {
        MapManager::GetMap()->DoCurse(wave);
    }
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Nerf_12), 2);
    PlayCurse(ShopGoodsType::Nerf_21);
    EXPECT_EQ(InGameShop::GetCardCount(ShopGoodsType::Nerf_12), 3);
}

TEST_F(CurseTest, PlayedCursesStrikeTowers) {
    SetValues(ShopGoodsType::Nerf_11, {"3"});
    SetValues(ShopGoodsType::Nerf_13, {"5", "2"});
    SetValues(ShopGoodsType::Nerf_23, {"1"});
    StartBattle();
    PlaceHero({0, 0});
    // Played while no tower stands, this curse finds nothing to strike but still counts, which is
    // why the count at the end is 2.
    PlayCurse(ShopGoodsType::Nerf_23);
    const Tower* near = Build(UnitType::Tower_2, {2, 0}, 2);
    const Tower* far = Build(UnitType::Tower_2, {6, 6}, 1);

    // The value is 3 but two towers stand, and each loses just one level: 2 to 1 and 1 to 0.
    PlayCurse(ShopGoodsType::Nerf_11);
    EXPECT_EQ(std::pair(near->lv, far->lv), std::pair(1, 0));
    PlayCurse(ShopGoodsType::Nerf_13);
    EXPECT_TRUE(near->IsLock() && far->IsLock());
    Wait(2.3f);
    EXPECT_FALSE(near->IsLock() || far->IsLock());
    // One tower goes, and it is the one that is both closer to the hero and higher in level.
    PlayCurse(ShopGoodsType::Nerf_23);
    EXPECT_THAT(TowerManager::GetExistTowers(), testing::ElementsAre(far));
    EXPECT_EQ(CurseManager::GetNerfCnt(ShopGoodsType::Nerf_23), 2);
}

TEST_F(CurseTest, TheLastBossReturnsAsItWas) {
    SetCell(Chart::Chart_Mon, UnitType::Boss_SlimeKing, "Speed", "0.5");
    StartBattle();
    // No boss has fallen yet, so the curse has nothing to bring back.
    PlayCurse(ShopGoodsType::Nerf_20);
    EXPECT_THAT(MonsterManager::GetMonsters(), testing::IsEmpty());
    // The boss walks at 0.5 * 0.4 = 0.2. Its return must keep both that factor and the 777 hit
    // points, not the table's values.
    Kill(Summon({0, 8}, UnitType::Boss_SlimeKing, 777, 0.4f));
    PlayCurse(ShopGoodsType::Nerf_20);
    ASSERT_EQ(MonsterManager::GetMonsters().size(), 1u);
    EXPECT_FLOAT_EQ(MonsterManager::GetMonsters()[0]->GetHp(), 777);
    EXPECT_FLOAT_EQ(MonsterManager::GetMonsters()[0]->GetMoveSpeed(), 0.2f);
}

TEST_F(CurseTest, ThornsFallUpToTheirLimitAndHurtTheHero) {
    SetValues(ShopGoodsType::Nerf_15, {"1", "2", "20"});
    StartBattle();
    for (int i = 0; i < 3; ++i) {
        PlayCurse(ShopGoodsType::Nerf_15);
    }
    Wait(2.1f);
    const auto thorns = CurseManager::instance()->node()->AllInChildren<EffectBase>(false);
    ASSERT_EQ(thorns.size(), 2u);
    // The hero comes in after the thorns are counted, and they are then moved so that one is
    // straight above him and the other 4 to the side. One hit of 20 percent leaves 0.8; two would
    // leave 0.6.
    PlaceHero({0, 0});
    thorns[0]->SetPos({0, 4});
    thorns[1]->SetPos({4, 4});
    Wait(0.7f);
    EXPECT_NEAR(hero()->GetHpRatio(), 0.8f, 0.001f);
}

TEST_F(CurseTest, HeldCursesActFromTheSecondWave) {
    SetValues(ShopGoodsType::Nerf_29, {"100", "50"});
    StartBattle();
    const Tower* tower = Build(UnitType::Tower_2, {2, 0});
    // Taken before the curses are added, as the base for the doubled interval: a larger value
    // means slower attacks.
    const float interval = tower->GetAspd();
    CurseManager::AddNerf(ShopGoodsType::Nerf_27);
    CurseManager::AddNerf(ShopGoodsType::Nerf_29);
    EventManager::Invoke_Event<UEventType::WaveChanged>(1);
    EXPECT_FALSE(tower->IsLock());
    EventManager::Invoke_Event<UEventType::WaveChanged>(2);
    EXPECT_TRUE(tower->IsLock());
    EXPECT_FLOAT_EQ(tower->GetAspd(), 2 * interval);
    EXPECT_THAT(Summon({0, 8})->GetImmunes(), testing::Contains(CrowdControl::Slow_Start));
}

TEST_F(CurseTest, BuffPenaltiesStopAtNinetyPercentAndBuildingDrawsTokens) {
    SetValues(ShopGoodsType::Nerf_28, {"2", "1"});
    StartBattle();
    // The three penalties sum to 131. 50 and 41 together pass the limit, 50 and 40 land on it, and
    // the stat must read 90 in the end.
    for (const int penalty : {50, 41, 40}) {
        EventManager::Invoke_Event<UEventType::OnClickBuff>(Buff_Select{BuffType::ExpDrop}, 1, penalty, 0, 0);
    }
    EXPECT_FLOAT_EQ(StatManager::GetStat(StatType::HeroAttDown), 90);

    // Five towers are built, at x = -4, -2, 0, 2 and 4. With one token per two builds that makes
    // two, and the fifth tower adds none.
    for (float x = -4; x <= 4; x += 2) {
        Build(UnitType::Tower_2, {x, -6});
    }
    EXPECT_EQ(std::ranges::count(MonsterManager::GetMonsters(), UnitType::Token_Guild_1, &Monster::unitType),
              2);
}

}  // namespace
}  // namespace game
