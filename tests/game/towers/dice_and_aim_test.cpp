#include "engine/core/random.h"
#include "game/battle/projectiles/tower_projectiles.h"
#include "tower_test.h"

namespace game {
namespace {

using enum UnitType;

using TowerDiceAndAim = TowerTest;

// Two players of one battle share the dice, so a mortar must draw them in one order: its double attack
// first, then each neighbour's signal.
TEST_F(TowerDiceAndAim, TheMortarRollsItsDoubleAttackBeforeItsNeighbours) {
    Tune(Tower_21, {{"Value_1", 50}, {"AttackSpeed", 1}});
    Tune(BuffType::Tower_21_DoubleAttack, {{"Value_1", 50}});
    StartBattle();
    Grant(BuffType::Tower_21_DoubleAttack);
    Dummy({0, 2}, Mon_Slime);
    Tower* mortar = Build(Tower_21, {-1, 0});
    Build(Tower_21, {1, 0})->AddCC(CC_Lock());
    Settle();
    int doubles = 0;
    for (int seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        Random::Shared() = Random(seed);
        Random dice = Random::Shared();
        const bool twice = static_cast<float>(dice.Range(0, 100'000)) < 50 * 1000;
        doubles += twice ? 1 : 0;
        mortar->GetBattleData().coolTime = 0;
        Step();
        EXPECT_EQ(mortar->GetBattleData().coolTime < 0.5f, twice);
    }
    EXPECT_GT(doubles, 0);
    EXPECT_LT(doubles, 24);
}

// The gatling shoots at where the monster stands, not at its aim point higher up its figure.
TEST_F(TowerDiceAndAim, TheGatlingAimsAtTheMonstersPosition) {
    Tune(Tower_27, {{"AttackSpeed", 2}});
    StartBattle();
    const Monster* monster = Summon({3, 0}, Mon_Slime, kHp);
    ASSERT_GT((monster->GetTargetPos() - monster->GetPos()).Length(), 0.1f) << "the fixture shows nothing";
    Tower* gatling = Build(Tower_27, {0, 0});
    // The shot leaves later, at the clip's event, along the way taken at the attack from where the muzzle was
    // as that frame began. Aiming at the aim point would be some 14 degrees off.
    const Node* tip = gatling->node()->Find("muzzle");
    float before = gatling->GetBattleData().coolTime;
    Vec2 muzzle = tip->position();
    Vec2 muzzleLater = muzzle;
    WaitUntil([&] {
        const float now = std::exchange(before, gatling->GetBattleData().coolTime);
        muzzle = std::exchange(muzzleLater, tip->position());
        return before > now;
    });
    const auto bullet = [] {
        const std::vector<Tower_27_Projectile*> shots =
            ProjectTileManager::instance()->node()->AllInChildren<Tower_27_Projectile>(false);
        return shots.empty() ? nullptr : shots.front();
    };
    WaitUntil([&] { return bullet() != nullptr; });
    const Tower_27_Projectile* shot = bullet();
    const Vec2 from = shot->GetPos();
    Step();
    const Vec2 travel = (shot->GetPos() - from).Normalized();
    EXPECT_NEAR(Cross(travel, (monster->GetPos() - muzzle).Normalized()), 0, 0.05f);
}

}  // namespace
}  // namespace game
