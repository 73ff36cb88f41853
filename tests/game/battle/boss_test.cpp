/*
 * Puts single bosses and special monsters on a field and checks the behaviour that sets each
 * apart: volleys, auras, summons, hit counting and explosions. Tests place dummies or the hero at
 * chosen distances, let battle time pass with Wait, Step or WaitUntil, and then compare lost
 * health, crowd control and the number of shots. The fixture starts the battle and counts thorn
 * shots through an event. Many expectations depend on exact times and positions, so changing a
 * wait also changes which volley or burn is being measured.
 */
#include "game/battle/effects/simple_effects.h"
#include "game/battle/maps/map_rank_boss_damage.h"
#include "game/battle/projectiles/shots.h"
#include "game/heroes/hero.h"
#include "game/towers/tower.h"
#include "support/combat_test.h"

namespace game {
namespace {

using enum CrowdControl;

// Starts the battle before each test and counts one kind of projectile as it is created, so a
// volley can be counted even when its shots miss.
class BossTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartBattle();
        AddStat(StatType::SkipBuff, {1});
        EventManager::Add_Event<UEventType::InstantiateProjectTile>(&listener_, [this](ProjectTile& shot) {
            thorns += shot.type == ProjectTileType::Ef_DDongThorn_Mini ? 1 : 0;
        });
    }

    int thorns = 0;  // Shot so far.

private:
    // The handler is registered under this member and captures the fixture, so the two belong to
    // the same lifetime.
    Tracked listener_;
};

// GetAspd works as an interval here: the slowed tower reads 2 and returns to 1 when the boss dies.
TEST_F(BossTest, TheSporeBossSlowsTowersAndItsVolleyWaitsOutAStun) {
    BattleUnit* tower = Dummy("Tower", {2, 0});
    Monster* boss = Summon({0, 0}, UnitType::Boss_Spore, 1000, 0, 25);
    BattleUnit* victim = Dummy("Hero", boss->GetTargetPos() + Vec2{-4, 0});
    boss->AddCC(CC_Stun(2));
    // Just before the delayed volley. Two seconds later all eight thorns are out.
    Wait(11.5f);
    EXPECT_EQ(thorns, 0);
    EXPECT_FLOAT_EQ(tower->GetAspd(), 2);

    Wait(2);
    EXPECT_EQ(thorns, 8);
    EXPECT_EQ(Lost(victim), 25);
    Kill(boss);
    EXPECT_FLOAT_EQ(tower->GetAspd(), 1);
}

// An inactive hero is no target, so nothing is fired for seven seconds. Once the hero is back, the
// volley comes in two parts, three thorns and then two more.
TEST_F(BossTest, TheArcherFiresFiveThornsAtALivingHeroOnly) {
    Summon({0, 0}, UnitType::Boss_Archer);
    hero()->SetActivate(false);
    Wait(7);
    EXPECT_EQ(thorns, 0);
    hero()->SetActivate(true);
    Wait(0.5f);
    EXPECT_EQ(thorns, 3);
    Wait(2);
    EXPECT_EQ(thorns, 5);
}

TEST_F(BossTest, TheBurningBossHurtsOnlyAHeroInItsAura) {
    Monster* boss = Summon({0, 0}, UnitType::Boss_Inferno);
    // Looks at every frame and remembers any loss, because the hero heals and a single look at the
    // end could miss a burn.
    const auto everHurt = [&] {
        bool hurt = false;
        for (int frame = 0; frame < 150; ++frame) {
            Step();
            hurt = hurt || Lost(hero()) > 0;
        }
        return hurt;
    };
    EXPECT_FALSE(everHurt());
    // The long stun keeps the boss in place, and the aura still burns during it.
    boss->AddCC(CC_Stun(99));
    PlaceHero({2, 0});
    EXPECT_TRUE(everHurt());
    // Full health again, so that the earlier burns are not taken for new ones.
    PlaceHero({6, 6})->SetHp(hero()->GetFullHp());
    EXPECT_FALSE(everHurt());
}

TEST_F(BossTest, AHeroInTheBurningAuraDoesNotHealBetweenBurns) {
    Summon({0, 0}, UnitType::Boss_Inferno);
    PlaceHero({2, 0});
    Wait(3.5f);
    // Three burns of 5% fall within 3.5 seconds. The loss is exactly 15%, which leaves no room for
    // healing in between.
    EXPECT_FLOAT_EQ(Lost(hero()), hero()->GetFullHp() * 0.05f * 3);
    PlaceHero({6, 6});
    Wait(2.5f);
    EXPECT_LT(Lost(hero()), hero()->GetFullHp() * 0.05f * 3) << "away from it, the hero heals again";
}

TEST_F(BossTest, TheCannoneerShootsWithoutLeavingItsWay) {
    BattleUnit* victim = Dummy("Hero", {4, 5});
    Monster* boss = Summon({0, 6}, UnitType::Boss_Cannoneer, 1000, 1);
    Wait(2);
    EXPECT_FLOAT_EQ(Lost(victim), kDummyHp * 0.2f);
    // The boss walked at least 1.3 down from y = 6 while shooting, and hardly moved sideways
    // towards the victim at x = 4.
    EXPECT_LT(boss->GetPos().y, 4.7f);
    EXPECT_LT(std::abs(boss->GetPos().x), 0.6f);
}

// The second hit of 500 is far above the boss's 100 health, yet it is reported in full and the
// health does not move: 70 + 500 = 570.
TEST_F(BossTest, TheRaceBossReportsEveryHitAndKeepsItsHp) {
    float reported = 0;
    Map_Rank_BossDamage::onDamaged = [&reported](float damage) { reported += damage; };
    Monster* boss = Summon({0, 0}, UnitType::Boss_Desert, 100);
    boss->GetDamage({nullptr, 70});
    boss->GetDamage({nullptr, 500});
    Wait(0.5f);
    EXPECT_EQ(reported, 570);
    EXPECT_EQ(boss->GetHp(), 100);
    EXPECT_EQ(std::ranges::count(MonsterHelper::GetAllBoss(), UnitType::Boss_Desert), 0);
    // The callback is static and holds a reference to a local variable, so it must be emptied
    // before the test returns.
    Map_Rank_BossDamage::onDamaged = {};
}

TEST_F(BossTest, TheJailerWaitsForATowerToLock) {
    Summon({0, 5}, UnitType::Boss_Jailer);
    // Long enough for a lock if a tower had stood there. The time must not be saved up for the
    // first tower built.
    Wait(15);
    const Tower* tower = Build(UnitType::Tower_Obstruction, {4, 0});
    Wait(10);
    EXPECT_FALSE(tower->IsLock()) << "the period started anew on the empty field";
    WaitUntil([tower] { return tower->IsLock(); });
}

TEST_F(BossTest, AurasHoldTheirRecordsWhileTheBossLives) {
    // One row for each boss: the record its aura leaves, and whether heroes and towers get it.
    struct Case {
        UnitType boss;
        CrowdControl record;
        bool onHero;
        bool onTower;
    };
    BattleUnit* victim = Dummy("Hero", {-1.5f, 0});
    BattleUnit* tower = Dummy("Tower", {1.5f, 0});
    for (const Case& each : {Case{UnitType::Boss_Clock, AspdDown_ByBoss, true, true},
                             Case{UnitType::Boss_Kraken, AspdDown_ByBoss, true, false},
                             Case{UnitType::Boss_Yeti, Lock, false, true}}) {
        SCOPED_TRACE(EnumName(each.boss));
        Monster* boss = Summon({0, 0}, each.boss);
        Wait(0.2f);
        EXPECT_EQ(victim->IsCC(each.record), each.onHero);
        EXPECT_EQ(tower->IsCC(each.record), each.onTower);
        Kill(boss);
        // No record of any kind is left on either dummy, so the next boss starts from nothing.
        EXPECT_EQ(victim->GetCCCnt() + tower->GetCCCnt(), 0);
    }
}

TEST_F(BossTest, SummonersCallToughMinionsFromAfarAndPlainOnesBesideThem) {
    Summon({0, -4}, UnitType::Boss_Necro);
    Summon({0, -4}, UnitType::Boss_Brood);
    // The two bosses are the first two monsters, so the minions are at indexes 2 and 3.
    WaitUntil([] { return MonsterManager::GetMonsters().size() == 4; });
    const Monster* fromAfar = MonsterManager::GetMonsters()[2];
    const Monster* hatched = MonsterManager::GetMonsters()[3];
    EXPECT_GT(fromAfar->GetPos().y, 4);
    EXPECT_LT(Distance(hatched->GetPos(), {0, -4}), 2.6f);
    EXPECT_FLOAT_EQ(fromAfar->GetFullHp(), hatched->GetFullHp() * 2.5f);
}

// A thorn that hits disappears, so the hits are counted by what is left. With one of three left,
// the victim has lost twice 5%.
TEST_F(BossTest, ThornsFallHitOnceAndGoWithTheirBoss) {
    Monster* boss = Summon({0, 5}, UnitType::Boss_Thorn);
    WaitUntil([] { return Shown<Ef_Trigger2D>().size() == 3; });
    const Vec2 thorn = Shown<Ef_Trigger2D>().front()->GetPos();
    BattleUnit* victim = Dummy("Hero", thorn - Vec2{0, 3});
    Wait(1);
    const size_t left = Shown<Ef_Trigger2D>().size();
    EXPECT_LT(left, 3u);
    EXPECT_FLOAT_EQ(Lost(victim), kDummyHp * 0.05f * static_cast<float>(3 - left));
    Kill(boss);
    EXPECT_TRUE(Shown<Ef_Trigger2D>().empty());
}

TEST_F(BossTest, AHeadstoneCountsHitsAndABombTakesItselfAlong) {
    Monster* stone = Summon({5, 5}, UnitType::Token_Gravestone_1);
    for (int hit = 1; hit <= 22; ++hit) {
        // The size of a hit does not matter, not even 1e9. Only the 22nd one kills.
        EXPECT_EQ(stone->GetDamage({nullptr, 1e9f}).isDead, hit == 22);
    }

    Monster* bomb = Summon({0, 6}, UnitType::Token_Dungeon_F, 1000, 1);
    BattleUnit* victim = Dummy("Hero", {bomb->GetPos().x, 3});
    // The bomb turns inactive as it goes off, which is the moment to look at the damage and the
    // stun.
    WaitUntil([bomb] { return !bomb->IsActive(); });
    EXPECT_FLOAT_EQ(Lost(victim), kDummyHp * 0.45f);
    EXPECT_TRUE(victim->IsCC(Stun));
}

}  // namespace
}  // namespace game
