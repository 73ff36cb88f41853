/*
 * Puts every tower type to work in a battle and checks that it does the jobs listed for it and
 * leaves no effects behind once removed. JobsOf holds that list: SeeItWork waits for the jobs in
 * it, and TowerBalance uses it to choose the towers it compares. BuildUseAndRemove runs twice on
 * the same dummies and neighbour, before and after the tower's buffs are granted. The other tests
 * cover texts and pictures, leaving a battle with towers at work, and the rows of the buff cards.
 */
#include "driver/common_wave.h"
#include "engine/render/sprite.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/stats/buff_display.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/tower_display.h"
#include "game/foundation/lan.h"
#include "game/heroes/hero.h"
#include "game/towers/tower_units.h"
#include "game/towers/types/tower_hero_19.h"
#include "game/towers/types/utility_towers.h"
#include "tower_test.h"

namespace game {
namespace {

using enum UnitType;

// Bit flags, so one tower can have several jobs: Damage | Slows is 1 + 32 = 33. A new job needs a
// power of two of its own, since SeeItWork tests the bits one by one. Stands has no bit, so
// nothing is waited for.
enum Job {
    Stands = 0,
    Damage = 1,
    Aura = 2,
    Cards = 4,
    Summons = 8,
    Stats = 16,
    Slows = 32,
    Orbs = 64,
    Switch = 128
};

// Whatever is not listed deals damage.
int JobsOf(UnitType type) {
    // A new tower that deals no damage needs an entry here, or SeeItWork will wait for damage that
    // does not come.
    static const std::map<UnitType, int> jobs{{Tower_12, Damage | Slows},
                                              {Tower_17, Stands},
                                              {Tower_19, Damage | Aura},
                                              {Tower_22, Damage | Aura},
                                              {Tower_29, Cards},
                                              {Tower_30, Aura},
                                              {Tower_32, Damage | Aura},
                                              {Tower_33, Cards},
                                              {Tower_35, Stats},
                                              {Tower_701, Orbs},
                                              {Ob_Gravestone_1, Summons},
                                              {Ob_Gravestone_2, Summons},
                                              {Ob_Gravestone_3, Summons},
                                              {Ob_Gravestone_4, Summons},
                                              {Ob_CrazyStone, Aura},
                                              {Ob_ExpMonStone, Summons},
                                              {Tower_Hero_11, Damage | Stats},
                                              {Tower_Obstruction, Aura},
                                              {Tower_Obstruction_Ice, Aura | Slows},
                                              {Ob_G1, Switch}};
    return jobs.contains(type) ? jobs.at(type) : Damage;
}

std::vector<UnitType> AllTowerTypes() {
    std::vector<UnitType> types = EnumValues<UnitType>();
    // Relies on the numeric order of the enum: the range runs from Tower_1 to Ob_G1, both
    // included, less the marker Tower_Max. A type numbered beyond Ob_G1 would go untested.
    std::erase_if(types, [](UnitType type) { return type < Tower_1 || type > Ob_G1 || type == Tower_Max; });
    return types;
}

class EveryTower : public TowerTest, public testing::WithParamInterface<UnitType> {
protected:
    // The sum of three attack bonuses that hold for the whole battle. A tower with the Stats job
    // must lift it above zero, and its removal must bring it back to zero.
    static float SharedBonus() {
        return StatManager::GetStat(StatType::All_AttPerUp_InGame) +
               StatManager::GetStat(StatType::Tower_AttPerUp_Ingame) +
               StatManager::GetStat(StatType::Hero_AttPerUp_InGame);
    }

    // A running total over all dummies. They stay for the second run already hurt, so SeeItWork
    // compares with an earlier reading and not with zero.
    float DamageDone() const {
        float damage = 0;
        for (const Monster* monster : dummies_) {
            damage += Lost(monster);
        }
        return damage;
    }

    // What some towers wait for.
    void Prompt(Tower* tower) {
        if (auto* smokeDouble = dynamic_cast<game::Tower_Hero_19*>(tower)) {
            smokeDouble->CollideWithHero(true);
        } else if (auto* ward = dynamic_cast<game::Ob_G1*>(tower)) {
            // Through using enum, Ob_G1 is an enumerator here as well as a class, so the class is
            // written game::Ob_G1 where it stands alone. Before :: the lookup ignores enumerators,
            // so Ob_G1::State needs no prefix.
            ward->SetObState(Ob_G1::State::Activated);
            PlaceHero({0, 0});
        } else if (tower->unitType == Tower_701) {
            PlaceHero({-1.5f, -1});
        }
    }

    // Takes its readings before Prompt sets the tower going, then waits for each job in turn.
    // Damage, cards and summons must rise above their reading. Auras, bonuses and slows are
    // compared with zero, which works in the second run because BuildUseAndRemove checks that the
    // first left none.
    void SeeItWork(Tower* tower) {
        const int jobs = JobsOf(tower->unitType);
        const float damage = DamageDone();
        const int cards = CardsInHand();
        const size_t monsters = MonsterManager::GetMonsters().size();
        int orbs = 0;
        Tracked listener;
        EventManager::Add_Event<UEventType::InstantiateMapObj>(&listener, [&orbs] { ++orbs; });
        const auto see = [&](Job job, const std::function<bool()>& done) {
            // Jobs not listed are skipped, not checked for absence.
            if (jobs & job) {
                driver().WaitUntil(done, 120, fmt::format("job {}", static_cast<int>(job)));
            }
        };
        Prompt(tower);
        see(Damage, [&] { return DamageDone() > damage; });
        see(Aura, [&] { return neighbour_->GetCCCnt() > 0; });
        see(Cards, [&] { return CardsInHand() > cards; });
        see(Summons, [&] { return MonsterManager::GetMonsters().size() > monsters; });
        see(Stats, [&] { return SharedBonus() > 0; });
        see(Slows, [&] { return dummies_.front()->IsCC(CC::GetSlow()); });
        see(Orbs, [&] { return orbs > 0; });
        see(Switch,
            [&] { return tower->node()->Get<game::Ob_G1>()->GetObState() == Ob_G1::State::Disabled; });
    }

    // Takes one tower through its whole life: built, at work, near the hero, raised a level and
    // removed. The dummies and the neighbour stay, so that it can be called again.
    void BuildUseAndRemove() {
        Tower* tower = Build(GetParam(), {0, 0});
        EXPECT_EQ(TileManager::RayCastTower({0.5f, 0.5f}), tower);
        SeeItWork(tower);
        // The hero comes into its auras, and its bonuses change while they are lent.
        PlaceHero({-1.6f, -1.6f});
        Wait(1);
        tower->LvUp(1);
        Wait(1);

        TowerManager::RemoveTower(tower);
        EXPECT_EQ(TileManager::RayCastTower({0.5f, 0.5f}), nullptr);
        // The one left is neighbour_.
        EXPECT_EQ(TowerManager::GetTowerCnt(), 1);
        // Checked with no step after the removal, so what the tower lent to the hero must end in
        // RemoveTower itself and not at a later update.
        EXPECT_EQ(hero()->GetCCCnt(), 0);
        EXPECT_EQ(SharedBonus(), 0);
        // The hero has an aura of its own.
        PlaceHero({-100, 0});
        Settle();
        EXPECT_EQ(neighbour_->GetCCCnt(), 0);
        EXPECT_FALSE(neighbour_->IsEf(Ef_Type::Ef_TowerPowerUp));

        // Loops over a copy, so that switching a monster off cannot disturb the list being walked.
        for (Monster* monster : Tower::Monsters(MonsterManager::GetMonsters())) {
            // Monsters that are not dummies came during the run and are put away; the dummies are
            // needed again.
            if (std::ranges::count(dummies_, monster) == 0) {
                monster->SetActivate(false);
            }
        }
        // Its last shots, and what they brought, run out.
        Wait(25);
        for (const Monster* monster : dummies_) {
            EXPECT_EQ(monster->GetCCCnt(), 0);
        }
    }

    Tower* neighbour_ = nullptr;
    Tower::Monsters dummies_;
};

TEST_P(EveryTower, DoesItsJobWithAndWithoutItsBuffsAndLeavesNothingBehind) {
    StartBattle();
    AddStat(StatType::ObstructionTowerAtt, {10});
    AddStat(StatType::AddIceObstructionWaveChanged, {99, 30});
    // Tower_17 is listed as Stands, so it has no aura to confuse the result, and it serves as the
    // tower that receives the auras of others.
    neighbour_ = Build(Tower_17, {0, -2});
    // Five dummies on a half circle, each 2.1 from the tower at {0, 0}.
    for (const float degrees : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f}) {
        dummies_.push_back(Summon(Vec2::FromAngle(degrees) * 2.1f, Mon_Slime, kHp, 0, 0));
    }
    BuildUseAndRemove();

    for (const BuffType buff : TowerHelper::GetTowerBuffs(GetParam())) {
        // One that slays outright would leave no monster to look at.
        const BuffManager::Data& card = BuffManager::GetData(buff);
        Grant(buff, card.statType == StatType::Execution_Per ? 0 : card.max);
    }
    // The same checks again with the buffs granted. They start from a clean count only because the
    // first run ended with everything taken back.
    BuildUseAndRemove();
}

// The enum name becomes part of the test's name, so it must be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Types, EveryTower, testing::ValuesIn(AllTowerTypes()),
                         [](const auto& entry) { return EnumName(entry.param); });

TEST_F(TowerTest, EveryTowerHasItsTextsAndPicturesAndCanBeShownInAMenu) {
    Node* stage = Node::Create("stage");
    for (const UnitType type : AllTowerTypes()) {
        SCOPED_TRACE(EnumName(type));
        EXPECT_FALSE(TowerDisplay::GetTowerName(type).empty());
        EXPECT_FALSE(TowerDisplay::GetTowerExplain(type).empty());
        EXPECT_TRUE(Sprite::Exists(TowerDisplay::GetTowerIcon(type)));
        EXPECT_TRUE(Sprite::Exists(TowerDisplay::GetTowerRewardIcon(type)));
        for (const BuffType buff : TowerHelper::GetTowerBuffs(type)) {
            EXPECT_FALSE(BuffDisplay::GetExplain({buff}).empty());
        }
        EXPECT_TRUE(TowerUnits::InstantiateTower(type, stage)->SetLobby()->IsActive());
    }
    Wait(1);
    // Every type still has its node after the wait, yet none holds a Tower component: what a menu
    // shows must not act as a tower in battle.
    EXPECT_EQ(stage->children().size(), AllTowerTypes().size());
    EXPECT_EQ(stage->FindInChildren<Tower>(), nullptr);
}

// Contacts end as the scene is taken down, when the managers may be gone already.
TEST_F(TowerTest, ABattleCanBeLeftWithEveryTowerAtWork) {
    StartBattle();
    int slot = 0;
    for (const UnitType type : AllTowerTypes()) {
        const int row = slot / 7;
        // Seven to a row, two units apart: slot 0 stands at {-6, -8}, slot 6 at {6, -8} and slot 8
        // at {-4, -6}.
        Build(type, {static_cast<float>(slot % 7 * 2 - 6), static_cast<float>(row * 2 - 8)});
        ++slot;
        for (const BuffType buff : TowerHelper::GetTowerBuffs(type)) {
            Grant(buff);
        }
    }
    Summon({0, 7}, Boss_SlimeKing, 1e9f, 0, 0);
    Wait(3);
    // Starting anew takes down the first battle while its towers and the boss are still in play.
    // The new one must begin with no towers and no bonus carried over.
    StartBattle();
    EXPECT_EQ(TowerManager::GetTowerCnt(), 0);
    EXPECT_EQ(StatManager::GetStat(StatType::Tower_AttPerUp_Ingame), 0);
}

TEST_F(TowerTest, EveryCardThatTheCodeReadsHasARowOfItsTower) {
    for (const BuffType buff : EnumValues<BuffType>()) {
        // The integer division drops the last two digits of the card's number, so 2105 would give
        // 21. Cards whose result lies outside Tower_1 up to, but not including, Tower_Max are
        // skipped.
        if (const auto tower = static_cast<UnitType>(ToInt(buff) / 100);
            tower >= Tower_1 && tower < Tower_Max) {
            EXPECT_THAT(TowerHelper::GetTowerBuffs(tower), testing::Contains(buff)) << EnumName(buff);
        }
    }
}

// Each damage tower of a grade alone against the common wave of the grade's stages, as the balance tool
// weighs them.
class TowerBalance : public TowerTest, public testing::WithParamInterface<TowerGrade> {};

TEST_P(TowerBalance, TheBestOfAGradeDealsAtMostThreeTimesTheWorst) {
    // Keyed by damage, so the map sorts itself: begin() is the worst tower and rbegin() the best.
    // Two towers with equal damage share one entry, which changes neither end.
    std::map<double, std::string> results;
    for (const UnitType type : TowerHelper::GetGradeTowers(GetParam())) {
        // A tower that is not meant to deal damage would drag the worst result down and spoil the
        // comparison.
        if (JobsOf(type) & Damage) {
            results.emplace(driver::DamageOnACommonWave(driver(), type), EnumName(type));
        }
    }
    RecordProperty("damage", testing::PrintToString(results));
    EXPECT_GT(results.begin()->first, 0) << testing::PrintToString(results);
    // With a worst of 40, the best may reach 120.
    EXPECT_LE(results.rbegin()->first, 3 * results.begin()->first) << testing::PrintToString(results);
}

INSTANTIATE_TEST_SUITE_P(Grades, TowerBalance,
                         testing::Values(TowerGrade::Normal, TowerGrade::Rare, TowerGrade::Legend));

}  // namespace
}  // namespace game
