/*
 * Drives one hero through scripted input, injected events and timed waits, then compares its
 * position, health, attack and level with numbers worked out by hand. Where a test starts a
 * battle, chart cells and the loadout are changed before StartBattle, while stats are added and
 * events sent after it. Waits within a test add up, so changing one shifts the checks behind it.
 * The last two tests start no battle and inspect menu figures and texts instead.
 */
#include "engine/animation/animator.h"
#include "engine/scene/templates.h"
#include "game/battle/objects/map_obj.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/objects/nexus.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/display/hero_display.h"
#include "game/foundation/trigger_2d.h"
#include "game/heroes/hero_units.h"
#include "game/heroes/pets/pet.h"
#include "game/heroes/pets/pet_units.h"
#include "game/heroes/weapons/hero_weapon.h"
#include "hero_test.h"

namespace game {
namespace {

TEST_F(HeroTest, KeysAndJoystickSteerAtOnceAndStopAtOnce) {
    StartBattle();
    Play("key D 0.05");
    EXPECT_GT(hero()->GetPos().x, 0.1f);
    Step(2);
    const Vec2 stopped = hero()->GetPos();
    Wait(0.3f);
    EXPECT_EQ(hero()->GetPos(), stopped);

    // The script has no release, so the stick stays pushed to the left through every check below.
    Play("press 270,600; move 200,600 0.05");
    const float start = hero()->GetPos().x;
    Wait(0.5f);
    EXPECT_NEAR(start - hero()->GetPos().x, hero()->GetMoveSpeed() / 2, 0.15f);
    EXPECT_EQ(hero()->GetDir(), Dir::Left);

    // The finger is still down here, so only the stun can hold the hero in place.
    hero()->AddCC(CC_Stun(1));
    const Vec2 stunnedAt = hero()->GetPos();
    Wait(0.5f);
    EXPECT_NEAR(Distance(hero()->GetPos(), stunnedAt), 0, 0.001f);
}

TEST_F(HeroTest, TheFenceHoldsEvenAHeroWhoWalksOverTowers) {
    Use(UnitType::Hero_21);
    StartBattle();
    // The tower stands right in the path. Getting past x = 5 proves that the hero crossed it, and
    // staying below 9 that the fence still stopped it.
    Build(UnitType::Tower_2, {3, 0});
    Play("key D 4");
    EXPECT_GT(hero()->GetPos().x, 5);
    EXPECT_LT(hero()->GetPos().x, 9);
}

TEST_F(HeroTest, ItsNumbersComeFromTheWeaponAndTheStats) {
    SetCell(Chart::Chart_Hero, UnitType::Hero_9, "Hp", "200");
    SetCell(Chart::Chart_Item, ItemType::Sword, "AttackSpeed", "1");
    StartBattle();
    const float weapon = hero()->GetHeroItems().front()->node()->Get<HeroWeapon>()->GetAtt();
    // Two absent bonuses count as one percent.
    EXPECT_FLOAT_EQ(hero()->GetFullHp(), 202);
    EXPECT_FLOAT_EQ(hero()->GetAtt(), weapon * 1.01f);

    // Half of 202, so that the change of full health below can be seen to keep the ratio: 200
    // raised by 100% is 400, and half of that is 200.
    hero()->SetHp(101);
    AddStat(StatType::Hero_HpPerUp, {100});
    AddStat(StatType::Hero_AttPerUp, {50});
    AddStat(StatType::HeroAttDown, {20});
    AddStat(StatType::Hero_AspdUp, {100});
    // Two percent of attack for each percent of health missing: at half health that is 100%, the
    // final factor of 2 in the expected attack.
    AddStat(StatType::GetHeroAttUpByHpDown, {2});
    EventManager::Invoke_Event<UEventType::HeroStatChanged>();
    EXPECT_FLOAT_EQ(hero()->GetHp(), 200);
    EXPECT_FLOAT_EQ(hero()->GetAtt(), weapon * 1.01f * 1.5f * 0.8f * 2);
    // GetAspd is the time between attacks, so 100% more speed turns 1 into 0.5.
    EXPECT_FLOAT_EQ(hero()->GetAspd(), 0.5f);
}

TEST_F(HeroTest, AHitPutsOffItsRegeneration) {
    StartBattle();
    const float full = hero()->GetFullHp();
    hero()->GetDamage({nullptr, full / 2});
    Wait(0.9f);
    // Even a hit for nothing restarts the delay. By the next check 1.8 seconds have passed since
    // the first hit but only 0.9 since this one, so no health has come back yet.
    hero()->GetDamage({nullptr, 0});
    Wait(0.9f);
    EXPECT_FLOAT_EQ(hero()->GetHp(), full / 2);
    Wait(1.3f);
    // It is now 2.2 seconds since the last hit, enough for two steps of five percent: 0.5 becomes
    // 0.6.
    EXPECT_FLOAT_EQ(hero()->GetHp(), full * 0.6f);
}

TEST_F(HeroTest, TheCurseOnStandingStillHurtsInsteadOfHealing) {
    SetCell(Chart::Chart_InShop, ShopGoodsType::Nerf_22, "Value_1", "10");
    SetCell(Chart::Chart_InShop, ShopGoodsType::Nerf_22, "Value_2", "1");
    StartBattle();
    PlayCard(ShopGoodsType::Nerf_22);
    Wait(2.5f);
    // Three losses of ten percent each have come off a full bar by now.
    EXPECT_NEAR(hero()->GetHpRatio(), 0.7f, 0.001f);
    Play("key A 1.2");
    // Walking lifts the curse's effect, and one ordinary step of five percent fits into the 1.2
    // seconds.
    EXPECT_NEAR(hero()->GetHpRatio(), 0.75f, 0.001f);
}

TEST_F(HeroTest, ItLeavesATombstoneAndRevivesAtTheNexusAfter15Seconds) {
    StartBattle();
    KillHero();
    EXPECT_TRUE(Tombstone::_trTomb);
    Wait(10);
    // Neither a second death event nor health given to a dead hero may disturb the countdown. The
    // checks fall at 14.9 and 15.1 seconds after the real death.
    EventManager::Invoke_Event<UEventType::HeroDead>();
    hero()->SetHp(50);
    Wait(4.9f);
    EXPECT_TRUE(hero()->IsDead());
    Wait(0.2f);
    EXPECT_FLOAT_EQ(hero()->GetHpRatio(), 1);
    EXPECT_LT(Distance(hero()->GetPos(), Nexus::GetHeroRevivePosition()), 1);
    EXPECT_FALSE(Tombstone::_trTomb);
}

TEST_F(HeroTest, ADoubleAttackComesAtOnceEvenWithClaws) {
    Wear(ItemType{7081});
    // With ten seconds between ordinary attacks, a second projectile within 0.2 can only come from
    // the double attack.
    SetCell(Chart::Chart_Item, 7081, "AttackSpeed", "10");
    StartBattle();
    AddStat(StatType::Hero_DoubleAttack, {100});
    Dummy({2, 0});
    WaitUntil([&] { return launched[ProjectTileType::Ef_Weapon_081] >= 2; }, 0.2f);
}

TEST_F(HeroTest, TowersThatWallItInMoveItOut) {
    StartBattle();
    // Three sides leave a way out, so the hero must not be shifted yet. The fourth tower closes
    // the ring and has to push it more than one unit along an axis.
    for (const Vec2 side : {Vec2{2, 0}, Vec2{-2, 0}, Vec2{0, 2}}) {
        Build(UnitType::Tower_2, side);
    }
    EXPECT_EQ(hero()->GetPos(), Vec2{});
    Build(UnitType::Tower_2, {0, -2});
    EXPECT_GT(std::max(std::abs(hero()->GetPos().x), std::abs(hero()->GetPos().y)), 1);
}

TEST_F(HeroTest, ExperienceRaisesLevelsButNeverCrossesTheLastThreshold) {
    ChartManager::UseText(Chart::Chart_Lv, "ID,InGame_Exp\n1,10\n2,20\n3,100\n4,100\n");
    StartBattle();
    AddStat(StatType::SkipBuff, {1});
    float fill = 0;
    EventManager::Add_Event<UEventType::ExpChanged>(&owner, [&](int, float share) { fill = share; });

    // From level 0, 55 pays the thresholds of 10 and 20 and leaves 25 of the next 100, hence level
    // 2 and a fill of 0.25.
    EventManager::Invoke_Event<UEventType::AddExp>(55.0f);
    EXPECT_EQ(HeroManager::GetLv(), 2);
    EXPECT_FLOAT_EQ(fill, 0.25f);
    EXPECT_EQ(BuffManager::GetSequence(), 1) << "skipped choices give one buff for several levels";

    // The orb lies one unit from the hero and is worth 10, which moves the fill from 0.25 to 0.35.
    MapObjManager::CreateMapObj(MapObjType::Exp, {1, 0});
    WaitUntil([&] { return fill > 0.3f; });
    EXPECT_FLOAT_EQ(fill, 0.35f);

    // Together with the 35 already there this exceeds both remaining thresholds, yet the level has
    // to stay at 2.
    EventManager::Invoke_Event<UEventType::AddExp>(1000.0f);
    EXPECT_EQ(HeroManager::GetLv(), 2);
}

TEST_F(HeroTest, ALevelOpensTheBuffChoice) {
    StartBattle();
    EventManager::Invoke_Event<UEventType::LvUp>();
    EXPECT_EQ(HeroManager::GetLv(), 1);
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect));
}

TEST_F(HeroTest, EveryHeroSkinAndPetCanPoseInAMenu) {
    Wear(ItemType::BasicHood);
    for (const UnitType type : HeroHelper::GetAllHeroes()) {
        std::vector<int> skins = HeroHelper::GetHeroSkins(type);
        // Zero is posed as well, besides the skins listed for the hero.
        skins.push_back(0);
        for (const int skin : skins) {
            Hero* figure = HeroUnits::InstantiateHero(type, nullptr, skin);
            figure->EquipItem(loadout.l_items);
            const Node* posed = figure->SetLobby();
            Step();
            EXPECT_EQ(posed->TryGet<Hero>(), nullptr);
            // The sword from SetUp and the hood worn above, so gear has to survive SetLobby while
            // the Hero component and the triggers go.
            EXPECT_EQ(posed->AllInChildren<HeroItem_InGame>(false).size(), 2);
            EXPECT_THAT(posed->AllInChildren<Trigger2D>(false), testing::IsEmpty());
        }
    }
    for (const UnitType type : PetHelper::GetAllPets()) {
        PetUnits::InstantiatePet(type, nullptr);
    }
    // The figures no longer answer a battle's events.
    Waves(3);
    // Nothing is compared afterwards; the test passes if the events and a second of frames run
    // without failing.
    Wait(1);
}

TEST_F(HeroTest, EveryExplanationIsFilledIn) {
    for (const UnitType type : HeroHelper::GetAllHeroes()) {
        // The pattern finds what a badly filled template leaves behind: a brace, a blank before a
        // percent sign, or two blanks in a row.
        EXPECT_THAT(HeroDisplay::GetHeroExplain(type), testing::Not(testing::ContainsRegex("[{}]| %|  ")));
        for (int slot = 0; slot < 4; ++slot) {
            const std::string text = HeroDisplay::GetHeroAbilityExplain(type, slot);
            EXPECT_FALSE(text.empty());
            EXPECT_THAT(text, testing::Not(testing::ContainsRegex("[{}]| %|  ")));
        }
    }
}

}  // namespace
}  // namespace game
