/*
 * Shows battle effects on a dummy tower or at a point in the field and checks what they display,
 * when they end and what they trigger. Tests start an effect with ShowEf or ShowAt, hand it a
 * time, target or callback, and step the battle until IsEf, IsActive or Shown tells that it is
 * over. Effect objects are reused, so several tests show the same type again to see that nothing
 * of the earlier showing remains.
 */
#include <set>

#include "engine/render/visual.h"
#include "engine/render/world_text.h"
#include "engine/scene/time.h"
#include "game/battle/effects/ability_effects.h"
#include "game/battle/effects/beams.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/floating_text.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/stats/buff_display.h"
#include "support/combat_test.h"

namespace game {
namespace {

// Gives each test a running battle and a dummy tower at the origin. The tower is made after
// StartBattle, and effects are hung on it.
class EffectsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StartBattle();
        unit = Dummy("Tower", {0, 0});
    }

    BattleUnit* unit = nullptr;
};

TEST_F(EffectsTest, OneShotEffectsEndByThemselvesAndStrikeOnce) {
    for (const Ef_Type type :
         {Ef_Type::Ef_AcquiredCoin, Ef_Type::Ef_AcquiredSkill, Ef_Type::Ef_TowerUprade,
          Ef_Type::Ef_TowerDownGrade, Ef_Type::Ef_Meteor, Ef_Type::Ef_Meteor_Ice, Ef_Type::Ef_Bag_7,
          Ef_Type::Ef_Bag_10, Ef_Type::Ef_DDongThorn, Ef_Type::Ef_Thunder, Ef_Type::Ef_FailSuccess,
          Ef_Type::Ef_PoisonBomb, Ef_Type::Ef_Treasure, Ef_Type::Ef_TowerHero14_Boom,
          Ef_Type::Ef_TokenDungeonF, Ef_Type::Ef_MonsterPuff}) {
        SCOPED_TRACE(EnumName(type));
        // The second showing reuses the first one's object.
        for (int showing = 0; showing < 2; ++showing) {
            EffectBase* effect = unit->ShowEf(type);
            // Only some of these effects carry an Ef_CallBack; the others need just to end. The
            // callback is set anew for each showing and counts into a fresh variable, so one
            // strike per showing is expected.
            auto* falling = effect->node()->TryGet<Ef_CallBack>();
            int strikes = 0;
            if (falling) {
                falling->SetSpecialCallBack(unit, [&strikes](EffectBase*) { ++strikes; });
            }
            WaitUntil([&] { return !unit->IsEf(type); });
            EXPECT_EQ(strikes, falling ? 1 : 0);
        }
    }
}

TEST_F(EffectsTest, AUnitEndsItsEffectsNewestFirst) {
    std::vector<int> ended;
    EffectBase* older = unit->ShowEf(Ef_Type::Ef_Stun)->AddCallBack(unit, [&] { ended.push_back(1); });
    unit->ShowEf(Ef_Type::Ef_Stun)->AddCallBack(unit, [&] { ended.push_back(2); });
    // Two effects of one type can hang on a unit together. GetEf returns the older, while HideEf
    // ends both, starting with the newer.
    EXPECT_EQ(unit->ef->GetEf(Ef_Type::Ef_Stun), older);
    unit->HideEf(Ef_Type::Ef_Stun);
    EXPECT_EQ(ended, (std::vector{2, 1}));

    for (const Ef_Type type : EnumValues<Ef_Type>()) {
        unit->ShowEf(type);
    }
    unit->MyDestroyed();
    EXPECT_TRUE(unit->node()->children().empty());
    // The loop showed Ef_Stun again and MyDestroyed ended it, yet the count stays at 2: callbacks
    // belong to one showing and do not run again with a later one.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(EffectsTest, ADamageNumberTakesTheColourOfItsFirstBit) {
    struct Case {
        float damage;
        DamageType type;
        uint32_t color;
    };
    for (const Case& each :
         {Case{5, DamageType::Cri | DamageType::Execution, 0xCC00CC},
          Case{5, DamageType::Cri | DamageType::Burn, 0xFFA500}, Case{-5, DamageType::Poison, 0x00FF00},
          Case{5, DamageType::KnockBack, 0xFFFFFF}}) {
        auto* number = unit->ShowEf<Ef_Damaged>(Ef_Type::Ef_Damaged);
        number->SetText("5");
        number->SetColor(each.damage, each.type);
        EXPECT_EQ(number->node()->Find<WorldText>("text")->color(), Color::Hex(each.color));
        // Cri does not settle the colour, since with Execution the number is 0xCC00CC and with
        // Burn 0xFFA500. It shows the sprCri sprite instead, whatever the other bits are.
        EXPECT_EQ(number->node()->Find("sprCri")->IsActive(), HasFlag(each.type, DamageType::Cri));
    }
}

// A damage number rises a unit and fades out over a second and a half of battle time, and each frame shows
// it as its time stands then, frames with a physics step and without alike.
TEST_F(EffectsTest, ADamageNumberRisesAndFadesWithItsTime) {
    auto* number = unit->ShowEf<Ef_Damaged>(Ef_Type::Ef_Damaged);
    number->SetText("5");
    Node* moving = number->node()->Find("trText");
    const auto* group = moving->Get<SortingGroup>();
    std::vector<std::pair<float, float>> seen;  // Its height and its alpha after each frame.
    // The limit of 200 frames keeps a number that never ends from hanging the test; the assertion
    // on fewer than 100 then reports it.
    while (number->node()->IsActive() && seen.size() < 200) {
        Step();
        seen.emplace_back(moving->localPosition().y, group->color().a);
    }
    ASSERT_GT(seen.size(), 80u);
    ASSERT_LT(seen.size(), 100u);
    std::set<float> heights;
    // The last entry was taken after the step that switched the number off, so it is left out
    // here. For the same reason the final look is read from the entry before it.
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_GE(seen[i].first, seen[i - 1].first) << i;
        EXPECT_LE(seen[i].second, seen[i - 1].second) << i;
        heights.insert(seen[i].first);
    }
    // It rises in a step for each physics step of the half second after the pop.
    EXPECT_GT(heights.size(), 20u);
    EXPECT_FLOAT_EQ(seen[seen.size() - 2].first, 1);
    EXPECT_LT(seen[seen.size() - 2].second, 0.05f);
}

TEST_F(EffectsTest, GaugesRunTheirActionOnlyWhenTheirTimeIsUp) {
    int finished = 0;
    const auto start = [&] {
        auto* gauge = unit->ShowEf<Ef_Gauge>(Ef_Type::Ef_Gauge);
        gauge->SetSkill(1);
        gauge->SetCallBack(unit, [&finished] { ++finished; });
    };
    start();
    unit->HideEf(Ef_Type::Ef_Gauge);
    // The first gauge was hidden before its second was up, so its action must not run. This one
    // gets no callback: if it still held the earlier one, finished would become 1 during the wait.
    unit->ShowEf<Ef_Gauge>(Ef_Type::Ef_Gauge)->SetSkill(0.1f);
    Wait(1.5f);
    EXPECT_EQ(finished, 0);
    start();
    Wait(1.5f);
    EXPECT_EQ(finished, 1);

    auto* stack = unit->ShowEf<Ef_Loading>(Ef_Type::Ef_Loading);
    // The gauges run side by side, for 1 and 2 seconds. After 1.5 seconds one element is left, and
    // after 2.5 the whole effect has ended with its last gauge.
    stack->AddGauge(1, 1);
    stack->AddGauge(2, 2);
    Wait(1.5f);
    EXPECT_EQ(Shown<LoadingElement>().size(), 1u);
    Wait(1);
    EXPECT_FALSE(unit->IsEf(Ef_Type::Ef_Loading));

    auto* lock = unit->ShowEf<Ef_Timer>(Ef_Type::Ef_Lock);
    lock->SetTimer(3);
    // A timer set to 3 reads two seconds from the start, and the lock is gone 2.1 seconds later.
    EXPECT_EQ(lock->node()->Find<WorldText>("timer")->text(), "00 : 02");
    Wait(2.1f);
    EXPECT_FALSE(unit->IsEf(Ef_Type::Ef_Lock));
}

TEST_F(EffectsTest, ABoltSkipsADeadTargetAndABeamKeepsHitting) {
    int hits = 0;
    const auto count = [&hits](Monster*) { ++hits; };
    Monster* monster = Summon({3, 0});
    for (const bool escapes : {true, false}) {
        EffectManager::ShowAt<Ef_ChainLightning>(Ef_Type::Ef_ChainLightning, {})
            ->SetTarget(monster, {}, count);
        // GoBack comes after SetTarget, so the bolt already has its target when the monster
        // leaves.
        if (escapes) {
            monster->GoBack();
        }
        Wait(0.3f);
    }
    EXPECT_EQ(hits, 1);

    // The count starts again so that the beam's four hits are not mixed with the bolt's.
    hits = 0;
    EffectManager::ShowAt<Tower_31_TargetEf>(Ef_Type::Tower_31_TargetEf, {})->SetTarget({}, {3, 0}, 1, count);
    Wait(2);
    EXPECT_EQ(hits, 4);
    EXPECT_TRUE(Shown<GrowingLine>().empty());
}

TEST_F(EffectsTest, TheHeroHatchesAnEggFasterAndLiftsACurse) {
    BattleUnit* helper = Dummy("Hero", {1.5f, 0});
    for (const float seconds : {2.0f, 1.0f}) {
        const double start = Time::Now();
        double hatched = 0;
        // Both rounds ask for a duration of 2, but the second, run with the stat added at the end
        // of the first, takes about 1 second. hatched is written only by the callback, so if it
        // never ran the difference would be far from either time.
        unit->ShowEf<Ef_Hero22Ability>(Ef_Type::Ef_Hero22Ability)->SetDuration(2, seconds > 1, unit, [&] {
            hatched = Time::Now();
        });
        WaitUntil([&] { return !unit->IsEf(Ef_Type::Ef_Hero22Ability); });
        EXPECT_NEAR(hatched - start, seconds, 0.1);
        AddStat(StatType::Hero122_1, {1});
    }

    // From 6 units away the hero does nothing for the curse, even in 12 seconds. Back at 1.5 units
    // it lifts the curse within the same span.
    helper->SetPos({6, 0});
    unit->ShowEf(Ef_Type::Ef_R6_Ability);
    Wait(12);
    EXPECT_TRUE(unit->IsEf(Ef_Type::Ef_R6_Ability));
    helper->SetPos({1.5f, 0});
    WaitUntil([&] { return !unit->IsEf(Ef_Type::Ef_R6_Ability); }, 12);
}

TEST_F(EffectsTest, ATileStrengthensATowerForAsLongAsItLies) {
    AddStat(StatType::Hero113_4, {10, 50});
    EffectBase* tile = EffectManager::ShowAt(Ef_Type::Ef_TileUp, {0.2f, 0});
    Wait(0.1f);
    EXPECT_TRUE(unit->IsCC(CrowdControl::AttUp_By_TileUp));
    // The critical damage comes from the second number of the stat, 50.
    EXPECT_EQ(unit->GetCriDmg(), 50);
    tile->Hide();
    // No time passes between Hide and this check, so the tile must take its record off the tower
    // as it is hidden, not on a later frame.
    EXPECT_EQ(unit->GetCCCnt(), 0);
}

TEST_F(EffectsTest, TheBannerShowsItsBuffsInTurn) {
    auto* banner =
        EffectManager::ShowEf<Ef_BonusSkill>(Ef_Type::Ef_BonusSkill, EfTr::GetTr(EfTrType::WorldUI));
    const std::vector<Buff_Select> buffs{{BuffType::HeroAttPerUp}, {BuffType::Tower_1}};
    for (const Buff_Select& buff : buffs) {
        EffectManager::GetEfBonus()->AddBonus(buff);
    }
    for (const Buff_Select& buff : buffs) {
        EXPECT_TRUE(banner->IsActive());
        EXPECT_EQ(banner->node()->Find<WorldText>("tExplain")->text(), BuffDisplay::GetExplain(buff));
        // One wait of 1.9 seconds outlasts a single buff but not both: the second is on show after
        // the first wait, and the banner is off after the second.
        Wait(1.9f);
    }
    EXPECT_FALSE(banner->IsActive());
}

}  // namespace
}  // namespace game
