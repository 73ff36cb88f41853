/*
 * Runs a live battle and checks how crowd control records on units merge, act and end. Tests add
 * CC records with AddCC, let battle time pass with Wait, and read the outcome from attack stats,
 * lost HP, position or shown effects. The merge rules are checked on bare records, without a unit.
 * The last two tests follow a unit through its death and its reuse from the pool.
 */
#include "game/battle/control/battle_manager.h"
#include "game/battle/units/unit.h"
#include "support/combat_test.h"

namespace game {
namespace {

using enum CrowdControl;

class CrowdControlTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartBattle();
    }
};

TEST_F(CrowdControlTest, AurasAddUpAndLeaveOneByOne) {
    BattleUnit* tower = Dummy("Tower", {0, 0});
    tower->SetAtt(100);
    const CC_Att aura(Flag_AttUp, 10);
    tower->AddCC(aura);
    tower->AddCC(aura);
    tower->AddCC(CC_Att(Crazystone_AttDown, -50));
    // The percentages are summed before they are applied: 100 * (1 + (10 + 10 - 50) / 100) = 70.
    // Applied one after another they would give 60.5.
    EXPECT_FLOAT_EQ(tower->GetAtt(), 70);

    // Each call takes off one of the two equal auras, and only the call that ends the record
    // returns true. A further call finds nothing and returns false, and GetCC throws for a kind
    // that has no record.
    EXPECT_FALSE(tower->RemoveCC(aura));
    EXPECT_FLOAT_EQ(tower->GetAtt(), 60);
    EXPECT_TRUE(tower->RemoveCC(aura));
    EXPECT_FALSE(tower->RemoveCC(aura));
    EXPECT_THROW(tower->GetCC(Flag_AttUp), Error);
}

TEST_F(CrowdControlTest, StackedBossAurasNeverStopOrHurryAnAttack) {
    BattleUnit* tower = Dummy("Tower", {0, 0});
    const CC_ASPD aura(AspdDown_ByBoss, 0, -50, true);
    // The interval is 1 / (1 + sum / 100), so one aura of -50 gives 2 seconds. Two would divide by
    // zero and three would give a negative time, so from the second aura on the interval is held
    // at 10.
    for (const float interval : {2.0f, 10.0f, 10.0f}) {
        tower->AddCC(aura);
        EXPECT_NEAR(tower->GetAspd(), interval, 0.001f);
    }
    EXPECT_TRUE(tower->RemoveCC(aura)) << "one removal ends a negative record";
    EXPECT_FLOAT_EQ(tower->GetAspd(), 1);
}

TEST_F(CrowdControlTest, EachKindMergesByItsOwnRule) {
    struct Case {
        std::shared_ptr<CC> first;
        std::shared_ptr<CC> again;  // Applied four times.
        float duration;
        float value;
    };
    // Durations here keep the longer of the two, except for the knock back, which keeps its first
    // 0.1. Values differ more: Slow and ASPD keep the first value even against a larger one,
    // Slow_Added sums to 5 + 4 * 5 = 25, and the second burn takes the larger 15. The first burn
    // and the bleed add up but stop at 40 and 30, where five full shares would make 50.
    const std::vector<Case> cases{
        {CC_Slow(Slow_Pet, 1, 30).Clone(), CC_Slow(Slow_Pet, 3, 60).Clone(), 3, 30},
        {CC_Slow_Added(Slow_By_Hero19Skill, 2, 5).Clone(), CC_Slow_Added(Slow_By_Hero19Skill, 1, 5).Clone(),
         2, 25},
        {CC_Burn(2, 10, true, nullptr).Clone(), CC_Burn(4, 10, true, nullptr).Clone(), 4, 40},
        {CC_Burn(2, 10, false, nullptr).Clone(), CC_Burn(1, 15, false, nullptr).Clone(), 2, 15},
        {CC_Poison(5, 3, nullptr).Clone(), CC_Poison(2, 1, nullptr).Clone(), 5, 3},
        {CC_Bleed_By_Collider(BleedByCollider, 0, 10, 3).Clone(),
         CC_Bleed_By_Collider(BleedByCollider, 0, 10).Clone(), 0, 30},
        {CC_ASPD(Hero_3_AspdUp, 1, 20).Clone(), CC_ASPD(Hero_3_AspdUp, 5, 50).Clone(), 5, 20},
        {CC_KnockBack(KnockBack, {1, 0}, 0.1f).Clone(), CC_KnockBack(KnockBack, {0, 1}, 0.2f).Clone(), 0.1f,
         0},
        {CC_Lock().Clone(), CC_Lock(3).Clone(), 3, 0},
    };
    for (const Case& each : cases) {
        for (int i = 0; i < 4; ++i) {
            each.first->AddCC(*each.again);
        }
        EXPECT_FLOAT_EQ(each.first->duration, each.duration) << EnumName(each.first->type);
        EXPECT_FLOAT_EQ(each.first->value, each.value) << EnumName(each.first->type);
    }
}

TEST_F(CrowdControlTest, PoisonAndBurnHitOnceForEachSecondAndCreditTheirSource) {
    BattleUnit* tower = Dummy("Tower", {5, 5});
    // The kill count is kept by unit type, so the dummy needs a type of its own to be credited
    // under.
    tower->unitType = UnitType::Tower_6;
    AddStat(StatType::MonGetMoreDmg, {100});
    Monster* poisoned = Summon({-3, 0}, UnitType::Mon_Slime, 1000);
    Monster* burning = Summon({3, 0}, UnitType::Mon_Slime, 60);
    poisoned->AddCC(CC_Poison(5, 2, nullptr));
    // Three hits of 10 make 30, and the stat's 100 percent doubles them to 60, exactly this
    // monster's HP. It dies only if every hit lands with the bonus.
    burning->AddCC(CC_Burn(3, 10, false, tower));
    EXPECT_TRUE(poisoned->IsEf(Ef_Type::Ef_Poison));
    EXPECT_TRUE(burning->IsEf(Ef_Type::Ef_Burn));

    Wait(7);
    // Five hits of 2 percent of 1000 HP make 100; with the bonus they would make 200.
    EXPECT_NEAR(Lost(poisoned), 100, 0.01f) << "poison ignores bonuses";
    EXPECT_FALSE(poisoned->IsEf(Ef_Type::Ef_Poison));
    EXPECT_FALSE(burning->IsActive()) << "a burn takes them";
    EXPECT_EQ(BattleManager::GetKillCnt(UnitType::Tower_6), 1);
}

TEST_F(CrowdControlTest, RenewingPoisonDoesNotPutOffItsNextHit) {
    Monster* monster = Summon({0, 0}, UnitType::Mon_Slime, 1000);
    for (int i = 0; i < 9; ++i) {
        // The poison is renewed every half second for 4.5 seconds, and hits of 10 HP land at about
        // seconds 1, 2, 3 and 4. If renewing restarted the wait for the next hit, none would ever
        // land.
        monster->AddCC(CC_Poison(5, 1, nullptr));
        Wait(0.5f);
    }
    EXPECT_NEAR(Lost(monster), 40, 0.01f);
}

TEST_F(CrowdControlTest, SlowsStunsAndPushesChangeTheWalk) {
    Monster* monster = Summon({0, 6}, UnitType::Mon_Slime, 1000, 1);
    const float speed = monster->GetMoveSpeed();
    const auto walked = [&](float seconds) {
        const Vec2 before = monster->GetPos();
        Wait(seconds);
        return Distance(before, monster->GetPos());
    };
    monster->AddCC(CC_Slow(Slow_Pet, 99, 30));
    monster->AddCC(CC_Slow(Slow_Tower_3, 1.2f, 20));
    // Slows of different kinds add up and divide the speed: 30 and 20 give speed / 1.5. The second
    // lasts 1.2 seconds, so after 1.5 seconds only the 30 is left and the divisor falls to 1.3.
    EXPECT_NEAR(walked(1), speed / 1.5f, 0.05f);
    Wait(0.5f);
    EXPECT_NEAR(walked(1), speed / 1.3f, 0.05f);
    EXPECT_TRUE(monster->IsEf(Ef_Type::Ef_Slow));

    monster->AddCC(CC_Stun(1));
    EXPECT_NEAR(walked(0.9f), 0, 0.001f);
    Wait(0.3f);
    EXPECT_FALSE(monster->IsEf(Ef_Type::Ef_Stun));

    const float x = monster->GetPos().x;
    monster->AddCC(CC_KnockBack(KnockBack, {10, 0}, 0.2f));
    Wait(0.35f);
    EXPECT_GT(monster->GetPos().x, x + 1);
}

// The steps ask after a stun or a push every time; the answer follows the records through comings, goings
// and a new life.
TEST_F(CrowdControlTest, EachKindIsFoundWhileItsRecordLasts) {
    Monster* monster = Summon({0, 6}, UnitType::Mon_Slime, 1000, 1);
    const auto present = [monster] {
        std::vector<CrowdControl> found;
        std::ranges::copy_if(EnumValues<CrowdControl>(), std::back_inserter(found),
                             [monster](CrowdControl type) { return monster->IsCC(type); });
        return found;
    };
    monster->AddCC(CC_Slow(Slow_Pet, 99, 30));
    monster->AddCC(CC_Stun(99));
    monster->AddCC(CC_KnockBack(KnockBack, {0, 1}, 99));
    monster->AddCC(CC_Stun(99));
    // The list follows the order of the enum, not of the AddCC calls, so the slow comes last
    // although it was added first.
    EXPECT_THAT(present(), testing::ElementsAre(Stun, KnockBack, Slow_Pet));
    // The stun was added twice but merged into one record, so a single removal ends it.
    EXPECT_TRUE(monster->RemoveCC(CC_Stun(99)));
    EXPECT_THAT(present(), testing::ElementsAre(KnockBack, Slow_Pet));
    monster->AddCC(CC_Stun(99));
    EXPECT_THAT(present(), testing::ElementsAre(Stun, KnockBack, Slow_Pet));
    monster->InitCC();
    EXPECT_THAT(present(), testing::IsEmpty());
    monster->AddCC(CC_KnockBack(KnockBack, {0, 1}, 0.1f));
    Wait(0.3f);
    EXPECT_THAT(present(), testing::IsEmpty());
}

TEST_F(CrowdControlTest, OnlyTheKillingHitCountsAsAKill) {
    BattleUnit* unit = Dummy("Hero", {0, 0});
    // This hit takes the dummy's whole HP. The second one strikes a unit already dead: it still
    // reports its damage and isDead, but neither counts as a kill nor changes life, so one death
    // cannot be credited twice.
    const GetDamageInfo first = unit->GetDamage({nullptr, kDummyHp});
    const int life = unit->life;
    const GetDamageInfo second = unit->GetDamage({nullptr, 5000});
    EXPECT_TRUE(first.isDead && first.isKillCnt);
    EXPECT_TRUE(second.isDead && !second.isKillCnt);
    EXPECT_EQ(second.dmg, 5000);
    EXPECT_EQ(unit->life, life);
}

TEST_F(CrowdControlTest, ASummonedUnitComesBackFromItsPoolInANewLife) {
    Templates::Define("None", "<Unit/>");
    BattleUnit* unit = UnitManager::CreateUnit(UnitType::None);
    const UnitRef<BattleUnit> before(unit);
    unit->AddCC(CC_Stun(9));
    unit->MyDestroyed();

    // The pool hands back the same object, so a plain pointer cannot tell the two lives apart. The
    // UnitRef taken in the first life turns false, and the stun does not carry over.
    EXPECT_EQ(UnitManager::CreateUnit(UnitType::None), unit);
    EXPECT_FALSE(before);
    EXPECT_EQ(unit->GetCCCnt(), 0);
}

}  // namespace
}  // namespace game
