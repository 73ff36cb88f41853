/*
 * Checks what sets single tower types apart: auras and chains between neighbours, shots that live
 * on by themselves, towers that grow, hide or roll a mode, and obstructions on the monsters' way.
 * Round numbers tuned into the chart before StartBattle let most expectations be worked out by
 * hand from the cells. Outcomes are read from the tower's getters, from the health a monster has
 * lost, and from the scene through Shots and Shows. Auras and chains rest on contacts, so newly
 * built towers get a Settle before their numbers are read, while the loss of a neighbour is often
 * expected to show at once.
 */
#include "engine/animation/animator.h"
#include "engine/scene/time.h"
#include "game/battle/projectiles/tower_projectiles.h"
#include "game/heroes/hero.h"
#include "game/towers/types/tower_hero_19.h"
#include "game/towers/types/utility_towers.h"
#include "tower_test.h"

namespace game {
namespace {

using enum UnitType;

class TowerTypes : public TowerTest {
protected:
    // The shots of a type that are on the field.
    static std::vector<ProjectTile*> Shots(ProjectTileType type) {
        // The list is a snapshot: shots let go later are not in it, which is why waiting
        // conditions call this anew each time.
        std::vector<ProjectTile*> shots =
            ProjectTileManager::instance()->node()->AllInChildren<ProjectTile>(false);
        std::erase_if(shots, [type](const ProjectTile* shot) { return shot->type != type; });
        return shots;
    }

    // The part has to exist below the tower's node even while it is hidden, since tests also
    // expect false for it.
    static bool Shows(const Tower* tower, std::string_view part) {
        return tower->node()->Find(part)->IsActive();
    }
};

TEST_F(TowerTypes, AurasTakeBackWhatTheyGaveAndStayOffWhileLocked) {
    Tune(Tower_30, {{"Value_1", 10}, {"Value_2", 5}});
    StartBattle();
    Tower* gun = Build(Tower_2, {0, 0});
    Tower* left = Build(Tower_30, {-2, 0});
    Tower* right = Build(Tower_30, {2, 0});
    const auto bonus = [&] {
        Settle();
        return gun->SumCC(CrowdControl::AttUp_By_Tower30);
    };
    // Two auras of 10 add up to 20. A level is worth 5 more, so the left one then gives 15 and the
    // sum is 25.
    EXPECT_EQ(bonus(), 20);
    EXPECT_TRUE(gun->IsEf(Ef_Type::Ef_TowerPowerUp));
    left->LvUp(1);
    EXPECT_EQ(bonus(), 25);

    // The range card arrives while the left aura is locked and must not wake it, which leaves the
    // 10 of the right one. Unlocked again, and with the right one gone, the left gives its 15.
    left->AddCC(CC_Lock());
    Grant(BuffType::Tower_30_RangeUp);
    EXPECT_EQ(bonus(), 10);
    left->RemoveCC(CC_Lock());
    TowerManager::RemoveTower(right);
    EXPECT_EQ(bonus(), 15);
}

TEST_F(TowerTypes, BorrowedCriticalChanceCountsOnceAndGoesWithItsAura) {
    Tune(BuffType::Tower_12_NearTower_CriUp, {{"Value_1", 12}, {"Value_2", 3}});
    StartBattle();
    Grant(BuffType::Tower_12_NearTower_CriUp);
    Tower* spire = Build(Tower_12, {0, 0});
    const std::vector<Tower*> towers{Build(Tower_26, {2, 0}), Build(Tower_20, {-2, 0})};
    Settle();
    for (Tower* tower : towers) {
        // Refreshing the buffs by hand must not add the borrowed chance a second time; a bonus
        // that piled up would read more than 12 here.
        tower->UpdateBuff();
        EXPECT_EQ(tower->GetCri(), 12);
    }
    TowerManager::RemoveTower(spire);
    for (const Tower* tower : towers) {
        EXPECT_EQ(tower->GetCri(), 0);
    }
}

TEST_F(TowerTypes, AShellLandsWithItsOwnDistanceAfterItsCannonIsRecalled) {
    Tune(Tower_7, {{"Atk", 100}, {"Range", 6}});
    Tune(BuffType::Tower_7_DistDmgUp, {{"Value_1", 10}});
    StartBattle();
    Grant(BuffType::Tower_7_DistDmgUp);
    Monster* monster = Dummy({5, 0});
    Tower* cannon = Build(Tower_7, {0, 0});
    // Three frames let the shell leave the barrel, and the cannon is gone before it lands. The
    // bonus therefore has to travel with the shell: 5 units at 10 percent each turn 100 into 150.
    Step(3);
    TowerManager::RemoveTower(cannon);
    EXPECT_NEAR(NextHit(monster), 150, 2);
}

TEST_F(TowerTypes, ALinkedMortarFiresOutOfTurn) {
    Tune(Tower_21, {{"Value_1", 70}, {"AttackSpeed", 1}});
    StartBattle();
    Monster* monster = Dummy({0, 3});
    const float shell = Build(Tower_21, {-1, 0})->GetAtt();
    // The locked mortar takes no turns of its own. The free one fires about 40 times in 40 seconds
    // at one shell a second, and the link adds 0.7 of a shell to each, about 28 more, so 68 are
    // expected, give or take 10.
    Build(Tower_21, {1, 0})->AddCC(CC_Lock());
    Wait(40);
    EXPECT_NEAR(Lost(monster) / shell, 40 * 1.7, 10);
}

TEST_F(TowerTypes, NeighboursOfTheSameTypeChangeRangePaceAndAttack) {
    Tune(Tower_25, {{"Value_1", 0.5f}, {"Range", 4}});
    Tune(Tower_26, {{"Value_1", 50}, {"AttackSpeed", 1}});
    Tune(Tower_27, {{"Value_1", 10}, {"AttackSpeed", 1.2f}});
    Tune(Tower_28, {{"Value_1", 10}, {"Atk", 100}});
    StartBattle();
    // Builds three towers 2 apart, so that they touch in a chain. The rows are also 2 apart, so a
    // row lies next to the one before it, whose different type must not count.
    const auto row = [this](UnitType type, float y) {
        std::vector<Tower*> towers{Build(type, {-2, y}), Build(type, {0, y}), Build(type, {2, y})};
        Settle();
        return towers;
    };
    // The tower at the end counts both others, not just the one it touches: 4 + 2 × 0.5 = 5 for
    // range, 1 × (1 + 2 × 0.5) = 2 for a slower pace, and 100 × 1.2 = 120 for attack.
    EXPECT_FLOAT_EQ(row(Tower_25, 6)[0]->GetRange(), 5);
    EXPECT_FLOAT_EQ(row(Tower_26, 4)[0]->GetAspd(), 2);
    EXPECT_FLOAT_EQ(row(Tower_28, 2)[0]->GetAtt(), 120);
    // Here neighbours quicken the pace: 1.2 / (1 + 2 × 0.1) = 1. Without the middle gun the ends
    // are 4 apart and no longer linked, so the interval is 1.2 again.
    const std::vector<Tower*> guns = row(Tower_27, 0);
    EXPECT_FLOAT_EQ(guns[0]->GetAspd(), 1);
    TowerManager::RemoveTower(guns[1]);
    EXPECT_FLOAT_EQ(guns[0]->GetAspd(), 1.2f);
}

TEST_F(TowerTypes, ShrinesServeTowersOrTheHeroByTheLengthOfTheirChain) {
    Tune(Tower_35, {{"Value_1", 10}, {"Value_2", 20}, {"Value_3", 4}, {"Value_4", 1}});
    StartBattle();
    // Returns the towers' share first and the hero's second. A chain serves just one side, so the
    // other has to read zero.
    const auto shares = [this] {
        Settle();
        return std::pair(StatManager::GetStat(StatType::Tower_AttPerUp_Ingame),
                         StatManager::GetStat(StatType::Hero_AttPerUp_InGame));
    };
    // An odd chain serves the towers, an even one the hero. Each shrine gives its base and a step
    // for every other shrine in the chain: one gives 10, two give 2 × (20 + 4) = 48, three give 3
    // × (10 + 2 × 1) = 36.
    Tower* first = Build(Tower_35, {-2, 0});
    EXPECT_EQ(shares(), std::pair(10.0f, 0.0f));
    Tower* middle = Build(Tower_35, {0, 0});
    EXPECT_EQ(shares(), std::pair(0.0f, 48.0f));
    EXPECT_TRUE(Shows(first, "bodyHero"));
    Build(Tower_35, {2, 0});
    EXPECT_EQ(shares(), std::pair(36.0f, 0.0f));
    EXPECT_FALSE(Shows(first, "bodyHero"));
    // A locked shrine splits the chain. The two ends become chains of one, each giving 10 to the
    // towers, and no step is added.
    middle->AddCC(CC_Lock());
    EXPECT_EQ(shares(), std::pair(20.0f, 0.0f));
}

TEST_F(TowerTypes, TheOrbRollsFireOrIceAtEveryMerge) {
    StartBattle();
    Tower* orb = Build(Tower_20, {0, 0});
    std::set<bool> seen;
    for (int i = 0; i < 10; ++i) {
        // The merge comes before the monster, so the roll is made by the time the orb fires. Each
        // round has a fresh monster, because burn or slow left over from the last round would blur
        // which side struck.
        orb->LvUp(1);
        Monster* monster = Dummy({3, 0});
        NextHit(monster);
        const bool ice = Shows(orb, "stateB");
        EXPECT_EQ(monster->IsCC(CrowdControl::Slow_By_Tower20), ice);
        EXPECT_EQ(monster->IsCC(CrowdControl::Burn), !ice);
        seen.insert(ice);
        Kill(monster);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TowerTypes, TheBoxAndTheClamHideUntilTheyAreTapped) {
    Tune(Tower_23, {{"Value_1", 2}, {"Value_2", 50}, {"AttackSpeed", 1}});
    Tune(Tower_24, {{"Value_1", 2}, {"Value_2", 40}, {"Atk", 100}});
    StartBattle();
    Tower* box = Build(Tower_23, {-2, 2});
    Tower* clam = Build(Tower_24, {2, 2});
    // Just past the 2 seconds after which both close. Closed, the box keeps half its pace, 1 / (1
    // - 0.5) = 2, and the clam 60 percent of its attack.
    Wait(2.2f);
    EXPECT_TRUE(Shows(box, "stateB"));
    EXPECT_FLOAT_EQ(box->GetAspd(), 2);
    EXPECT_FLOAT_EQ(clam->GetAtt(), 60);

    // The tap has to open the clam although it is locked, and to take the lock away as well.
    clam->AddCC(CC_Lock());
    Play("tap world:-2,2; tap world:2,2; wait 0.1");
    EXPECT_TRUE(Shows(box, "stateA"));
    EXPECT_FLOAT_EQ(box->GetAspd(), 1);
    EXPECT_FLOAT_EQ(clam->GetAtt(), 100);
    EXPECT_FALSE(clam->IsLock());
}

TEST_F(TowerTypes, LightningJumpsAndLinesJoinTheCoils) {
    Tune(Tower_14, {{"Value_1", 100}, {"Range", 4}});
    StartBattle();
    // Only the near monster is within the range of 4. The far one, 6 away, can be hurt only by a
    // jump, and the wait ends when that happens.
    Monster* near = Dummy({3, 0});
    Monster* far = Dummy({6, 0});
    Build(Tower_14, {0, 0});
    NextHit(far);
    Kill(near);
    Kill(far);

    Grant(BuffType::Tower_14_Chain);
    EXPECT_TRUE(Shots(ProjectTileType::LightningCollider).empty());
    // Lines need two coils: a single one has none even with the card, and removing the second
    // takes them all away at once. The monster placed between the coils is slightly off their axis
    // and must still be caught.
    Tower* second = Build(Tower_14, {-6, 0});
    EXPECT_EQ(Shots(ProjectTileType::LightningCollider).size(), 4u);
    Monster* between = Dummy({-3, 0.4f});
    Settle();
    EXPECT_TRUE(between->IsCC(CrowdControl::Stun));
    TowerManager::RemoveTower(second);
    EXPECT_TRUE(Shots(ProjectTileType::LightningCollider).empty());
}

TEST_F(TowerTypes, FlamesPointFourWaysAndHitOnceASecond) {
    Tune(Tower_6, {{"Atk", 10}, {"AttackSpeed", 2}});
    StartBattle();
    // One flame to begin with and one more for each of the three picks, so a monster on every side
    // is reached.
    Grant(BuffType::Tower_6_ProjectTile, 3);
    const Tower::Monsters monsters{Dummy({-2.5f, 0}), Dummy({3, 0}), Dummy({0, 3}), Dummy({0, -3})};
    Build(Tower_6, {0, 0});
    // Hits fall on contact and then once a second, six of them within 5.9 seconds: 6 × 10 = 60.
    // The wait ends just short of a seventh.
    Wait(5.9f);
    for (const Monster* monster : monsters) {
        EXPECT_NEAR(Lost(monster), 60, 0.1);
    }
}

TEST_F(TowerTypes, ZonesHitWhatStaysInThemOnceASecondAndSlowIt) {
    // The interval of 20 seconds keeps a second cast out of the test, so both zones seen belong to
    // the same one.
    Tune(Tower_10, {{"Atk", 10}, {"AttackSpeed", 20}});
    Tune(BuffType::Tower_10_Slow, {{"Value_1", 20}, {"Value_2", 1.5f}});
    StartBattle();
    Grant(BuffType::Tower_10_Slow);
    Build(Tower_10, {0, 0});
    WaitUntil([] { return !Shots(ProjectTileType::Ef_Tower_10_Atk).empty(); }, 21);
    const std::vector<ProjectTile*> zones = Shots(ProjectTileType::Ef_Tower_10_Atk);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_GT(Distance(zones[0]->GetPos(), zones[1]->GetPos()), 0.5f) << "two different spots";
    Monster* monster = Dummy(zones[0]->GetPos());
    // Hits come at about 0, 1 and 2 seconds, which makes 30. The slow lasts 1.5 seconds, longer
    // than the gap between hits, so it does not lapse, and it must read 20 after three hits, not
    // 60.
    Wait(2.5f);
    EXPECT_NEAR(Lost(monster), 30, 0.1);
    EXPECT_FLOAT_EQ(monster->SumCC(CrowdControl::Slow_Tower_10), 20);
    Wait(1);
    EXPECT_TRUE(Shots(ProjectTileType::Ef_Tower_10_Atk).empty()) << "a zone lasts three seconds";
    EXPECT_NEAR(Lost(monster), 30, 0.1);
}

TEST_F(TowerTypes, TheOrreryTurnsFasterWithHaste) {
    Tune(Tower_18, {{"AttackSpeed", 90}});
    StartBattle();
    Tower* orrery = Build(Tower_18, {0, 0});
    const Node* ring = orrery->node()->Find("trRotate");
    Wait(1);
    // The attack speed cell is read as degrees a second here: 90 after one second, and with 100
    // percent haste another 180 in the next, 270 in all.
    EXPECT_NEAR(ring->localRotation(), 90, 3);
    orrery->AddCC(CC_ASPD(CrowdControl::Hero_3_AspdUp, 0, 100));
    Wait(1);
    EXPECT_NEAR(ring->localRotation(), 270, 6);
    Grant(BuffType::Tower_18_AddLine);
    EXPECT_EQ(ring->children().size(), 2u);
}

TEST_F(TowerTypes, WhatATowerHasGrownIsNotPassedOnThroughThePool) {
    Tune(Tower_15, {{"Atk", 100}, {"Value_1", 10}});
    Tune(Tower_31, {{"Atk", 100}, {"Value_1", 5}, {"Value_2", 20}});
    Tune(Tower_37, {{"Value_1", 3}, {"Value_2", 1}});
    StartBattle();
    Tower* reaper = Build(Tower_15, {-4, 5});
    // One point of health makes the monster fall to the first hit, and the kill is worth 10 attack
    // to the reaper.
    Summon({-2, 5}, Mon_Slime, 1);
    const std::vector<Tower*> towers{reaper, Build(Tower_31, {4, -4}), Build(Tower_37, {-4, -4})};
    // Growth every 5 seconds happens twice by now: 100 + 2 × 20 = 140.
    Wait(10.5f);
    EXPECT_FLOAT_EQ(towers[0]->GetAtt(), 110);
    EXPECT_FLOAT_EQ(towers[1]->GetAtt(), 140);
    EXPECT_EQ(Shots(ProjectTileType::Tower_37_Token).size(), 3u);

    // Each tower is rebuilt before the next is removed, and the pool has to hand back the very
    // same object; with another one the checks below would prove nothing.
    for (Tower* tower : towers) {
        const Vec2 position = tower->GetPos();
        TowerManager::RemoveTower(tower);
        ASSERT_EQ(Build(tower->unitType, position), tower);
    }
    EXPECT_FLOAT_EQ(towers[0]->GetAtt(), 100);
    EXPECT_FLOAT_EQ(towers[1]->GetAtt(), 100);
    // The three old tokens remain and the rebuilt tower lays three more. Had it kept its old
    // count, it would have none left to lay.
    Wait(5);
    EXPECT_EQ(Shots(ProjectTileType::Tower_37_Token).size(), 6u);
}
// What the roaming towers let go of keeps moving by itself: the bomb to its monster, the ghost about its
// square and the ball from whatever it runs into.
TEST_F(TowerTypes, BombsRunAtMonstersWhileGhostsAndBallsBounce) {
    // The long intervals keep a second bomb or ghost from joining the one being followed.
    Tune(Tower_11, {{"AttackSpeed", 20}, {"Range", 8}, {"Value_2", 0.5f}});
    Tune(Tower_13, {{"AttackSpeed", 20}, {"Range", 1.5f}});
    Tune(Tower_16, {{"AttackSpeed", 5}, {"Range", 4}, {"Value_1", 3}});
    StartBattle();

    Monster* prey = Dummy({-3.5f, 7});
    Build(Tower_11, {-3.5f, 3});
    // One at a time: each comes a whole interval after the tower is built.
    WaitUntil([] { return !Shots(ProjectTileType::Tower_11_Token).empty(); }, 21);
    ProjectTile* bomb = Shots(ProjectTileType::Tower_11_Token).front();
    const float start = Distance(bomb->GetPos(), prey->GetPos());
    float closest = start;
    // The condition also notes the closest approach in every frame, since after the blast the bomb
    // can no longer be followed.
    WaitUntil([&] {
        closest = std::min(closest, Distance(bomb->GetPos(), prey->GetPos()));
        return Lost(prey) > 0;
    });
    EXPECT_GT(start, 1.5f) << "it was let go out of the blast's reach";
    EXPECT_LT(closest, 1.0f);

    Tower* lantern = Build(Tower_13, {4, 5});
    WaitUntil([] { return !Shots(ProjectTileType::Tower_13_Projectile).empty(); }, 21);
    ProjectTile* ghost = Shots(ProjectTileType::Tower_13_Projectile).front();
    const Vec2 centre = ghost->GetPos();
    // Signs of movement along x and y. Turning on one axis alone gives two pairs at most, so a
    // third proves bounces on both.
    std::set<std::pair<bool, bool>> headings;
    Vec2 last = centre;
    float seconds = 0;
    while (ghost->IsActive() && seconds < 20) {
        Step();
        seconds += Time::Delta();
        const Vec2 step = ghost->GetPos() - last;
        last = ghost->GetPos();
        // Frames without movement have no heading, and once the ghost has ended its place no
        // longer counts.
        if (ghost->IsActive() && step != Vec2{}) {
            headings.insert({step.x > 0, step.y > 0});
            EXPECT_LE(std::abs(last.x - centre.x), lantern->GetRange() + 0.1f);
            EXPECT_LE(std::abs(last.y - centre.y), lantern->GetRange() + 0.1f);
        }
    }
    EXPECT_GE(headings.size(), 3u) << "it turned round along both axes";
    EXPECT_FALSE(ghost->IsActive()) << "its tenth bounce ends it";

    // A barricade stands beyond the monster; the ball comes back through it.
    Build(Tower_Obstruction, {4, -2});
    Monster* target = Dummy({2, -2});
    const Tower* gumballer = Build(Tower_16, {0, -2});
    WaitUntil([] { return !Shots(ProjectTileType::Tower_16_Projectile).empty(); });
    ProjectTile* ball = Shots(ProjectTileType::Tower_16_Projectile).front();
    float farthest = ball->GetPos().x;
    WaitUntil([&] {
        farthest = std::max(farthest, ball->GetPos().x);
        // One unit behind its farthest point the ball has surely turned, and it has met the
        // monster again on the way.
        return ball->GetPos().x < farthest - 1;
    });
    EXPECT_LT(farthest, 4);
    EXPECT_FLOAT_EQ(Lost(target), 2 * gumballer->GetAtt()) << "once on its way out, once on its way back";
}

TEST_F(TowerTypes, TheSniperHitsHarderFromAfarAndFireworksGoForFlyers) {
    Tune(Tower_34, {{"Atk", 100}, {"Value_1", 3}, {"Value_2", 2}});
    StartBattle();
    // The distance that doubles the damage is 3, so the monster stands just inside it for the
    // first hit and just beyond it for the second.
    Monster* walker = Dummy({2.9f, 0});
    Tower* sniper = Build(Tower_34, {0, 0});
    EXPECT_NEAR(NextHit(walker), 100, 0.1);
    walker->SetPos({3.1f, 0});
    EXPECT_NEAR(NextHit(walker), 200, 0.1);
    TowerManager::RemoveTower(sniper);

    Monster* flyer = Dummy({-4, 0}, Mon_Bat);
    Build(Tower_38, {0, 0});
    NextHit(flyer);
    // The walker is nearer than the flyer, yet it must keep the 100 + 200 = 300 that the sniper
    // dealt.
    EXPECT_NEAR(Lost(walker), 300, 0.1);
}

TEST_F(TowerTypes, TheReelsShowWhatTheyRolled) {
    Tune(Tower_36, {{"Value_1", 1}, {"Value_2", 1}, {"Value_3", 1}, {"Value_4", 30}});
    StartBattle();
    Tower* reels = Build(Tower_36, {0, 0});
    std::set<int> seen;
    for (int i = 0; i < 15; ++i) {
        Monster* monster = Dummy({3, 0});
        NextHit(monster);
        EXPECT_EQ(Shows(reels, "modeDeal"), reels->GetCri() == 30);
        EXPECT_EQ(Shows(reels, "modeStun"), monster->IsCC(CrowdControl::Stun));
        EXPECT_EQ(Shows(reels, "modePoison"), monster->IsCC(CrowdControl::Poison));
        // Gives 0 for neither, 1 for stun and 2 for poison, so three different values mean that
        // every mode has come up.
        seen.insert(Shows(reels, "modeStun") + 2 * Shows(reels, "modePoison"));
        Kill(monster);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TowerTypes, AMergeKeepsTheProgressTowardsTheNextCard) {
    Tune(Tower_29, {{"Value_1", 20}, {"Value_2", 10}});
    Tune(Tower_33, {{"Value_1", 30}, {"Value_2", 5}});
    StartBattle();
    Tower* forge = Build(Tower_29, {-2, 0});
    Tower* hat = Build(Tower_33, {2, 0});
    const auto cards = [] {
        return std::pair(InGameShop::GetCardCount(ShopGoodsType::Break),
                         InGameShop::GetCardCount(ShopGoodsType::Tower));
    };
    Wait(12);
    forge->LvUp(1);
    hat->LvUp(1);
    Wait(3.8f);
    EXPECT_EQ(cards(), std::pair(1, 0));
    // The checks lie 0.2 seconds to either side of the moment a card is due. For the hat this is
    // 30 - 5 = 25 seconds after building, the 12 before the merge included; a clock restarted by
    // the merge would reach 37.
    Wait(0.4f);
    EXPECT_EQ(cards(), std::pair(2, 0));
    Wait(8.6f);
    EXPECT_EQ(cards(), std::pair(2, 0));
    Wait(0.4f);
    EXPECT_EQ(cards(), std::pair(2, 1));
}

TEST_F(TowerTypes, AltarsShareOneBonusAndNeverLoseASkull) {
    StartBattle();
    AddStat(StatType::Hero111_2, {4});
    // Keeps the latest text only, so after the last merge it has to agree with the shared stat.
    std::string icon;
    Tracked listener;
    EventManager::Add_Event<UEventType::UiBuffIconText>(
        &listener, [&icon](InTimer, std::string text) { icon = std::move(text); });
    const std::vector<Tower*> altars{Build(Tower_Hero_11, {-2, 0}), Build(Tower_Hero_11, {2, 0})};
    // Far more merges than there are skulls to gain, taken in turns. Two altars with three skulls
    // at 4 each make 24, and further merges must neither add to that nor take from it.
    for (int i = 0; i < 30; ++i) {
        altars[i % 2]->LvUp(1);
    }
    EXPECT_TRUE(Shows(altars[0], "skull3"));
    EXPECT_FALSE(Shows(altars[0], "skull4"));
    EXPECT_EQ(StatManager::GetStat(StatType::All_AttPerUp_InGame), 24);
    EXPECT_EQ(icon, "24%");
}

TEST_F(TowerTypes, TheCardCastleStunsAndThenThrowsAFan) {
    StartBattle();
    Grant(BuffType::Hero_14_Tower_ProjectileCnt);
    Monster* monster = Dummy({3, 0});
    Build(Tower_Hero_14, {0, 0});
    WaitUntil([] { return !Shots(ProjectTileType::Ef_TowerHero14_Atk).empty(); });
    EXPECT_TRUE(monster->IsCC(CrowdControl::Stun));
    const std::vector<ProjectTile*> cards = Shots(ProjectTileType::Ef_TowerHero14_Atk);
    ASSERT_EQ(cards.size(), 4u);
    // Four cards have three gaps between them, so a fan of 90 degrees puts them 30 apart.
    EXPECT_NEAR(cards[3]->node()->rotation() - cards[0]->node()->rotation(), 90, 0.1);
}

TEST_F(TowerTypes, TheSmokeDoubleFightsOnlyWhileItIsTouched) {
    // Hero and skin have to be chosen before the battle starts; the shots awaited further down are
    // those of this skin.
    loadout._hero.t = Hero_19;
    loadout._skin = 11901;
    StartBattle();
    AddStat(StatType::Hero119_2, {50});
    // The class is named with its namespace because the unit type of the same name, brought in by
    // using enum, would be found first.
    auto* turret = Build(Tower_Hero_19, {0, 0}, 2)->node()->Get<game::Tower_Hero_19>();
    Monster* monster = Dummy({2, 0});
    // Fog alone must not set it fighting: the monster stays unhurt and the eyes stay shut.
    turret->CollideWithFog(true);
    Wait(3);
    EXPECT_EQ(Lost(monster), 0);
    EXPECT_TRUE(Shows(turret, "eyesOff"));
    EXPECT_FLOAT_EQ(turret->GetAtt(), 2 * hero()->GetAtt());

    turret->CollideWithHero(true);
    Wait(0.9f);
    EXPECT_GT(Lost(monster), 0) << "its weapon strikes before the first stars";
    WaitUntil([] { return !Shots(ProjectTileType::Hero_19_Skill1_Skin1).empty(); });

    // From here the hero's real place decides instead of the direct calls above, and walking away
    // has to lock the turret again.
    PlaceHero({0, 0});
    Settle();
    EXPECT_FALSE(turret->IsLock());
    PlaceHero({-5, 0});
    Settle();
    EXPECT_TRUE(turret->IsLock());
}

TEST_F(TowerTypes, MonstersWalkRoundBarricadesWhichBreakLikeObstructions) {
    StartBattle();
    std::vector<Tower*> wall;
    // Six barricades from x = -6 to x = 4 close the row except at its right end, so a monster that
    // gets below y = 3 without breaking through has to be beyond x = 5.
    for (float x = -6; x < 6; x += 2) {
        wall.push_back(Build(Tower_Obstruction, {x, 3}));
    }
    const Monster* monster = Summon({0, 7}, Mon_Slime, kHp, 2);
    WaitUntil([monster] { return monster->GetPos().y < 3; });
    EXPECT_GT(monster->GetPos().x, 5);

    // Stays empty until the event comes, so a missing event fails the comparison too.
    std::optional<Vec2> broken;
    Tracked listener;
    EventManager::Add_Event<UEventType::HideObstruction>(&listener,
                                                         [&broken](Vec2 place) { broken = place; });
    TowerManager::RemoveTower(wall.front());
    EXPECT_EQ(broken, (Vec2{-6, 3}));
}

TEST_F(TowerTypes, ASwitchNeedsFiveUnbrokenSeconds) {
    StartBattle();
    auto* ward = Build(Ob_G1, {0, 0})->node()->Get<game::Ob_G1>();
    PlaceHero({0, 0});
    Settle();
    ward->SetObState(Ob_G1::State::Activated);
    Wait(3);
    PlaceHero({5, 0});
    Settle();
    PlaceHero({0, 0});
    // Together with the 3 seconds before the hero left this would be 7.8, well over 5, so the
    // switch must have started over. The last 0.4 seconds bring the new stay to about 5.2.
    Wait(4.8f);
    EXPECT_EQ(ward->GetObState(), Ob_G1::State::Activated);
    Wait(0.4f);
    EXPECT_EQ(ward->GetObState(), Ob_G1::State::Disabled);
}

}  // namespace
}  // namespace game
