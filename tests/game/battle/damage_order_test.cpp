#include "support/combat_test.h"

namespace game {
namespace {

using DamageOrder = CombatTest;

// Every player of a battle must round a hit alike, so the damage takes its factors one at a time, in their
// order, rather than their product at once: the two differ in the last bit of a float.
TEST_F(DamageOrder, AHitTakesItsFactorsOneAtATime) {
    StartBattle();
    struct Case {
        UnitType type;
        float dmg;
        float bossDmg;
        float flyDmg;
        float immuneDmg;
    };
    // The king of slimes is a boss with immunities; the bat flies.
    for (const Case& hit :
         {Case{UnitType::Boss_SlimeKing, 173, 10, 0, 30}, Case{UnitType::Boss_SlimeKing, 136.5f, 10, 0, 30},
          Case{UnitType::Mon_Bat, 297.1f, 0, 10, 0}}) {
        SCOPED_TRACE(hit.dmg);
        Monster* monster = Summon({0, 5}, hit.type, 1e4f);
        SetDamageInfo info(nullptr, hit.dmg);
        info.bossDmg = hit.bossDmg;
        info.flyDmg = hit.flyDmg;
        info.immuneDmg = hit.immuneDmg;
        info.slowDmg = 20;
        monster->AddCC(CC_Slow(CrowdControl::Slow_Pet, 5, 1));
        float expected = hit.dmg;
        expected *= hit.bossDmg > 0 ? 1 + hit.bossDmg / 100 : 1;
        expected *= 1 + info.slowDmg / 100;
        expected *= hit.flyDmg > 0 ? 1 + hit.flyDmg / 100 : 1;
        expected *= hit.immuneDmg > 0 ? 1 + hit.immuneDmg / 100 : 1;
        EXPECT_EQ(monster->GetDamage(info).dmg, expected);
        monster->SetActivate(false);
    }
}

}  // namespace
}  // namespace game
