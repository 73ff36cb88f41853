/*
 * Puts the hero into a battle with one weapon at a time and judges each weapon by the health that
 * placed monsters lose. StartWith dresses the hero before the battle begins, Dummy places the
 * targets, and AttackOnce lets a single attack play out. Hits then expresses the loss in units of
 * the hero's attack, while launched counts the shots by type.
 */
#include "engine/scene/world.h"
#include "game/catalogue/item_helper.h"
#include "hero_test.h"

namespace game {
namespace {

using enum ProjectTileType;

class WeaponTest : public HeroTest {
protected:
    void StartWith(int item) {
        Wear(ItemType{item});
        StartBattle();
    }

    // One attack, and the time that its shots need.
    void AttackOnce(float seconds = 1) {
        // With no cooldown left the attack comes in the very next step. Disarming straight after
        // it keeps a second attack from adding to the damage during the wait.
        hero()->SetCoolTime(0);
        Step();
        Disarm();
        Wait(seconds);
    }

    // The loss as a multiple of the hero's attack, rounded to two decimals to drop float noise:
    // with an attack of 40, a loss of 60 gives 1.5.
    static float Hits(const Monster* monster) {
        return std::round(Lost(monster) / hero()->GetAtt() * 100) / 100;
    }
};

TEST_F(WeaponTest, EveryWeaponHitsWithItsOwnShotBeforeAndAfterARevival) {
    for (const ItemType weapon : ItemHelper::GetAllItems(ItemSort::MainWeapon)) {
        SCOPED_TRACE(ToInt(weapon));
        // The loop shares one fixture, so counts left by the previous weapon could pass for this
        // one's.
        launched.clear();
        StartWith(ToInt(weapon));
        const Monster* monster = Dummy({0, 2.5f});
        NextHit(monster);
        DieAndRevive();
        const Monster* later = Dummy({0, 2});
        Wait(12);
        EXPECT_GT(Lost(later), 0);

        const std::string shot = ChartManager::GetData(Chart::Chart_Item, weapon, "Ef");
        for (const std::string& name :
             {shot, ChartManager::GetData(Chart::Chart_Item, weapon, "Ef2"), shot + "_Pierce"}) {
            // Names that are no ProjectTileType are skipped, so a weapon is held only to the shots
            // it really has.
            if (const auto type = FindEnum<ProjectTileType>(name)) {
                EXPECT_GT(launched[*type], 0) << name;
            }
        }
        Disarm();
        Wait(5);
        EXPECT_THAT(World::Scene()->AllInChildren<ProjectTile>(false), testing::IsEmpty())
            << "every shot ends";
    }
}

TEST_F(WeaponTest, ASwordWavePiercesAndSplashesEachNeighbourOnce) {
    StartWith(ToInt(ItemType::Sword));
    AddStat(StatType::Splash, {50});
    const std::array line{Dummy({0.5f, 3}), Dummy({0.5f, 4.2f}), Dummy({0.5f, 9})};
    const Monster* beside = Dummy({2.1f, 3.6f});
    AttackOnce();
    EXPECT_EQ(launched[Ef_Weapon_011], 1);
    // Its own hit, plus half a hit splashed from the monster in front. The last one stands too far
    // off for a splash, and the one beside gets a single half though two struck monsters are near
    // it.
    EXPECT_FLOAT_EQ(Hits(line[1]), 1.5f);
    EXPECT_FLOAT_EQ(Hits(line[2]), 1);
    EXPECT_FLOAT_EQ(Hits(beside), 0.5f);
}

TEST_F(WeaponTest, ASwordNeverSendsMoreWavesThanThereAreMonsters) {
    StartWith(ToInt(ItemType::Sword));
    AddStat(StatType::MultiAttack, {100, 5});
    Dummy({2, 0});
    Dummy({-2, 0});
    AttackOnce();
    EXPECT_EQ(launched[Ef_Weapon_011], 2);
}

TEST_F(WeaponTest, SpearsFanOutAndOneWithoutAFlyingFormStillThrusts) {
    StartWith(ToInt(ItemType::Spear));
    AddStat(StatType::ProjectTileCntUpByItem, {2});
    AddStat(StatType::ProjectTileShoot, {100});
    const std::array fan{Dummy({3, 0}), Dummy(Vec2::FromAngle(30) * 3.6f),
                         Dummy(Vec2::FromAngle(-30) * 3.6f)};
    const Monster* behind = Dummy({-3.5f, 0});
    AttackOnce();
    for (const Monster* monster : fan) {
        EXPECT_FLOAT_EQ(Hits(monster), 1);
    }
    EXPECT_EQ(Lost(behind), 0);
}

TEST_F(WeaponTest, AnAxeKnocksBackAndItsThunderStrikesAround) {
    StartWith(ToInt(ItemType::Axe));
    AddStat(StatType::Thunder, {100, 50});
    const Monster* target = Dummy({2, 0});
    const Monster* bystander = Dummy({3, 2.2f});
    AttackOnce();
    // It stood at x = 2, so anything clearly beyond that is the push.
    EXPECT_GT(target->GetPos().x, 2.05f);
    EXPECT_FLOAT_EQ(Hits(target), 1.5f);
    EXPECT_FLOAT_EQ(Hits(bystander), 0.5f);
}

TEST_F(WeaponTest, ABoomerangReturnsToWhereTheHeroHasGone) {
    StartWith(ToInt(ItemType::Boomerang));
    const Monster* out = Dummy({0.4f, 2.5f});
    AttackOnce();
    const Monster* back = Dummy({4, 5});
    // The second monster stands on the way to this new place, so a boomerang flying back to the
    // old one would miss it.
    PlaceHero({6, 5});
    Wait(2);
    EXPECT_FLOAT_EQ(Hits(out), 1);
    EXPECT_FLOAT_EQ(Hits(back), 1);
}

TEST_F(WeaponTest, LogsRollUpTheFieldInARowOfAnyLength) {
    StartWith(ToInt(ItemType::Log));
    AddStat(StatType::ProjectTileCntUpByItem, {10});
    const Monster* below = Dummy({0, -3});
    const Monster* above = Dummy({6, 4});
    AttackOnce(2);
    // The weapon's own log and the ten added ones.
    EXPECT_EQ(launched[Ef_Weapon_071], 11);
    EXPECT_EQ(Lost(below), 0);
    EXPECT_FLOAT_EQ(Hits(above), 1);
}

TEST_F(WeaponTest, ABowHasOneArrowForEachOfThreeMonsters) {
    StartWith(ToInt(ItemType::Bow));
    // They stand 2, 3, 4 and 5 away, so the last is the one left without an arrow.
    const std::array monsters{Dummy({2, 0}), Dummy({-3, 0}), Dummy({0, 4}), Dummy({0, -5})};
    AttackOnce();
    EXPECT_FLOAT_EQ(Hits(monsters[0]), 1);
    EXPECT_FLOAT_EQ(Hits(monsters[2]), 1);
    EXPECT_EQ(Lost(monsters[3]), 0);
}

TEST_F(WeaponTest, WandAndCannonHitAllAroundTheirTarget) {
    constexpr int kHandCannon = 7037;
    for (const int weapon : {ToInt(ItemType::Wand), kHandCannon}) {
        StartWith(weapon);
        const std::array monsters{Dummy({3, 0}), Dummy({3.2f, 1.2f}), Dummy({3, -3})};
        AttackOnce();
        EXPECT_FLOAT_EQ(Hits(monsters[0]), 1);
        EXPECT_FLOAT_EQ(Hits(monsters[1]), 1);
        EXPECT_EQ(Lost(monsters[2]), 0);
    }
}

}  // namespace
}  // namespace game
