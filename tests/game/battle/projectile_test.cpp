/*
 * Flies projectiles through a running battle and checks where they go, what they touch and when
 * they become inactive. A test starts the battle, obtains a shot from the manager or through a
 * small inline template, gives it its place and motion, then advances time and compares positions,
 * callback counts or lost health. Callbacks write into locals or into the fixture's list of
 * touched monsters. One table-driven test sends six kinds of shot through the same pause and
 * resume.
 */
#include <functional>

#include "engine/scene/time.h"
#include "game/battle/projectiles/hero_projectiles.h"
#include "game/battle/projectiles/tower_projectiles.h"
#include "game/heroes/hero.h"
#include "support/combat_test.h"

namespace game {
namespace {

class ProjectileTest : public CombatTest {
protected:
    // A projectile of a class, from one of the base templates.
    template <class T>
    static T* Create(const std::string& xml) {
        // The template is defined under the name None just before a shot of type None is
        // requested, so the two must stay paired and in this order. Each call uses that same name
        // again.
        Templates::Define("None", xml);
        return ProjectTileManager::CreateProjectTile<T>(ProjectTileType::None);
    }

    // The class name goes into the XML as text while T is the type the caller gets back, so the
    // two must name the same class; nothing here compares them.
    template <class T>
    static T* Touching(std::string_view className, float radius = 0.3f) {
        return Create<T>(fmt::format(
            R"(<TouchingShot class="{}" sprite="Effect_Dart" size="1" radius="{}"/>)", className, radius));
    }

    // The callback holds the fixture and adds one entry per call, so a monster touched twice
    // appears twice. The rebound test depends on that.
    ProjectTile::MonsterCallback Note() {
        return [this](Monster* monster) { touched.push_back(monster); };
    }

    // Kept in the order of the touches. It is not emptied between shots, so a test that launches
    // several clears it first.
    std::vector<Monster*> touched;
};

TEST_F(ProjectileTest, AHomingShotFreezesOnPauseAndMissesARecycledTarget) {
    StartBattle();
    int hits = 0;
    int misses = 0;
    // Shots start 10 units from the monster at (5, 0). At speed 2 that is about 5 seconds of
    // flight, long enough to pause the shot and replace its target on the way.
    const auto shoot = [&](Monster* target, float speed) {
        auto* shot =
            ProjectTileManager::CreateProjectTile<ProjectTile_Bullet>(ProjectTileType::Hero14Card_Projectile);
        shot->SetTarget(
            target, {-5, 0}, {}, speed, [&] { ++hits; }, [&](Vec2) { ++misses; });
        return shot;
    };
    Monster* monster = Summon({5, 0});
    const ProjectTile* slow = shoot(monster, 2);
    Time::SetScale(0);
    // With the scale at zero, thirty steps must leave the shot exactly at its start, hence the
    // exact comparison.
    Step(30);
    EXPECT_EQ(slow->GetPos(), (Vec2{-5, 0}));
    Time::SetScale(1);

    // This shot is fast enough to land within two steps, while the slow one has barely moved. The
    // single hit therefore belongs to the fast shot.
    shoot(monster, 1e4f);
    Step(2);
    EXPECT_EQ(hits, 1);

    Kill(monster);
    // The rest of the test only means something if the new monster is the same object as the dead
    // one. The slow shot still refers to that object and must count a miss, not a hit on the
    // newcomer.
    ASSERT_EQ(Summon({5, 0}), monster);
    // Six seconds outlast the slow shot's flight of about five.
    Wait(6);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(misses, 1);
    EXPECT_FALSE(slow->IsActive());
}

TEST_F(ProjectileTest, ALobbedShotExplodesOnceWhereItsTargetDied) {
    StartBattle();
    auto* shell =
        Create<ProjectTile_Target_Boom>(R"(<LobbedShot sprite="Effect_Bomb" size="1" radius="2"/>)");
    Monster* monster = Summon({3, 0});
    const Vec2 aim = monster->GetTargetPos();
    std::vector<Vec2> blasts;
    // The blast is set off from the arrival callback, and its place is noted when it happens, so a
    // second explosion would show as a second entry.
    shell->SetTarget(monster, {-3, 0}, 1, [&] { shell->Boom([&] { blasts.push_back(shell->GetPos()); }); });
    // The target dies in flight and another monster appears far away at (-6, 6). The shell must
    // still land on the aim point noted beforehand, within 0.001.
    Kill(monster);
    Summon({-6, 6});
    // The height of the lob is read from a child node, apart from the shell's own position, which
    // the blast check uses.
    EXPECT_GT(shell->node()->Find("lob")->localPosition().y, 0.5f);

    WaitUntil([shell] { return !shell->IsActive(); });
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(Distance(blasts.front(), aim), 0, 0.001f);
}

TEST_F(ProjectileTest, AnAreaHitsOnEntryAndThenEverySecond) {
    StartBattle();
    auto* area = Touching<ProjectTile_Collider2D_PerSecond>("ProjectTile_Collider2D_PerSecond", 2);
    int hits = 0;
    area->SetPos({0, 0});
    area->SetDuration(4);
    area->SetCallBack([&](Collider*) { ++hits; });
    Monster* monster = Summon({1, 0});
    // The monster stands 1 unit from the centre, inside the radius of 2. It is hit on entry and
    // again after about 1 and 2 seconds, which makes three.
    Wait(2.5f);
    EXPECT_EQ(hits, 3);

    // Leaving and coming back counts as a new entry. The fourth hit comes at about 2.7 seconds,
    // before the next whole second could have given it.
    monster->SetPos({6, 0});
    Wait(0.1f);
    monster->SetPos({1, 0});
    Wait(0.1f);
    EXPECT_EQ(hits, 4);
    // The waits now add up to 4.2 seconds, past the duration of 4.
    Wait(1.5f);
    EXPECT_FALSE(area->IsActive());
}

TEST_F(ProjectileTest, ADartPiercesOrStopsAtTheFirstMonster) {
    StartBattle();
    const std::vector<Monster*> row{Summon({0, 0}), Summon({3, 0})};
    for (const bool pierce : {false, true}) {
        touched.clear();
        auto* dart = ProjectTileManager::CreateProjectTile<Hero_10_Ability_Projectile>(
            ProjectTileType::Hero_10_Ability_Projectile);
        dart->SetPos({-3, 0.3f});
        dart->SetTarget({1, 0}, 8, pierce);
        dart->SetTrigger(Note());
        WaitUntil([dart] { return !dart->IsActive(); });
        // The expected list is the front of the row: one monster when the dart stops, both in
        // order when it pierces.
        EXPECT_EQ(touched, std::vector(row.begin(), row.begin() + (pierce ? 2 : 1)));
    }
}

TEST_F(ProjectileTest, AGhostStaysInItsSquareUntilItsLastBounce) {
    StartBattle();
    auto* ghost =
        ProjectTileManager::CreateProjectTile<Tower_13_Projectile>(ProjectTileType::Tower_13_Projectile);
    int ended = 0;
    ghost->SetPos({2, 2});
    ghost->SetPivot({2, 2}, 2);
    ghost->AddHideCallBack([&] { ++ended; });
    WaitUntil(
        [ghost] {
            // Checked inside the wait condition, so the bound is tested at each poll along the way
            // and not just at the end.
            EXPECT_TRUE(Rect::Around({2, 2}, {4.3f, 4.3f}).Contains(ghost->GetPos()));
            return !ghost->IsActive();
        },
        12);
    // The ghost is already inactive, so hiding it again must not run the hide callback a second
    // time.
    ghost->Hide();
    EXPECT_EQ(ended, 1);
}

TEST_F(ProjectileTest, ABallReboundsAndHitsAgain) {
    StartBattle();
    // The tower stands beyond the monster on the ball's line. The ball passes the monster, turns
    // back at the tower and meets it again.
    Build(UnitType::Tower_Obstruction, {4, 0});
    Monster* monster = Summon({0, -0.3f});
    auto* ball =
        ProjectTileManager::CreateProjectTile<Tower_16_Projectile>(ProjectTileType::Tower_16_Projectile);
    ball->SetPos({-2, 0});
    ball->SetProjectTile({1, 0}, 2, Note());
    WaitUntil([ball] { return !ball->IsActive(); });
    // Parentheses choose the constructor taking a count and a value: two entries of the same
    // monster.
    EXPECT_EQ(touched, std::vector(2, monster));
}

TEST_F(ProjectileTest, ATokenDashesOntoTheFirstMonsterOnly) {
    StartBattle();
    auto* token = ProjectTileManager::CreateProjectTile<Tower_11_Token>(ProjectTileType::Tower_11_Token);
    std::vector<Vec2> blasts;
    token->SetPos({0, 0});
    token->SetUnit(0, 4);
    token->SetCallBackBoom([&](ProjectTile* exploding) { blasts.push_back(exploding->GetPos()); });
    Summon({4, 0});
    Wait(0.5f);
    // This monster is nearer than the first, which the token is already running towards. Having
    // covered about 2 of the 4 units, the token must not turn aside for it; a blast beyond x = 3.1
    // confirms that.
    Summon({1, 1});
    EXPECT_NEAR(token->GetPos().x, 2, 0.2f);

    WaitUntil([token] { return !token->IsActive(); });
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_GT(blasts.front().x, 3.1f);
}

TEST_F(ProjectileTest, TheAnchorCrashesDragsAndHurriesForTheHero) {
    loadout._hero.t = UnitType::Hero_16;
    StartBattle();
    // Anchors already on show are hidden first, so that the one created below is the one under
    // test and an anchor found at the end must be a new one.
    for (Hero_16_Anchor* own : Shown<Hero_16_Anchor>()) {
        own->Hide();
    }
    Monster* monster = Summon({2, 0});
    auto* anchor = ProjectTileManager::CreateProjectTile<Hero_16_Anchor>(ProjectTileType::Hero_16_Anchor);
    anchor->SetPos({0, 0});
    anchor->SetAnchor(12);
    Wait(2);
    EXPECT_GT(Lost(monster), 0);
    EXPECT_TRUE(monster->IsCC(CrowdControl::Slow_By_Anchor));

    // With the hero's dummy beside it, the anchor must last beyond 0.8 seconds and be gone by 1.1.
    // Its slowing effect on the monster has to end with it.
    Dummy("Hero", {-0.5f, 0});
    Wait(0.8f);
    EXPECT_TRUE(anchor->IsActive());
    Wait(0.3f);
    EXPECT_FALSE(anchor->IsActive());
    EXPECT_FALSE(monster->IsCC(CrowdControl::Slow_By_Anchor));
    EXPECT_FALSE(Shown<Hero_16_Anchor>().empty()) << "the next one falls";
}

TEST_F(ProjectileTest, ALightningLogStrikesTheNearestAndSometimesJumps) {
    StartBattle();
    AddStat(StatType::Item_7077, {0.2f});
    const Monster* nearest = Summon({2, 0});
    const Monster* skipped = Summon({3, 0});
    // The jump passes over the monster at 3 and reaches the one at 6, which must lose some health
    // but less than the nearest.
    const Monster* jumpedTo = Summon({6, 0});
    auto* log = Touching<Ef_Weapon_071_7>("Ef_Weapon_071_7");
    log->SetLog({0, 0}, 0.5f, 10);
    WaitUntil([log] { return !log->IsActive(); }, 11);
    EXPECT_GT(Lost(nearest), Lost(jumpedTo));
    EXPECT_GT(Lost(jumpedTo), 0);
    EXPECT_EQ(Lost(skipped), 0);
}

// A pausing popup stops the game clock: whatever is in flight waits for it, and hurts nobody meanwhile.
TEST_F(ProjectileTest, EveryKindOfShotHoldsStillWhileTheGameIsPaused) {
    loadout._hero.t = UnitType::Hero_16;
    StartBattle();
    for (Hero_16_Anchor* own : Shown<Hero_16_Anchor>()) {
        own->Hide();
    }
    struct Case {
        std::string_view shot;
        // Returns the base type so that one loop can handle the different classes. Shots with no
        // use for the target ignore the argument.
        std::function<ProjectTile*(Monster*)> launch;
    };
    const std::vector<Case> cases{
        {"a lobbed shell",
         [](Monster* target) {
             auto* shell =
                 Create<ProjectTile_Target_Boom>(R"(<LobbedShot sprite="Effect_Bomb" size="1" radius="2"/>)");
             shell->SetTarget(target, {-3, 0}, 1, [] {});
             return shell;
         }},
        {"a piercing dart",
         [this](Monster*) {
             auto* dart = ProjectTileManager::CreateProjectTile<Hero_10_Ability_Projectile>(
                 ProjectTileType::Hero_10_Ability_Projectile);
             dart->SetPos({-3, 0.3f});
             dart->SetTarget({1, 0}, 2, true);
             dart->SetTrigger(Note());
             return dart;
         }},
        {"a bouncing ghost",
         [](Monster*) {
             auto* ghost = ProjectTileManager::CreateProjectTile<Tower_13_Projectile>(
                 ProjectTileType::Tower_13_Projectile);
             ghost->SetPos({-2, 2});
             ghost->SetPivot({-2, 2}, 2);
             return ghost;
         }},
        {"a rebounding ball",
         [this](Monster*) {
             auto* ball = ProjectTileManager::CreateProjectTile<Tower_16_Projectile>(
                 ProjectTileType::Tower_16_Projectile);
             ball->SetPos({-2, 0});
             ball->SetProjectTile({1, 0}, 2, Note());
             return ball;
         }},
        {"a dashing token",
         [](Monster*) {
             auto* token =
                 ProjectTileManager::CreateProjectTile<Tower_11_Token>(ProjectTileType::Tower_11_Token);
             token->SetPos({0, 0});
             token->SetUnit(0, 4);
             return token;
         }},
        {"the anchor",
         [](Monster*) {
             auto* anchor =
                 ProjectTileManager::CreateProjectTile<Hero_16_Anchor>(ProjectTileType::Hero_16_Anchor);
             anchor->SetPos({0, 0});
             anchor->SetAnchor(12);
             return anchor;
         }},
    };
    Monster* target = Summon({2, 0});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shot);
        touched.clear();
        ProjectTile* shot = each.launch(target);
        // Where it is and what it has done so far.
        const auto state = [shot, target] {
            return std::tuple{shot->GetPos(), target->GetPos(), Lost(target), shot->IsActive()};
        };
        // Lets the shot get under way, so that the pause catches it in the middle of its action.
        Wait(0.1f);
        const auto held = state();
        Time::SetScale(0);
        Step(90);
        EXPECT_EQ(state(), held);
        // The list was emptied before the launch, so this also requires that nothing was touched
        // in the first tenth of a second.
        EXPECT_THAT(touched, testing::IsEmpty());
        Time::SetScale(1);
        // Something must change once time runs again. Otherwise a shot that never did anything
        // would pass the pause check.
        WaitUntil([&] { return state() != held; }, 1);
        // The cases share one battle and one target, so the shot is put away and the monster
        // returned to its place before the next launch.
        shot->Hide();
        target->SetPos({2, 0});
        Wait(0.1f);
    }
}

TEST_F(ProjectileTest, ABladeSpiralsOutAndComesBack) {
    StartBattle();
    auto* blade = Touching<Ef_Weapon_011_13_Pierce>("Ef_Weapon_011_13_Pierce");
    // Away from the origin, so that a path wrongly centred on (0, 0) would be noticed.
    const Vec2 centre{1, 1};
    blade->SetPos(centre);
    blade->Set({1, 0}, centre);
    blade->SetSpeed(2);
    blade->SetChangeTime(1.5f);
    blade->SetDuration(3);
    // At speed 2 the blade is 3 units out after 1.5 seconds. It set off along x but is now
    // straight below the centre, near (1, -2), so it has turned on the way.
    Wait(1.5f);
    EXPECT_NEAR(Distance(blade->GetPos(), centre + Vec2{0, -3}), 0, 0.2f);
    // At 3.1 seconds in all, the duration of 3 has passed and the blade has ended where it began.
    Wait(1.6f);
    EXPECT_NEAR(Distance(blade->GetPos(), centre), 0, 0.2f);
    EXPECT_FALSE(blade->IsActive());
}

}  // namespace
}  // namespace game
