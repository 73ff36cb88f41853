/*
 * Checks which cards a battle offers and how cards, levels and equipment turn into stats and
 * damage. The card tests fill the loadout, start a battle, and then build towers or grant cards to
 * see the offer and the tower's hits change. The stat tests mostly pass the loadout to StatManager
 * and read the resulting table without a battle, and one follows the numbers through to a real
 * hit. Chart cells and the loadout are set before the battle starts or the stats are made. Values
 * are often overwritten with round ones, so the expected sums can be worked out by hand.
 */
#include "engine/render/sprite.h"
#include "game/battle/stats/buff_display.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/display/stat_display.h"
#include "game/towers/tower_manager.h"
#include "support/combat_test.h"

namespace game {
namespace {

// Adds a way to see the whole pool of cards, so a test can tell a card that is kept out from one
// that was merely not drawn.
class BuffTest : public CombatTest {
protected:
    // Every card that could be offered now.
    static std::set<BuffType> OnOffer() {
        std::set<BuffType> types;
        // Asking for far more cards than a hand holds returns the whole pool. The insert fails on
        // a card that comes twice, which is reported as an error.
        for (const Buff_Select& card : BuffManager::GetRandBuff(999)) {
            EXPECT_TRUE(types.insert(card.buffType).second) << "offered twice";
        }
        return types;
    }
};

using StatTest = CombatTest;

TEST_F(BuffTest, ABattleOpensWithThreeDifferentTowers) {
    StartBattle();
    // Offers are random, so one good draw would prove little.
    for (int i = 0; i < 20; ++i) {
        const std::vector<Buff_Select> offer = BuffManager::GetRandBuff(3);
        ASSERT_EQ(offer.size(), 3u);
        for (const Buff_Select& card : offer) {
            EXPECT_TRUE(BuffManager::IsNewTowerBuff(card.buffType));
        }
    }
}

// The number in a card's name is the slot, not the tower. Tower_1_Att belongs to the first slot,
// which holds UnitType::Tower_2 here, and the Tower_2 cards belong to the second slot with
// UnitType::Tower_5.
TEST_F(BuffTest, OffersFollowTheTowersInPlay) {
    // Raises the level this card asks for above the level 1 of the tower equipped below.
    SetCell(Chart::Chart_Buff, BuffType::Tower_2_Splash, "TowerLv", "5");
    loadout.l_eTowers = {{UnitType::Tower_2, 1, 1}, {UnitType::Tower_5, 1, 1}};
    loadout.l_AllTowers = loadout.l_eTowers;
    StartBattle();
    EXPECT_TRUE(OnOffer().contains(BuffType::Tower_2));
    EXPECT_FALSE(OnOffer().contains(BuffType::Tower_3)) << "the third slot is empty";
    EXPECT_FALSE(OnOffer().contains(BuffType::Tower_1_Att));

    Build(UnitType::Tower_2, {0, 0});
    EXPECT_TRUE(OnOffer().contains(BuffType::Tower_1_Att));
    EXPECT_FALSE(OnOffer().contains(BuffType::Tower_2_Splash)) << "its tower's level is too low";
    // The second slot's tower is neither built nor in the hand, so its upgrade would have nothing
    // to work on.
    EXPECT_FALSE(OnOffer().contains(BuffType::Tower_2_Att));

    Grant(BuffType::Tower_2);
    EXPECT_TRUE(OnOffer().contains(BuffType::Tower_2_Att)) << "a card in the hand counts";
}

// A card with a limit of two is still offered after one pick and gone after the second. Exp_Stone
// is the opposite case: it stays out until it is added as a condition.
TEST_F(BuffTest, LimitsConditionsAndExceptionsKeepCardsOut) {
    StartBattle();
    BuffManager::SetMaxCnt(BuffType::HeroAttPerUp, 2);
    Grant(BuffType::HeroAttPerUp);
    EXPECT_TRUE(OnOffer().contains(BuffType::HeroAttPerUp));
    EXPECT_FALSE(OnOffer().contains(BuffType::Exp_Stone));

    Grant(BuffType::HeroAttPerUp);
    BuffManager::AddCondition({BuffType::Exp_Stone});
    BuffManager::AddException({BuffType::HeroHpPerUp});
    const std::set<BuffType> offer = OnOffer();
    EXPECT_FALSE(offer.contains(BuffType::HeroAttPerUp));
    EXPECT_FALSE(offer.contains(BuffType::HeroHpPerUp));
    EXPECT_TRUE(offer.contains(BuffType::Exp_Stone));
}

TEST_F(BuffTest, PicksAddUpInTowersHitsAndStats) {
    loadout.l_eTowers = {{UnitType::Tower_2, 1, 1}};
    StartBattle();
    Tower* tower = Build(UnitType::Tower_2, {0, 0});
    // Taken before the card is granted, so the test holds for any base damage in the chart.
    const float before = tower->GetAttInfo().dmg;
    BuffManager::SetValues(BuffType::Tower_1_Att, {20, 0, 0});
    Grant(BuffType::Tower_1_Att, 2);
    // Two picks of 20% add up to 40%. They do not multiply to 1.44.
    EXPECT_FLOAT_EQ(tower->GetAttInfo().dmg, before * 1.4f);

    // Rewrites the card's data in place, so that a tower card grants a stun whose chance and
    // duration are known.
    BuffManager::GetData(BuffType::Tower_2_Splash).statType = StatType::CC_Tower_Stun;
    BuffManager::SetValues(BuffType::Tower_2_Splash, {10, 0.5f, 0});
    Grant(BuffType::Tower_2_Splash, 3);
    const SetDamageInfo::CC stun = tower->GetAttInfo().l_cc.at(0);
    EXPECT_EQ(stun.per, 30);
    EXPECT_EQ(stun.duration, 0.5f) << "only the chance grows";

    // The last value is the id the bonus is filed under, and the first is the amount: two picks of
    // 1 give 2 for 7046.
    BuffManager::SetValues(BuffType::WeaponProjectTileUp, {1, 5, 7046});
    Grant(BuffType::WeaponProjectTileUp, 2);
    EXPECT_EQ(StatManager::GetStatWithID(StatType::ProjectTileCnt, 7046), 2);
}

// A brace left in a text means that a placeholder was not filled. Only cards tied to a tower are
// checked for text and picture here.
TEST_F(BuffTest, EveryCardHasATextAndAPicture) {
    StartBattle();
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Buff)) {
        const Buff_Select card{BuffType{row.id()}, ToInt(loadout.l_items.front().t)};
        if (BuffHelper::GetTowerType(card.buffType) != UnitType::Tower_Max) {
            EXPECT_EQ(BuffDisplay::GetExplain(card).find('{'), std::string::npos) << row.id();
            EXPECT_TRUE(Sprite::Exists(BuffDisplay::GetBuffElementIcon(card))) << row.id();
        }
    }
    for (const BuffType type : EnumValues<BuffType>()) {
        // Works in both directions: each type needs a chart row, and None must not have one.
        EXPECT_EQ(ChartManager::IsIDExist(Chart::Chart_Buff, type), type != BuffType::None) << EnumName(type);
    }
}

TEST_F(StatTest, EntriesMergeBySourceAndAreSummedByPosition) {
    constexpr StatType kType = StatType::All_AttPerUp;
    StatTable table;
    table.AddStat(kType, {1, std::vector<float>{0, 9}});
    // The -1 is the fallback for a type without entries, so getting it back shows that nothing was
    // stored, not even the 9.
    EXPECT_EQ(table.GetStat(kType, 0, -1), -1) << "an entry that starts with zero is dropped";

    table.AddStat(kType, {1, 5});
    table.AddStat(kType, {1, std::vector<float>{7, 100}});
    table.AddStat(kType, {2, std::vector<float>{1, 20}});
    // Position 0 adds up over both sources: 5 + 7 from source 1 and 1 from source 2.
    EXPECT_EQ(table.GetStat(kType), 13);
    // Source 1 began with a single value, so the 100 merged into it later is lost and only source
    // 2's 20 counts.
    EXPECT_EQ(table.GetStat(kType, 1), 20);
    EXPECT_EQ(table.GetStatWithID(kType, 1), 12);
    // The fallback is not used here: the type has entries, just none for source 3, and that gives
    // 0.
    EXPECT_EQ(table.GetStatWithID(kType, 3, 0, -1), 0);

    // Replaces what source 1 had collected instead of adding to it, which leaves only the 1 of
    // source 2.
    table.SetStat(kType, {1, 0});
    EXPECT_EQ(table.GetStat(kType), 1);
}

// Levels count from the first: hero level 5 gives 4 x 5 = 20 and tower level 4 gives 3 x 10 = 30.
// Account level 25 becomes a factor of 1.25.
TEST_F(StatTest, TheLoadoutBecomesStats) {
    SetCell(Chart::Chart_Hero, loadout._hero.t, "LvUpAtt", "5");
    SetCell(Chart::Chart_Hero, loadout._hero.t, "Ability_1", "709/1");
    SetCell(Chart::Chart_Hero, loadout._hero.t, "Ability_2", "708/1");
    SetCell(Chart::Chart_Tower, UnitType::Tower_2, "LvUpAtt", "10");
    // The cells above are written for the hero of the loadout before it is emptied, so they apply
    // only if that hero is First_Hero too.
    loadout = {};
    loadout._hero = {HeroHelper::First_Hero, 1};
    loadout._hero.lv = 5;
    loadout._accountLv = 25;
    loadout.l_eTowers = {{UnitType::Tower_2, 1, 4}};
    loadout.l_pets.emplace_back().Init(UnitType::Pet_9, PetGrade::Normal);
    loadout.l_pets.back().b = StatType::Hero_HpUp;

    const StatTable stats = StatManager::GetStat(loadout);
    EXPECT_EQ(stats.GetStat(StatType::Hero_AttPerUp), 20);
    EXPECT_TRUE(stats.IsStat(StatType::SkipBuff));
    EXPECT_FALSE(stats.IsStat(StatType::TowerDoubleAttack)) << "the second ability opens at level 6";
    EXPECT_EQ(stats.GetStatWithID(StatType::Tower_Distinct_AttPerUp, ToInt(UnitType::Tower_2)), 30);
    EXPECT_FLOAT_EQ(stats.GetStat(StatType::Tower_Att_Multiply), 1.25f);
    EXPECT_GT(stats.GetStatWithID(StatType::Pet_Attack, ToInt(UnitType::Pet_9)), 0);

    // The account level does not count in this mode, so the stat is missing altogether and not
    // merely 1.
    loadout.mapType = MapType::Multi_1;
    EXPECT_FALSE(StatManager::GetStat(loadout).IsStat(StatType::Tower_Att_Multiply));
}

// The levels that the player has grown outside the battle make the towers' hits on monsters harder.
TEST_F(StatTest, OwnedLevelsMakeTheTowersHitHarder) {
    SetCell(Chart::Chart_Tower, UnitType::Tower_2, "LvUpAtt", "10");
    // Nothing else of the loadout but the hero's weapon, which it needs.
    loadout._hero.lv = 1;
    // The check for None comes first, so the sort is never asked of an empty item.
    std::erase_if(loadout.l_items, [](const ItemData::Item& item) {
        return item.t == ItemType::None || ItemHelper::GetItemSort(item.t) != ItemSort::MainWeapon;
    });
    loadout.l_pets.clear();
    loadout.l_house.clear();
    loadout.l_relics.clear();
    loadout.l_ab.clear();
    loadout.l_sg.clear();
    // Starts a new battle on each call, so the changed levels are read afresh, and returns the
    // loss at the first moment there is one.
    const auto firstHit = [this](int towerLv, int accountLv) {
        loadout.l_eTowers = {{UnitType::Tower_2, 1, towerLv}};
        loadout._accountLv = accountLv;
        StartBattle();
        Build(UnitType::Tower_2, {0, 0});
        const Monster* target = Summon({2, 0}, UnitType::Mon_Slime, 1000);
        WaitUntil([target] { return Lost(target) > 0; });
        return Lost(target);
    };
    // If this were zero, the products below would hold for any levels.
    const float plain = firstHit(1, 0);
    EXPECT_GT(plain, 0);
    EXPECT_NEAR(firstHit(4, 0), plain * 1.3f, 0.001f);
    // The two bonuses multiply: 1.3 x 1.25 makes 1.625 times the plain hit.
    EXPECT_NEAR(firstHit(4, 25), plain * 1.3f * 1.25f, 0.001f);
}

TEST_F(StatTest, ARelicSetCountsFromTwoPiecesAndGrowsAtFour) {
    const RelicsType type = RelicsHelper::GetAllRelics().front();
    const RelicsHelper::SetValue bonus = RelicsHelper::GetSetValue(type);
    // The loadout may already have this stat from elsewhere, so only the difference is the set's
    // doing.
    const float without = StatManager::GetStat(loadout).GetStat(bonus.stat);
    const std::vector<RuneType> runes = RelicsHelper::GetAllRune();
    // One expected bonus for each piece added: none for the first, the two-piece value for the
    // second and third, the four-piece value for the fourth.
    for (const float expected : {0.0f, bonus.two.front(), bonus.two.front(), bonus.four.front()}) {
        RelicsData::Relics relic;
        relic.t = type;
        // The size before the push serves as the index, so each relic gets a different rune and no
        // rune set joins in.
        relic.r = runes.at(loadout.l_relics.size());
        loadout.l_relics.push_back(relic);
        EXPECT_FLOAT_EQ(StatManager::GetStat(loadout).GetStat(bonus.stat), without + expected);
    }
}

TEST_F(StatTest, EveryStatIsExplainedWhateverValuesItIsGiven) {
    for (const StatType type : EnumValues<StatType>()) {
        // A single value is given even to stats whose text uses several, and no placeholder may be
        // left over.
        EXPECT_EQ(StatDisplay::GetStatExplain(type, 5).find('{'), std::string::npos) << EnumName(type);
    }
    const std::string text = StatDisplay::GetStatExplain(StatType::CC_Hero_Slow, {11, 22, 33});
    EXPECT_TRUE(text.find("11") != std::string::npos && text.find("33") != std::string::npos) << text;
}

}  // namespace
}  // namespace game
