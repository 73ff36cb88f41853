/*
 * Follows monsters from their summoning through hits, ailments and walking to death, and then to
 * what a death leaves behind: drops, rewards, effects on neighbours, popups and a pooled object
 * that may be used again. Most tests summon a monster with chosen hit points, speed and attack,
 * act on it directly and read its state. Events are observed through listeners added before the
 * kill, since drops and experience are announced as the monster dies. Table cells and loadout
 * flags are set before the StartBattle that is meant to use them.
 */
#include "engine/render/world_text.h"
#include "game/battle/effects/floating_text.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/map_obj.h"
#include "game/battle/objects/map_obj_params.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "support/combat_test.h"

namespace game {
namespace {

using enum CrowdControl;

class MonsterTest : public CombatTest {
protected:
    // The damage that a hit of 100 does once `prepare` has had its say.
    static float Damage(UnitType type, const std::function<void(Monster&, SetDamageInfo&)>& prepare) {
        // A new monster per call keeps the health, immunities and ailments of one case out of the
        // next. Since prepare runs between the summon and the hit, it can change either of them.
        Monster* monster = Summon({0, 5}, type, 1000);
        SetDamageInfo hit(nullptr, 100);
        prepare(*monster, hit);
        return monster->GetDamage(hit).dmg;
    }

    // Texts keep the order in which the notices are found, and the caller compares that order too.
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        for (const Ef_Text* notice : Shown<Ef_Text>()) {
            texts.push_back(notice->node()->Find<WorldText>("text")->text());
        }
        return texts;
    }
};

TEST_F(MonsterTest, EveryTypeWalksFightsAndDies) {
    StartBattle();
    // With this stat a fallen boss offers no bonus card, so no popup comes between one type and
    // the next.
    AddStat(StatType::SkipBuff, {1});
    // The dummy gives each type someone to fight beside its path. Its huge health lets it outlast
    // the whole table.
    Dummy("Hero", {0.8f, 6})->SetFullHp(1e9f);
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Mon)) {
        SCOPED_TRACE(row.Text("Prefab"));
        Monster* monster = Summon({0, 6}, UnitType{row.id()}, 10, 1, 0);
        Wait(0.9f);
        SetDamageInfo execution(nullptr, 1e4f, DamageType::Execution);
        monster->GetDamage(execution);
        Wait(0.3f);
        // Boss_Desert is the one type expected to be still active 0.3 seconds after the execution.
        EXPECT_EQ(monster->IsActive(), monster->unitType == UnitType::Boss_Desert);
        // A monster that is still active would stay near the dummy during the next type's turn, so
        // it is moved far off and switched off.
        monster->SetPos({50, 50});
        monster->SetActivate(false);
    }
}

TEST_F(MonsterTest, BonusesApplyOnlyToWhomTheyName) {
    StartBattle();
    const auto everyBonus = [](Monster&, SetDamageInfo& hit) {
        hit.bossDmg = 10;
        hit.flyDmg = 20;
        hit.immuneDmg = 30;
        hit.slowDmg = 40;
        hit.stunDmg = 50;
    };
    // The slime matches none of the conditions, so all five bonuses leave the hit at 100.
    EXPECT_FLOAT_EQ(Damage(UnitType::Mon_Slime, everyBonus), 100);
    EXPECT_FLOAT_EQ(Damage(UnitType::Mon_Bat, everyBonus), 120);
    // Mon_SlimeMagma has an immunity of its own, to Burn, which is enough to earn the 30 percent
    // against immune targets.
    EXPECT_FLOAT_EQ(Damage(UnitType::Mon_SlimeMagma, everyBonus), 130);
    // Different bonuses multiply: 100 * 1.1 * 1.3 = 143, not the 140 that adding them would give.
    EXPECT_FLOAT_EQ(Damage(UnitType::Boss_SlimeKing, everyBonus), 110 * 1.3f);

    // What a hit brings along counts for that very hit.
    const float ailing = Damage(UnitType::Mon_Slime, [&](Monster& monster, SetDamageInfo& hit) {
        everyBonus(monster, hit);
        hit.ccDmg = 10;
        hit.l_cc = {{.t = Stun, .duration = 1},
                    {.t = Slow_Pet, .duration = 1, .value = 5},
                    {.t = Bleed, .duration = 1, .value = 20}};
        // This bleed is put on the monster beforehand, while the other three ailments travel with
        // the hit. Both ways have to count.
        monster.AddCC(CC_Bleed_By_Collider(BleedByCollider, 0, 5));
    });
    // The factors are slow 40, stun 50, bleed 20 + 5, and ccDmg 10 for each of four ailments: 100
    // * 1.4 * 1.5 * 1.25 * 1.4 = 367.5.
    EXPECT_NEAR(ailing, 100 * 1.4f * 1.5f * 1.25f * 1.4f, 0.01f);
}

TEST_F(MonsterTest, PercentDamageAndExecutionSpareBossesAndTheImmune) {
    StartBattle();
    struct Case {
        const char* what;
        UnitType type;
        CrowdControl immunity;
        float hp;
        // A pointer to member lets a row name the one damage term it tests, so a single loop
        // serves them all.
        float SetDamageInfo::*term;
        float amount;
        float damage;
    };
    constexpr UnitType kSlime = UnitType::Mon_Slime;
    constexpr UnitType kBoss = UnitType::Boss_SlimeKing;
    // Ten percent of 1000 adds 100 to the hit of 100. Ten percent of 400 would be 40, and with a
    // perRatio of 50 it adds nothing. For the threshold, 90 of 1000 is 9 percent and lies under
    // 10, while 110 is 11 percent and does not. An execution adds 1000, the health the monster was
    // summoned with, not what it has left.
    const Case cases[]{
        {"percent", kBoss, None, 1000, &SetDamageInfo::perDmg, 10, 200},
        {"percent, too weak", kSlime, None, 400, &SetDamageInfo::perDmg, 10, 100},
        {"percent, immune", kSlime, PerDmg, 1000, &SetDamageInfo::perDmg, 10, 100},
        {"only normal", kSlime, None, 1000, &SetDamageInfo::perDmgOnlyNormal, 10, 200},
        {"only normal, boss", kBoss, None, 1000, &SetDamageInfo::perDmgOnlyNormal, 10, 100},
        {"threshold", kBoss, None, 90, &SetDamageInfo::execution_underHp, 10, 1100},
        {"above the threshold", kSlime, None, 110, &SetDamageInfo::execution_underHp, 10, 100},
        {"chance", kSlime, None, 1000, &SetDamageInfo::execution_per, 100, 1100},
        {"chance, boss", kBoss, None, 1000, &SetDamageInfo::execution_per, 100, 100},
        {"chance, immune", kSlime, ExecutionImmune, 1000, &SetDamageInfo::execution_per, 100, 100},
        {"flyer's chance, walker", kSlime, None, 1000, &SetDamageInfo::execution_per_MonFly, 100, 100},
    };
    for (const Case& each : cases) {
        const float damage = Damage(each.type, [&](Monster& monster, SetDamageInfo& hit) {
            monster.AddImmune(each.immunity);
            // This lowers the current health and leaves the full 1000 from the summon, against
            // which the threshold rows are measured.
            monster.SetHp(each.hp);
            hit.perRatio = 50;
            // The dot in each.term binds before the .* operator, so this sets the field of hit
            // that the row points to.
            hit.*each.term = each.amount;
        });
        EXPECT_FLOAT_EQ(damage, each.damage) << each.what;
    }
}

TEST_F(MonsterTest, ImmunitiesRefuseAndSaySoOnceInTen) {
    StartBattle();
    Monster* monster = Summon({0, 0});
    monster->AddImmune(Stun);
    monster->AddImmune(KnockBack);
    // Ten refused stuns in a row may raise one notice between them, not ten.
    for (int i = 0; i < 10; ++i) {
        monster->AddCC(CC_Stun(1));
    }
    // Immunity to a knockback shortens it rather than refusing it: 0.2 seconds become 0.1, and the
    // notice appears all the same.
    monster->AddCC(CC_KnockBack(KnockBack, {1, 0}, 0.2f));
    EXPECT_FALSE(monster->IsCC(Stun));
    EXPECT_FLOAT_EQ(monster->GetCC(KnockBack).duration, 0.1f);
    EXPECT_EQ(Notices(), (std::vector{Lan::Get("Str_Immune_Stun"), Lan::Get("Str_Immune_KnockBack")}));

    // This immunity belongs to the map, so it holds for a monster that is already on the field and
    // was never given it. Percent damage then comes to 0, not merely less.
    MapManager::GetMap()->MapImmune = AllImmune;
    monster->AddCC(CC_Slow(Slow_Pet, 1, 10));
    EXPECT_FALSE(monster->IsCC(Slow_Pet));
    EXPECT_EQ(monster->GetDamage({nullptr, 100, DamageType::Percent}).dmg, 0);
}

TEST_F(MonsterTest, AnAddedImmunityDoesNotSurviveThePool) {
    StartBattle();
    Monster* monster = Summon({0, 0}, UnitType::Mon_SlimeMagma);
    monster->AddImmune(Stun);
    Kill(monster);
    // Getting the same object back is a precondition for the next check: a newly made monster
    // would lack the added immunity anyway and prove nothing about reuse.
    ASSERT_EQ(Summon({0, 0}, UnitType::Mon_SlimeMagma), monster);
    EXPECT_EQ(monster->GetImmunes(), std::vector{Burn});
}

TEST_F(MonsterTest, HitsShowABarAndTwoNumbersThatOutliveTheMonster) {
    StartBattle();
    // Damage numbers depend on this switch, so it is turned on before the first hit.
    GameManager::_dmgFont = true;
    Monster* monster = Summon({0, 0}, UnitType::Mon_Slime, 100);
    const Node* bar = monster->node()->Find("oImage");
    EXPECT_FALSE(bar->IsActive());
    // Five hits take 50 of the 100 hit points but leave two numbers on screen, so the numbers
    // shown at once are capped.
    for (int i = 0; i < 5; ++i) {
        monster->GetDamage({nullptr, 10});
    }
    EXPECT_TRUE(bar->IsActive());
    EXPECT_EQ(Shown<Ef_Damaged>().size(), 2u);

    // The death check belongs to the first hit's flash.
    Wait(0.15f);
    // Only 50 hit points are left, so this hit is fatal, yet the monster stays active until the
    // pending check runs within the next 0.1 seconds.
    monster->GetDamage({nullptr, 100});
    EXPECT_TRUE(monster->IsActive());
    Wait(0.1f);
    EXPECT_FALSE(monster->IsActive());
    // The numbers must not go with the monster: they are still there once it is inactive, and fade
    // on their own later.
    EXPECT_EQ(Shown<Ef_Damaged>().size(), 2u);
    Wait(1.6f);
    EXPECT_TRUE(Shown<Ef_Damaged>().empty());
}

TEST_F(MonsterTest, ItTurnsOnAHeroNearbyAndWalksOnWhenThatLeaves) {
    SetCell(Chart::Chart_Mon, UnitType::Mon_Slime, "Aspd", "1");
    StartBattle();
    BattleUnit* victim = Dummy("Hero", {0.6f, 3});
    Monster* monster = Summon({0, 5}, UnitType::Mon_Slime, 1000, 1, 10);
    // Waiting for the first hit fixes the start of the count. With one attack per second, the next
    // 2.5 seconds bring two more, and 3 * 10 = 30.
    WaitUntil([&] { return Lost(victim) > 0; });
    const Vec2 stand = monster->GetPos();
    Wait(2.5f);
    EXPECT_EQ(Lost(victim), 30);
    // An exact comparison is right here, because a monster that is attacking must not move at all.
    EXPECT_EQ(monster->GetPos(), stand);
    EXPECT_TRUE(monster->IsEf(Ef_Type::Ef_Aggro));

    // Out of reach, the victim must be dropped as a target: the monster loses its aggro mark and
    // walks more than one unit down within a second.
    victim->SetPos({6, 6});
    Wait(1);
    EXPECT_LT(monster->GetPos().y, stand.y - 1);
    EXPECT_FALSE(monster->IsEf(Ef_Type::Ef_Aggro));
}

TEST_F(MonsterTest, FlyersCrossTheWallThatWalkersGoRound) {
    StartBattle();
    // The towers are two cells wide, so three of them close x = -3 to 3. A walker below y = 2 must
    // therefore be beyond 3 on either side, while the flyer keeps to x = 0.
    for (const float x : {-2.0f, 0.0f, 2.0f}) {
        Build(UnitType::Tower_Obstruction, {x, 2});
    }
    Monster* walker = Summon({0, 5}, UnitType::Mon_Slime, 1000, 1);
    Monster* flyer = Summon({0, 5}, UnitType::Mon_Bat, 1000, 1);
    WaitUntil([&] { return walker->GetPos().y < 2; });
    EXPECT_GT(std::abs(walker->GetPos().x), 3);
    WaitUntil([&] { return flyer->GetPos().y < 0; });
    EXPECT_LT(std::abs(flyer->GetPos().x), 0.1f);
}

TEST_F(MonsterTest, ACrowdAndItsBossSqueezeThroughAGapOfOneCell) {
    StartBattle();
    // The field is seven cells wide on either side, so only the column next to its right edge stays open.
    for (const float x : {-6.0f, -4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
        Build(UnitType::Tower_Obstruction, {x, 4});
    }
    // The row above covers x = -7 to 5 and leaves two cells open. This tower covers 4 to 6 just
    // below it, so that one cell, from 6 to 7, remains.
    Build(UnitType::Tower_Obstruction, {5, 2});
    std::vector<Monster*> crowd{Summon({0, 8}, UnitType::Boss_SlimeKing, 1000, 1)};
    for (int i = 0; i < 40; ++i) {
        const int row = i / 10;
        // The crowd starts in four rows of ten, x from -5 to 4 and y from 7 to 8.5, closely packed
        // around the boss.
        crowd.push_back(Summon({static_cast<float>(i % 10 - 5), 7 + static_cast<float>(row) / 2},
                               UnitType::Mon_Slime, 1000, 1));
    }
    const auto allThrough = [&] {
        std::erase_if(crowd, [](Monster* monster) {
            // The predicate also acts: a monster that has passed y = -1 is switched off before it
            // is erased, so those already through cannot block the rest.
            monster->SetActivate(monster->GetPos().y > -1);
            return !monster->IsActive();
        });
        return crowd.empty();
    };
    WaitUntil(allThrough, 45);
}

TEST_F(MonsterTest, GoBackSendsAMonsterButNoBossToTheStart) {
    StartBattle();
    SetDamageInfo hit(nullptr, 1);
    hit.l_cc.push_back({.t = GoBack});
    for (const UnitType type : {UnitType::Mon_Slime, UnitType::Boss_SlimeKing}) {
        Monster* monster = Summon({0, -4}, type);
        // Being sent back must also break any aim at the monster. The reference turns empty for
        // the slime although it is still alive, and holds for the boss, which stays where it was.
        const UnitRef<Monster> aimedAt(monster);
        monster->GetDamage(hit);
        EXPECT_EQ(monster->GetPos().y < 0, monster->data().IsBoss);
        EXPECT_EQ(static_cast<bool>(aimedAt), monster->data().IsBoss);
    }
}

TEST_F(MonsterTest, ADeathPassesOnItsBurnAndItsMark) {
    StartBattle();
    Grant(BuffType::Tower_6_BurnContagion);
    AddStat(StatType::Hero110_1, {100});
    AddStat(StatType::Hero110_2, {1});
    Monster* dying = Summon({0, 0});
    Monster* near = Summon({1, 0});
    Monster* far = Summon({-2.1f, 0});
    // The burn's value is 7 and the mark's 25, and the neighbour must receive both unchanged. It
    // stands 1 unit away; the other stands 2.1 away and must get nothing.
    dying->AddCC(CC_Burn(9, 7, false, nullptr));
    dying->AddCC(CC(Ef_Hero10_Debuff, 0, 25));
    Kill(dying);

    EXPECT_EQ(near->SumCC(Burn), 7);
    EXPECT_EQ(near->SumCC(Ef_Hero10_Debuff), 25);
    EXPECT_EQ(far->GetCCCnt(), 0);
    Wait(0.6f);
    EXPECT_GT(Lost(near), 0) << "the poison bomb went off before the first burn";
}

TEST_F(MonsterTest, QueriesFindTheLivingNearestFirst) {
    StartBattle();
    Monster* left = Summon({-2, 0});
    Monster* right = Summon({2, 0});
    Monster* middle = Summon({0, 1});
    Monster* dead = Summon({0, -1});
    Kill(dead);

    const MonsterManager::Monsters all = MonsterManager::GetRangeMonster({0, 0}, 3);
    // Left and right are equally far away, and the one summoned first comes first. The same order
    // decides the lowest monster, as both stand at y = 0.
    EXPECT_EQ(MonsterManager::GetNearestMonster(all, {0, 0}, 9), (std::vector{middle, left, right}));
    // Middle is passed as the monster to leave out, so the single place goes to the next nearest.
    EXPECT_EQ(MonsterManager::GetNearestMonster(all, {0, 0}, 1, middle), std::vector{left});
    // The range includes its edge: middle is exactly 1 away. The dead monster is just as close and
    // must be missing.
    EXPECT_EQ(MonsterManager::GetRangeMonster({0, 0}, 1), std::vector{middle});
    EXPECT_EQ(MonsterManager::GetTheMostBottomMonster(), left);

    const Handle<Monster> pooled = dead;
    MonsterManager::instance()->RemoveInActive();
    // The handle is checked after a step, once the removal has taken effect. From then on the raw
    // pointer dead must not be used.
    Step();
    EXPECT_FALSE(pooled);
    EXPECT_EQ(MonsterManager::GetMonsters().size(), 3u);
}

TEST_F(MonsterTest, ADeathGivesExperienceAndSpreadsItsDrops) {
    StartBattle();
    for (const StatType chance : {StatType::ExpDropUp, StatType::DropPortion, StatType::ItemDropUp}) {
        AddStat(chance, {100});
    }
    const Tracked listener;
    float experience = 0;
    std::vector<MapObjType> drops;
    std::set<std::pair<float, float>> places;
    EventManager::Add_Event<UEventType::AddExp>(&listener, [&](float amount) { experience += amount; });
    EventManager::Add_Event<UEventType::SummonMapObj>(&listener, [&](MapObjType type, Vec2 place) {
        drops.push_back(type);
        // A set holds equal places once, so three entries prove that the three drops did not land
        // on the same spot.
        places.emplace(place.x, place.y);
    });
    Kill(Summon({0, 0}));

    EXPECT_EQ(experience, MonsterManager::GetData(UnitType::Mon_Slime).Exp);
    EXPECT_EQ(drops, (std::vector{MapObjType::Exp, MapObjType::HpPortion, MapObjType::DropItem}));
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(MonsterManager::instance()->monKillCnt, 1);
}

// The switch in the pause menu hides the bars of the monsters on the field and of those that come after.
TEST_F(MonsterTest, ThePauseMenuHidesEveryHpBar) {
    StartBattle();
    const auto barShown = [](const Monster* monster) { return monster->node()->Find("hpBar")->IsActive(); };
    const Monster* before = Summon({0, 5});
    Play("popup Popup_InGameOption; tap MonHp");
    const Monster* after = Summon({2, 5});
    EXPECT_FALSE(barShown(before));
    EXPECT_FALSE(barShown(after));
    // The second tap turns the bars on again, for the monster that was there before and for one
    // summoned later.
    Play("tap MonHp; tap close");
    EXPECT_TRUE(barShown(before));
    EXPECT_TRUE(barShown(Summon({4, 5})));
}

// In an event battle a boss may leave a token, which counts for the result as soon as it appears. A relic
// that a monster drops is the one it rolled.
TEST_F(MonsterTest, BossesOfAnEventLeaveTokensAndRelicsShowWhatWasRolled) {
    for (const UnitType type : {UnitType::Mon_Slime, UnitType::Boss_SlimeKing}) {
        for (const std::string_view drop : {"ExpDrop", "ItemDrop", "PetDrop"}) {
            // With the other drops at zero, tokens and relics are what remains to be counted.
            SetCell(Chart::Chart_Mon, type, drop, "0");
        }
        SetCell(Chart::Chart_Mon, type, "RelicsDrop", type == UnitType::Mon_Slime ? "100" : "0");
    }
    loadout._ev200 = true;
    StartBattle();
    AddStat(StatType::SkipBuff, {1});
    const Tracked listener;
    std::map<MapObjType, int> drops;
    std::vector<RelicsData::Relics> relics;
    EventManager::Add_Event<UEventType::SummonMapObj>(&listener,
                                                      [&](MapObjType type, Vec2, const MapObjParams* params) {
                                                          ++drops[type];
                                                          if (type == MapObjType::DropRelics) {
                                                              // The relic is copied out during the event, since
                                                              // the parameters come as a pointer. A relic drop
                                                              // without one would throw here.
                                                              relics.push_back(params->relics.value());
                                                          }
                                                      });
    for (int i = 0; i < 40; ++i) {
        Kill(Summon({0, 5}, UnitType::Boss_SlimeKing));
    }
    // Kept aside because drops is cleared before the slimes' turn, while the result at the end
    // still has to include these tokens.
    const int tokens = drops[MapObjType::Event200];
    // Tokens are left by chance, so 40 bosses are checked against a range, 6 to 24, rather than a
    // number.
    EXPECT_THAT(tokens, testing::AllOf(testing::Gt(5), testing::Lt(25)));
    EXPECT_EQ(drops[MapObjType::DropRelics], 0);

    drops.clear();
    for (int i = 0; i < 20; ++i) {
        Kill(Summon({0, 5}));
    }
    EXPECT_EQ(drops[MapObjType::DropRelics], 20);
    EXPECT_EQ(drops[MapObjType::Event200], 0) << "only bosses leave tokens";
    ASSERT_EQ(relics.size(), 20u);

    // Nothing was picked up.
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Defeat);
    ASSERT_NE(result(), nullptr);
    std::map<RewardType, int64_t> counted;
    std::vector<RelicsType> credited;
    for (const Reward& reward : result()->listRewards) {
        counted[reward.rewardType] += reward.count;
        if (reward.rewardType == RewardType::Relics) {
            credited.push_back(reward.relics().t);
        }
    }
    EXPECT_EQ(counted[RewardType::Event200], tokens);
    std::vector<RelicsType> rolled;
    rolled.reserve(relics.size());
    for (const RelicsData::Relics& relic : relics) {
        rolled.push_back(relic.t);
    }
    // The result must list the relics in the order they dropped and with the types announced then,
    // not rolled anew.
    EXPECT_EQ(credited, rolled);
}

// A map with a cap loses when a monster fills it; the stages have none.
TEST_F(MonsterTest, TheMonsterThatFillsTheMapsCapLosesTheBattle) {
    StartBattle();
    for (int i = 0; i < 40; ++i) {
        Summon({0, 5});
    }
    EXPECT_EQ(result(), nullptr);

    SetCell(Chart::Chart_MapManager, 1001, "MonCount", "5");
    // The battle is started again so that the new cap applies and the 40 monsters of the first one
    // do not count towards it. Four are allowed; the fifth loses the battle at once.
    StartBattle();
    for (int i = 0; i < 4; ++i) {
        Summon({0, 5});
    }
    EXPECT_EQ(result(), nullptr);
    Summon({0, 5});
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->clear);
    EXPECT_EQ(TextOf("tDefeatReason"), Lan::Get("Str_MonNumExceed"));
}

// A fallen boss offers a bonus card, except in the modes that have none, to a player who skips choices, or in
// a battle that plays itself.
TEST_F(MonsterTest, AFallenBossOffersABonusWhereTheBattleAllowsIt) {
    struct Case {
        MapType type;
        UnitType fallen;
        bool skipsChoices;
        bool autoPlay;
        bool offered;
    };
    for (const Case& each : {Case{MapType::Stage_1, UnitType::Boss_SlimeKing, false, false, true},
                             Case{MapType::Medusa, UnitType::Boss_Medusa, false, false, true},
                             Case{MapType::Stage_1, UnitType::Mon_Slime, false, false, false},
                             Case{MapType::Stage_1, UnitType::Boss_SlimeKing, true, false, false},
                             Case{MapType::Heretic_1, UnitType::Boss_SlimeKing, false, true, false},
                             Case{MapType::Tuto, UnitType::Boss_SlimeKing, false, false, false},
                             Case{MapType::AutoChess, UnitType::Boss_SlimeKing, false, false, false},
                             Case{MapType::TopToBottom, UnitType::Boss_SlimeKing, false, false, false},
                             Case{MapType::Multi_1, UnitType::Boss_SlimeKing, false, false, false}}) {
        SCOPED_TRACE(fmt::format("{} {}", EnumName(each.type), EnumName(each.fallen)));
        // The option is stored per map type and outlives the battle, so it is set before the start
        // and put back to false at the end of the case.
        LocalSaving::GetOption().SetAuto(each.type, each.autoPlay);
        StartBattle(each.type);
        if (each.skipsChoices) {
            AddStat(StatType::SkipBuff, {1});
        }
        // Popups opened by the start of the battle are closed first, so that what is showing after
        // the kill was caused by the kill.
        PopUpManager::HideAll();
        Kill(Summon({0, 5}, each.fallen));
        EXPECT_EQ(PopUpManager::IsPopupShowing(PopUpState::Popup_BonusSelect), each.offered);
        PopUpManager::HideAll();
        LocalSaving::GetOption().SetAuto(each.type, false);
    }
}

}  // namespace
}  // namespace game
