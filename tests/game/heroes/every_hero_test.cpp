/*
 * Fights real battles with 24 heroes, each once fresh at level 1 and once with its abilities open,
 * and checks the effect that sets the hero apart. CheckAbility picks the method by the hero's
 * number; the method arranges towers, monsters and waves through HeroTest and compares the outcome
 * with the charts and stats in use. The shared test then kills and revives the hero to see that it
 * still fights. Smaller tests after it cover one card's timing, a card changed while being
 * dragged, and the two hands of one hero.
 */
#include "engine/render/figure.h"
#include "engine/scene/world.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/grid/tile_walk.h"
#include "game/battle/projectiles/hero_projectiles.h"
#include "game/battle/units/unit.h"
#include "game/catalogue/hero_helper.h"
#include "game/heroes/types/hero_20.h"
#include "game/heroes/types/hero_6.h"
#include "game/towers/types/tower_hero_19.h"
#include "hero_test.h"

namespace game {
namespace {

using enum UnitType;
using Goods = ShopGoodsType;

// Takes the last entry of the opening levels as the highest, so a hero at this level has reached
// them all.
constexpr int kAllAbilitiesLv = HeroHelper::HERO_ABILITY_OPEN.back();

// Each hero at level 1, and in its skin with all abilities open. Each check shows what only that hero does.
class EveryHero : public HeroTest, public testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    // Hero numbers start at one, so parameter 20 becomes Hero_1 + 19. This needs the enum values
    // of the heroes to follow one another without gaps.
    const UnitType type{ToInt(UnitType::Hero_1) + std::get<0>(GetParam()) - 1};
    const bool opened = std::get<1>(GetParam());

    // Expectations read the hero's chart through this, so that most of them follow a change of
    // balance without being edited.
    float Value(int column) const { return HeroManager::GetValue(type, column); }
    static float Stat(StatType stat, int idx = 0) { return StatManager::GetStat(stat, idx); }
    static int TowerCards() { return Cards(Goods::Tower); }

    // Selects by the start of the type's name, so projectile types that share a prefix are found
    // together.
    static std::vector<ProjectTile*> Shown(std::string_view name) {
        std::vector<ProjectTile*> shots = World::Scene()->AllInChildren<ProjectTile>(false);
        std::erase_if(shots, [name](ProjectTile* shot) { return !EnumName(shot->type).starts_with(name); });
        return shots;
    }

    // The tower stands near the place of death and the monster farther off. Death strengthens the
    // tower in both forms, but stuns the monster only with the abilities open.
    void Rowan() {
        const Tower* tower = Build(Tower_2, {2, 0});
        const Monster* monster = Dummy({0, 8});
        KillHero();
        Settle();
        EXPECT_FLOAT_EQ(tower->SumCC(CrowdControl::Hero_1_AttUp), Value(1) + Stat(StatType::Hero101_1));
        EXPECT_EQ(monster->IsCC(CrowdControl::Stun), opened);
        const Figure* figure = hero()->node()->FindInChildren<Figure>();
        EXPECT_THAT(figure->sprite(), testing::EndsWith("_Ghost"));
        // Walks the ghost left for three seconds: far enough to leave the tower and lose it the
        // bonus, yet stopped by the fence before x = -8.
        Play("key A 3");
        EXPECT_GT(hero()->GetPos().x, -8) << "the fence holds a ghost too";
        EXPECT_FALSE(tower->IsCC(CrowdControl::Hero_1_AttUp)) << "the ghost has walked away";
        EventManager::Invoke_Event<UEventType::ReviveHero>();
        Step();
        EXPECT_THAT(figure->sprite(), testing::Not(testing::EndsWith("_Ghost")));
    }

    void Hoot() {
        Grant(BuffType::HeroAttPerUp, 2);
        EXPECT_EQ(TowerCards(), 0);
        // The grants add up to nine. That is worth three cards with the abilities open and one
        // without, while two grants were not enough for either.
        Grant(BuffType::HeroAttPerUp, 7);
        EXPECT_EQ(TowerCards(), opened ? 3 : 1);
    }

    void Wren() {
        const float interval = hero()->GetAspd();
        Drop(Goods::Hero_3_Skill, {0, 4});
        // GetAspd is the time between attacks, so more speed divides it: a bonus of 25 percent
        // turns 1 second into 0.8.
        EXPECT_FLOAT_EQ(hero()->GetAspd(), interval / (1 + Value(3) / 100));
        DieAndRevive();
        EXPECT_EQ(Cards(Goods::Hero_3_Skill), 1);
        Waves(20);
        EXPECT_GT(Cards(Goods::Hero_3_Skill), 2);
    }

    void Borin() {
        const float period = Stat(StatType::Hero104_3);
        Waves(12);
        // One card from the start and one more per full period, by integer division: a period of 5
        // gives 1 + 12 / 5 = 3. The period comes from the stat when opened and from the chart
        // otherwise.
        EXPECT_EQ(Cards(Goods::Break), 1 + 12 / static_cast<int>(opened ? period : Value(2)));
        EXPECT_EQ(PopUpManager::IsPopupShowing(PopUpState::Popup_CardSelect), opened);
        // The opened form offers a choice of cards in a popup where the fresh one hands out tower
        // cards directly.
        EXPECT_EQ(TowerCards(), opened ? 0 : 12 / static_cast<int>(Value(1)));
    }

    void Ember() {
        Waves(30);
        // Thirty waves are meant to be more than enough to reach the limit, so the count equals
        // the chart's maximum and not the number of waves.
        EXPECT_EQ(Cards(Goods::Hero_5_Skill), Value(2));
        const Monster* monster = Dummy({0, 8});
        Drop(Goods::Hero_5_Skill, {1, 7});
        EXPECT_NEAR(NextHit(monster), hero()->GetAtt() * Value(3) / 100, 0.05f);
        EXPECT_TRUE(monster->IsCC(CrowdControl::Stun));
    }

    void Pip() {
        EXPECT_TRUE(hero()->IsDoubleRandBuff());
        EXPECT_EQ(game::Hero_6::GetFourthBuffCntPer().at(2) > 0, opened);
        EventManager::Invoke_Event<UEventType::OnClickBuff>(Buff_Select{BuffType::HeroHpPerUp}, 2);
        Grant(BuffType::HeroHpPerUp);
        // Two buffs have been taken, one through the click event and one by Grant, yet the bonus
        // is there exactly once.
        EXPECT_FLOAT_EQ(Stat(StatType::All_AttPerUp_InGame), Stat(StatType::Hero106_2));
    }

    void Fizz() {
        InGameShop::AddTowerCard(Tower_Hero_11, 1);
        InGameShop::AddTowerCard(Tower_Hero_14, 1);
        InGameShop::AddTowerCard(Tower_Hero_19, 1);
        const auto unchanged = [] {
            // Counts the three cards that keep their kind. TowerCards counts tower cards of
            // whatever kind, so together they tell a card that was changed from one that was lost.
            return Cards(Tower_Hero_11) + Cards(Tower_Hero_14) + Cards(Tower_Hero_19);
        };
        Waves(1);
        EXPECT_EQ(unchanged(), 3);
        Waves(2, 2);
        // The first wave has changed nothing. Later the opened form has turned all three cards
        // into others and the fresh form as many as the chart says.
        EXPECT_EQ(unchanged(), opened ? 0 : 3 - Value(1));
        EXPECT_EQ(TowerCards(), 3);
        for (const InGameShop::Card& card : InGameShop::GetList()) {
            EXPECT_GE(card->lv, 1);
        }
    }

    void Burr() {
        const Monster* near = Dummy({0, 5});
        const Monster* behind = Dummy({0, 7});
        Disarm();
        // Two releases of the pad launch 16 shots in the opened form and 8 in the fresh one. Only
        // the opened shots reach the monster standing behind the first.
        EventManager::Invoke_Event<UEventType::PadEndDrag>();
        EventManager::Invoke_Event<UEventType::PadEndDrag>();
        Wait(2.5f);
        EXPECT_TRUE(near->IsCC(CrowdControl::Ef_Hero10_Debuff));
        EXPECT_EQ(Lost(behind) > 0, opened);
        EXPECT_EQ(launched[ProjectTileType::Hero_10_Ability_Projectile], opened ? 16 : 8);
    }

    void Ragna() {
        Grant(BuffType::HeroHpPerUp);
        Grant(BuffType::HeroAttPerUp, 3);
        Grant(BuffType::HeroHpPerUp);
        // Three calls to Grant, health, attack and health again, are worth the bonus twice.
        EXPECT_FLOAT_EQ(Stat(StatType::Hero_AttPerUp_InGame), 2 * Value(1));
        const float interval = hero()->GetAspd();
        // At 80 percent of full health the opened hero attacks in 0.8 of the former time, so 1
        // second becomes 0.8. The interval is read first, as the comparison needs the value at
        // full health.
        hero()->SetHp(hero()->GetFullHp() * 0.8f);
        EXPECT_FLOAT_EQ(hero()->GetAspd(), interval * (opened ? 0.8f : 1));
    }

    void Fern() {
        // Counts only among empty tiles, so a blessed tile that has been built on would not be
        // included.
        const auto blessed = [] {
            return std::ranges::count_if(TileManager::GetEmptyTiles(),
                                         [](TileWalk* tile) { return tile->IsEf(Ef_Type::Ef_TileUp); });
        };
        Play("key L");
        EXPECT_EQ(blessed(), 0) << "the key is for developers";
        EventManager::Invoke_Event<UEventType::HideObstruction>(Vec2{4, 4});
        EXPECT_EQ(blessed() > 0, opened);
        Waves(12);
        // At least one tile for each of the twelve waves. It is a lower bound because the opened
        // form has already blessed some when the obstruction vanished.
        EXPECT_GE(blessed(), 12);
        EXPECT_EQ(Cards(Tower_Obstruction) > 0, opened);
    }

    void Ace() {
        Disarm();
        // One monster stands on either side of the hero. The first is hit in both forms, the one
        // at the back only when the abilities are open.
        const std::array monsters{Dummy({0, 4}), Dummy({0, -5})};
        NextHit(monsters[0]);
        Wait(0.5f);
        EXPECT_EQ(Lost(monsters[1]) > 0, opened);
        EXPECT_EQ(Cards(Tower_Hero_14), 1);
        hero()->SetHp(1);
        // The two effects do not come at a set time, so each gets up to 60 seconds in place of a
        // fixed wait.
        WaitUntil([&] { return monsters[0]->IsCC(CrowdControl::Stun); }, 60);
        WaitUntil([&] { return monsters[0]->IsCC(CrowdControl::Slow_By_Hero14RedCard); }, 60);
    }

    void Sprocket() {
        const float attack = hero()->GetAtt();
        Build(Tower_2, {2, 0});
        Build(Tower_2, {-2, 0});
        Settle();
        // Each tower adds its percentage to the same sum: with 5 percent per tower, two make the
        // attack 1.1 times as high.
        EXPECT_FLOAT_EQ(hero()->GetAtt(), attack * (1 + 2 * Stat(StatType::Hero115_2) / 100));
        Waves(20);
        // Without this the loop would pass on an empty list. It then checks in the chart that each
        // buff received belongs to this hero.
        ASSERT_FALSE(BuffManager::GetBuff().empty());
        for (const Buff& buff : BuffManager::GetBuff()) {
            EXPECT_EQ(ChartManager::GetDataInt(Chart::Chart_Buff, buff.buffType, "Etc"), ToInt(type));
        }
    }

    void Brine() {
        // The monster is put exactly where the first anchor lies, so that the anchor is sure to
        // reach it. If there is no anchor, at(0) throws and the test fails.
        const Monster* monster = Dummy(Shown("Hero_16_Anchor").at(0)->GetPos());
        Disarm();
        NextHit(monster);
        Settle();
        EXPECT_TRUE(monster->IsCC(CrowdControl::Slow_By_Anchor));
        EXPECT_EQ(monster->IsCC(CrowdControl::Stun), opened);
        Wait(Value(2) * 2);
        EXPECT_EQ(Shown("Hero_16_Anchor").size(), Value(6));
    }

    void Aurelia() {
        Wait(1);
        EXPECT_EQ(TowerCards(), opened ? loadout.l_eTowers.size() : 0);
        const Tower* first = Build(Tower_2, {4, 0});
        Build(Tower_2, {-4, 0});
        Tower* odd = Build(Tower_7, {0, 4});
        const float perKind = Value(1) + Stat(StatType::Hero117_3_2);
        // Three towers stand, but of two kinds, and the bonus counts kinds. When the single
        // Tower_7 goes, one kind is left although two towers remain.
        EXPECT_FLOAT_EQ(first->SumCC(CrowdControl::AttUp_By_Hero17), 2 * perKind);
        odd->MyDestroyed();
        EXPECT_FLOAT_EQ(first->SumCC(CrowdControl::AttUp_By_Hero17), perKind);
        EXPECT_FLOAT_EQ(Stat(StatType::All_AttPerUp_InGame), 2 * Stat(StatType::Hero117_4));
        EXPECT_EQ(BuffManager::GetSequence(), opened ? 3 : 0);
    }

    void Vesper() {
        Waves(10);
        const Monster* monster = Dummy({-2, 8});
        const Tower* tower = Build(Tower_701, {2, 6});
        Drop(Goods::Hero_18_Skill, {0, 7});
        EXPECT_NEAR(NextHit(monster), hero()->GetAtt(), 0.05f);
        EXPECT_EQ(tower->IsCC(CrowdControl::AttUp_By_Hero18), opened);
        // The twin is fetched while it is active and the pointer kept, so that its end can be
        // checked after its lifetime plus one second. The tower's bonus has to end with it.
        const Unit* twin = World::FindComponent<Unit>();
        EXPECT_EQ(twin->unitType, opened ? Hero_18_Token_Skin1 : Hero_18_Token);
        Wait(Value(2) + Stat(StatType::Hero118_1) + 1);
        EXPECT_FALSE(twin->IsActive());
        EXPECT_FALSE(tower->IsCC(CrowdControl::AttUp_By_Hero18));
    }

    void Shade() {
        Wait(0.6f);
        EXPECT_EQ(Cards(Tower_Hero_19), Stat(StatType::Hero119_1));
        // The turret works only with the hero near. It does nothing for two seconds at first, hits
        // once the hero stands at y = 4, and is locked again when the hero leaves for y = -4.
        const Tower* turret = Build(Tower_Hero_19, {0, 6});
        const Monster* monster = Dummy({0, 9});
        Wait(2);
        EXPECT_EQ(Lost(monster), 0);
        PlaceHero({0, 4});
        NextHit(monster);
        PlaceHero({0, -4});
        Settle();
        EXPECT_TRUE(turret->IsLock());
    }

    void Tetra() {
        const auto& tetra = dynamic_cast<game::Hero_20&>(*hero());
        Wait(1.1f);
        // The argument true means the left hand. With the abilities open that hand is armed
        // shortly after the start; otherwise it is empty.
        EXPECT_EQ(tetra.IsWeapon(true), opened);
        const int period = static_cast<int>(StatManager::GetStat(StatType::Hero120_3, 0, Value(1)));
        // Building as many towers as the period earns one weapon. It goes to the left hand if that
        // is empty, as in the fresh form, and to the right hand in the opened form, where the left
        // is already taken.
        for (int i = 0; i < period; ++i) {
            Build(Tower_701, {static_cast<float>(2 * i - 4), -6});
        }
        EXPECT_TRUE(tetra.IsWeapon(true));
        EXPECT_EQ(tetra.IsWeapon(false), opened);
        Disarm();
        // No amount is compared: it is enough that a hit arrives.
        NextHit(Dummy({0, 2}));
    }

    void Noel() {
        const Monster* monster = Dummy({7, -8});
        const float attack = hero()->GetAtt();
        hero()->Cheat();
        // Stands the hero under the falling object to catch it. The monster is far away in a
        // corner, so the stun that follows is not a matter of distance.
        PlaceHero({Shown("Hero_21_Object").at(0)->GetPos().x, 5});
        WaitUntil([&] { return monster->IsCC(CrowdControl::Stun); }, 3);
        EXPECT_EQ(Shown("Hero_21_Object").size(), 2) << "a catch calls the next";
        EXPECT_FLOAT_EQ(hero()->GetAtt(), attack * (opened ? 2 : 1));
        // Leaves for the far corner so that the next object is not caught, which would renew the
        // bonus before its end is checked.
        PlaceHero({-7.5f, -8});
        Wait(Stat(StatType::Hero121_1, 1) + 0.1f);
        EXPECT_FLOAT_EQ(hero()->GetAtt(), attack);
    }

    void Shelly() {
        InGameShop::AddTowerCard(Tower_2);
        EXPECT_FLOAT_EQ(Stat(StatType::Tower_AttPerUp_Ingame), Stat(StatType::Hero122_2));
        const Tower* tower = Build(Tower_2, {0, 6});
        Waves(2);
        Drop(Goods::Hero_22_Skill, {0, 6});
        Drop(Goods::Hero_22_Skill, {0, 6});
        // The second egg dropped on the same tower is refused and stays in the hand, hence one
        // card left.
        EXPECT_EQ(Cards(Goods::Hero_22_Skill), 1) << "one egg to a tower";
        WaitUntil([&] { return tower->IsCC(CrowdControl::AttUp_By_Hero22); }, Value(1) + 1);
        EXPECT_EQ(tower->IsCC(CrowdControl::CriDmg_By_Hero22), opened);
    }

    void Nimbus() {
        Disarm();
        const std::vector<ProjectTile*> lambs = Shown("Hero_23_Object");
        ASSERT_EQ(lambs.size(), 2);
        Wait(20);
        const Vec2 before = lambs[0]->GetPos();
        Wait(0.1f);
        // After 20 seconds a lamb still moves more than 0.1 in a tenth of a second, and it has not
        // strayed 15 from the centre.
        EXPECT_GT(Distance(before, lambs[0]->GetPos()), 0.1f);
        EXPECT_LT(before.Length(), 15) << "it stays on the field";

        const Monster* monster = Dummy({0, 2});
        // Puts the lamb next to the monster, as its own path could take long to lead there.
        lambs[0]->SetPos({0, 1.1f});
        WaitUntil([&] { return monster->IsCC(CrowdControl::Stun) && Lost(monster) > 0; }, 1);
        EXPECT_EQ(Stat(StatType::All_AttPerUp_InGame) > 0, opened);
    }

    void Kestrel() {
        const Monster* monster = Dummy({2, 0});
        for (int attack = 0; attack < 10; ++attack) {
            hero()->AttackMonster({});
        }
        // Ten attacks launch the first blade twice and the second once. The damage expected below
        // is made up of these three: with factors 1.5 and 4 it would be 2 * 1.5 + 4 = 7 times the
        // attack.
        EXPECT_EQ(launched[ProjectileOf(1)], 2);
        EXPECT_EQ(launched[ProjectileOf(2)], 1);
        Disarm();
        Wait(0.5f);
        const float first = StatManager::GetStat(StatType::Hero124_2, 1, 1);
        EXPECT_NEAR(Lost(monster),
                    hero()->GetAtt() * (2 * first + StatManager::GetStat(StatType::Hero124_2, 2, 1)), 0.1f);
        Waves(2);
        EXPECT_EQ(Cards(Goods::Hero_24_Skill), opened ? 1 : 0);
    }

    static ProjectTileType ProjectileOf(int blade) {
        return blade == 1 ? ProjectTileType::Ef_Hero124_Skill_1 : ProjectTileType::Ef_Hero124_Skill_2;
    }

    void Basil() {
        Wait(0.3f);
        EXPECT_EQ(Cards(Tower_701), StatManager::GetStat(StatType::Hero107_2, 0, 1));
    }

    void Tam() {
        Waves(4);
        // Cards per wave times four waves: with 2 from the chart and a stat of 1 there would be 8.
        EXPECT_EQ(TowerCards(), 4 * Value(2) * StatManager::GetStat(StatType::Hero109_1, 0, 1));
    }

    void Marrow() {
        Wait(0.3f);
        Waves(6);
        // One card at the start, then one per wave when opened, which makes 7. The fresh form gets
        // one per full period: with a period of 3 it has 1 + 6 / 3 = 3.
        EXPECT_EQ(Cards(Tower_Hero_11), 1 + (opened ? 6 : 6 / static_cast<int>(Value(1))));
    }

    void CheckAbility() {
        using T = EveryHero;
        // The position in the table is the hero's number less one, so Hero_20 runs the entry at
        // index 19. A new hero goes at the end, together with a wider range in the instantiation;
        // a number beyond the table makes at() throw.
        constexpr std::array kChecks{
            &T::Rowan,   &T::Hoot,   &T::Wren,   &T::Borin, &T::Ember, &T::Pip,    &T::Basil,    &T::Fizz,
            &T::Tam,     &T::Burr,   &T::Marrow, &T::Ragna, &T::Fern,  &T::Ace,    &T::Sprocket, &T::Brine,
            &T::Aurelia, &T::Vesper, &T::Shade,  &T::Tetra, &T::Noel,  &T::Shelly, &T::Nimbus,   &T::Kestrel};
        (this->*kChecks.at(std::get<0>(GetParam()) - 1))();
    }
};

TEST_P(EveryHero, ShowsItsAbilityAndFightsOnAfterARevival) {
    Use(type, opened ? kAllAbilitiesLv : 1);
    loadout._skin = opened ? HeroHelper::GetHeroSkins(type).at(0) : 0;
    // Both cells are set before the battle starts, and in every case, not just for the two heroes
    // named.
    SetCell(Chart::Chart_Hero, Hero_9, "Value_1", "100");
    SetCell(Chart::Chart_Hero, Hero_22, "Value_2", "100");
    StartBattle();
    AddStat(StatType::SkipBuff, {1});
    CheckAbility();

    // A check may leave a popup open, as Borin's card choice does, so it is hidden before the hero
    // has to fight again.
    PopUpManager::HideAll();
    DieAndRevive();
    hero()->SetCoolTime(0);
    // The count is taken before the hit, so that the wait below asks for a launch made after the
    // revival.
    const int waves = launched[ProjectTileType::Ef_Weapon_011];
    NextHit(Dummy({-1.2f, -0.3f}));
    WaitUntil([&] { return launched[ProjectTileType::Ef_Weapon_011] > waves; });
}

// Range leaves out its upper end, so it gives 1 to 24, and with both forms there are 48 cases. A
// name reads Hero_20_opened, built from the letters, digits and underscores that test names may
// contain.
INSTANTIATE_TEST_SUITE_P(Heroes, EveryHero, testing::Combine(testing::Range(1, 25), testing::Bool()),
                         [](const auto& test) {
                             return fmt::format("Hero_{}_{}", std::get<0>(test.param),
                                                std::get<1>(test.param) ? "opened" : "fresh");
                         });

class KestrelsCard : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        Use(Hero_24);
        // Fixed numbers make the tests below independent of the chart: the card lasts 5 seconds,
        // hastens by 30 and adds 40 against bosses. They have to be set before the battle begins.
        SetCell(Chart::Chart_InShop, Goods::Hero_24_Skill, "Value_1", "5");
        SetCell(Chart::Chart_InShop, Goods::Hero_24_Skill, "Value_2", "30");
        SetCell(Chart::Chart_InShop, Goods::Hero_24_Skill, "Value_3", "40");
        StartBattle();
    }

    static std::pair<float, float> HasteAndBossBonus() {
        return {hero()->SumCC(CrowdControl::AspdUp_Hero24), StatManager::GetStat(StatType::Hero_BossDmgUp)};
    }
};

TEST_F(KestrelsCard, StacksUpToItsLimitAndThenOnlyLastsLonger) {
    // With a limit of two, two cards give 60 and 80. The third, played after 4 seconds, adds
    // nothing but starts the 5 seconds again, so the bonus still stands at 8 seconds and is gone
    // 5.3 seconds after that card.
    AddStat(StatType::Hero124_4, {2});
    PlayCard(Goods::Hero_24_Skill);
    PlayCard(Goods::Hero_24_Skill);
    Wait(4);
    PlayCard(Goods::Hero_24_Skill);
    Wait(4);
    EXPECT_THAT(HasteAndBossBonus(), testing::Pair(60, 80));
    Wait(1.3f);
    EXPECT_THAT(HasteAndBossBonus(), testing::Pair(0, 0));
}

TEST_F(KestrelsCard, StartsAfreshWhenARevivalHasTakenItsStacks) {
    PlayCard(Goods::Hero_24_Skill);
    DieAndRevive();
    PlayCard(Goods::Hero_24_Skill);
    // One stack, not two: the revival has cleared the first, and the new card must not count on
    // top of it.
    EXPECT_THAT(HasteAndBossBonus(), testing::Pair(30, 40));
}

TEST_F(KestrelsCard, EndsEvenWhenAPotionHasTakenOverTheGauge) {
    PlayCard(Goods::Hero_24_Skill);
    PlayCard(Goods::MadnessPortion);
    EXPECT_TRUE(hero()->IsCC(CrowdControl::MadnessPortion_AspdUp));
    // Slightly more than the card's 5 seconds. The potion shows its own time on the gauge by then,
    // but the card's end must not depend on that.
    Wait(5.3f);
    EXPECT_THAT(HasteAndBossBonus(), testing::Pair(0, 0));
}

TEST_F(HeroTest, FizzLeavesTheCardThatIsBeingDraggedAlone) {
    Use(Hero_8);
    StartBattle();
    InGameShop::AddTowerCard(Tower_Hero_11);
    // The card is held through two waves, in which Fizz would otherwise change it. On release it
    // still has to build the tower it was picked up as.
    Hold(Goods::Tower, {4, 4});
    Waves(2);
    driver().Release();
    Step();
    EXPECT_EQ(TowerManager::GetTowerCnt(Tower_Hero_11), 1);
    EXPECT_EQ(Cards(Goods::Tower), 0);
}

TEST_F(HeroTest, TetrasChoiceNamesTheHandThatGetsTheWeapon) {
    Use(UnitType::Hero_20, kAllAbilitiesLv);
    StartBattle();
    Wait(3);
    EXPECT_THAT(TextOf("Popup_BuffSelect"), testing::HasSubstr("(Left hand)"));
    Play("tap buffCard; wait 3");
    EXPECT_TRUE(dynamic_cast<game::Hero_20&>(*hero()).IsWeapon(true));

    // An ordinary buff comes on top of each weapon.
    EXPECT_THAT(TextOf("Popup_BuffSelect"), testing::Not(testing::HasSubstr("hand)")));
    Play("tap buffCard; wait 3");
    // The weapon and the ordinary buff make two choices. Cheat then brings up the next weapon, and
    // with the left hand armed the text must name the right.
    EXPECT_EQ(BuffManager::GetSequence(), 2);
    hero()->Cheat();
    Wait(2);
    EXPECT_THAT(TextOf("Popup_BuffSelect"), testing::HasSubstr("(Right hand)"));
}

TEST_F(HeroTest, EachOfTetrasHandsHasItsOwnGradeAndAttacksAtExactlyZero) {
    Use(UnitType::Hero_20);
    SetCell(Chart::Chart_Hero, UnitType::Hero_20, "Ability_4", "1204/1");
    loadout._hero.lv = kAllAbilitiesLv;
    loadout.l_AllItems = {loadout.l_items.front()};
    StartBattle();
    // The two swords differ in grade, so hands that shared a grade would be found out: the values
    // at index 1 and index 2 have to differ, with the second attack five times the base.
    for (const int grade : {0, 3}) {
        const Buff_Select sword{BuffType::Hero_20_Weapon_Add, ToInt(ItemType::Sword), grade};
        EventManager::Invoke_Event<UEventType::OnClickBuff>(sword);
    }
    EXPECT_FLOAT_EQ(hero()->GetAtt(1), hero()->GetAtt(0));
    EXPECT_FLOAT_EQ(hero()->GetAspd(1), hero()->GetAspd(0) * 2);
    EXPECT_FLOAT_EQ(hero()->GetAtt(2), hero()->GetAtt(0) * 5);

    AddStat(StatType::SkipBuff, {1});
    auto& record = dynamic_cast<BattleData_Hero20_Weapon&>(hero()->GetBattleData());
    // Sets the first hand's cooldown to exactly zero with a monster in reach. A test for less than
    // zero would skip this step; after the attack the cooldown runs again and is above zero.
    record.coolTime1 = 0;
    Dummy({2, 0});
    Step();
    EXPECT_GT(record.coolTime1, 0);
}

}  // namespace
}  // namespace game
