/*
 * Runs one shared test for each pet number from 1 to 26: equip the pet, let the hero die and
 * revive, then look for the effect that belongs to that number. CheckEffect picks the check, built
 * from small helpers that tell how the pet moves and how hard it hits. Expected values are read
 * back through Power instead of being written down, so they follow the chart. A separate test puts
 * three pets side by side.
 */
#include "game/heroes/pets/pet.h"
#include "game/catalogue/pet_helper.h"

#include "game/battle/objects/map_obj_manager.h"
#include "hero_test.h"

namespace game {
namespace {

using enum CrowdControl;

class EveryPet : public HeroTest, public testing::WithParamInterface<int> {
protected:
    // Pet types are numbered in a row, so parameter 6 gives Pet_1 + 5.
    const UnitType type{ToInt(UnitType::Pet_1) + GetParam() - 1};

    static Pet& pet() { return *hero()->pets().at(0); }
    // Without a stat it reads the one that carries the pet's own number. The lookup is tied to
    // this pet's id in both cases, and idx counts from zero.
    float Power(int idx, StatType stat = StatType::None) const {
        return StatManager::GetStatWithID(stat == StatType::None ? StatType{ToInt(type)} : stat, ToInt(type),
                                          idx);
    }

    void Settles() {
        WaitUntil([] { return pet().unitState == UnitState::Idle; });
        const Vec2 home = pet().GetPos();
        // The tower goes up on the other side of the field's middle, and the pet must not leave
        // its place because of it.
        Build(UnitType::Tower_701, {0, home.y > 0 ? -8.0f : 8.0f});
        Wait(1.5f);
        EXPECT_EQ(pet().GetPos(), home);
    }

    void Wanders() {
        // Long enough to show that the pet does not come to rest after a while: it still has to
        // move within the next tenth of a second.
        Wait(20);
        const Vec2 before = pet().GetPos();
        Wait(0.1f);
        EXPECT_NE(pet().GetPos(), before);
    }

    void Follows() {
        // This really moves the hero, so whatever a caller does afterwards happens around (0, -6).
        PlaceHero({0, -6});
        Wait(1);
        EXPECT_LT(Distance(pet().GetPos(), hero()->GetPos()), 2);
    }

    // Takes percent, unlike a plain factor: 150 means one and a half times the hero's attack.
    void Hurts(const Monster* monster, float percent) {
        EXPECT_NEAR(NextHit(monster), hero()->GetAtt() * percent / 100, 0.05f);
    }

    void CheckEffect() {
        switch (GetParam()) {
        case 6: {
            Settles();
            const Monster* monster = Dummy(pet().GetPos());
            Wait(2.5f);
            // Three hits fit into the 2.5 seconds, and their sum is compared.
            EXPECT_NEAR(Lost(monster), 3 * hero()->GetAtt() * Power(1) / 100, 0.05f);
            break;
        }
        case 7:
            Settles();
            PlaceHero(pet().GetPos());
            Settle();
            EXPECT_FLOAT_EQ(hero()->SumCC(AttUp_By_Pet), Power(1));
            break;
        case 8: {
            Settles();
            const Monster* monster = Dummy(pet().GetPos());
            Settle();
            EXPECT_FLOAT_EQ(monster->SumCC(BleedByCollider), Power(1));
            break;
        }
        case 11: {
            const Tower* tower = Build(UnitType::Tower_2, {0, 2});
            Wait(1);
            EXPECT_FLOAT_EQ(tower->SumCC(Tower_ApsdUp_By_Pet), Power(1));
            // Following the hero takes the pet away from the tower, which has to lose the bonus
            // again.
            Follows();
            EXPECT_FALSE(tower->IsCC(Tower_ApsdUp_By_Pet));
            break;
        }
        case 14:
            Wanders();
            Hurts(Dummy(pet().GetPos()), Power(0));
            break;
        case 15:
            Wanders();
            // The second value raises the first by a percentage: 50 and 20, say, would give 60
            // percent of the hero's attack.
            Hurts(Dummy(pet().GetPos()), Power(0) * (1 + Power(1) / 100));
            break;
        case 9:
        case 12:
        case 13:
        case 17:
            Hurts(Dummy({0, 3}), Power(1, StatType::Pet_Attack));
            break;
        case 18:
        case 19:
            // The nearer monster is only in the way; the hit is measured on the one 1.2 units
            // behind it.
            Dummy({0, 3});
            Hurts(Dummy({0, 4.2f}), Power(1, StatType::Pet_Attack));
            break;
        case 23: {
            Follows();
            const Monster* monster = Dummy(pet().GetPos() + Vec2{0, 3});
            WaitUntil([monster] { return monster->IsCC(Bleed); });
            // Checked in the frame where the bleeding shows up, so the attack that causes it must
            // do no damage of its own.
            EXPECT_EQ(Lost(monster), 0);
            break;
        }
        case 24: {
            bool collected = false;
            EventManager::Add_Event<UEventType::EatMapObj>(&owner, [&collected] { collected = true; });
            MapObjManager::CreateMapObj(MapObjType::Exp, {5, 8});
            WaitUntil([&] { return collected && pet().unitState == UnitState::Idle; });
            // The handler refers to a local variable, so it has to be gone before this block ends.
            EventManager::Remove_Event<UEventType::EatMapObj>(&owner);
            break;
        }
        case 26: {
            // Keeps the pet's first value and sets the second to 100. The slime then has to die
            // despite its large health, while the boss loses a single point.
            StatManager::SetStat(StatType{ToInt(type)}, {ToInt(type), {Power(0), 100}});
            const Monster* ahead = Dummy({3, 0});
            const Monster* boss = Dummy({3, -1}, UnitType::Boss_SlimeKing);
            WaitUntil([ahead] { return ahead->IsDead(); });
            Wait(0.5f);
            EXPECT_FLOAT_EQ(Lost(boss), 1);
            break;
        }
        default:
            Follows();
            // Pets without a case of their own only have to follow, and to have the first value of
            // each extra stat registered under their id.
            for (const auto& [stat, values] : PetHelper::GetExtraStats(type)) {
                EXPECT_FLOAT_EQ(Power(0, stat), values.at(0));
            }
        }
    }
};

TEST_P(EveryPet, ShowsItsEffectAfterTheHeroHasDiedAndRevived) {
    loadout.l_pets.emplace_back().Init(type, PetGrade::Normal, StatType::Hero_HpPerUp).a.clear();
    StartBattle();
    // Levels gained along the way then open no buff choice that would get in the way of the waits.
    AddStat(StatType::SkipBuff, {1});
    DieAndRevive();
    Disarm();
    CheckEffect();
}

// The end of the range is left out, so the last pet is 26, and the number alone becomes the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(Pets, EveryPet, testing::Range(1, 27), testing::PrintToStringParamName());

TEST_F(HeroTest, APetsChancesAreItsOwnAndPetsKeepApart) {
    // Only the middle pet gets this power. Its stun must show up in its own attack and not in that
    // of the pet before it.
    SetCell(Chart::Chart_Pet, UnitType::Pet_13, "ExtraStat_2", "121|100/2");
    for (const UnitType type : {UnitType::Pet_9, UnitType::Pet_13, UnitType::Pet_1}) {
        loadout.l_pets.emplace_back().Init(type, PetGrade::Normal);
    }
    StartBattle();
    Wait(1.5f);
    const auto& pets = hero()->pets();
    ASSERT_EQ(pets.size(), 3);
    EXPECT_TRUE(pets[0]->GetAttInfo().l_cc.empty());
    EXPECT_EQ(pets[1]->GetAttInfo().l_cc.at(0).t, Stun);
    // Pets come in the order of the loadout, so these are the first and the last one equipped.
    EXPECT_GT(Distance(pets[0]->GetPos(), pets[2]->GetPos()), 1);
}

}  // namespace
}  // namespace game
