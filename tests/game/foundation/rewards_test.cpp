#include "driver/targets.h"
#include "engine/render/sprite.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/reward_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/item_rules.h"
#include "game/player/reward_tables.h"
#include "game/player/shop_rules.h"
#include "support/record_test.h"
#include "support/reward_checks.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// What the stand-ins for the collection's popups were asked to show.
std::vector<std::string> asked;

// Created by class name from a replaced template, it notes the offer instead of drawing it.
class FakeOffer : public PackageOfferScreen {
    void SetUi(ShopID shopID) override { asked.push_back(Format("offer {0}", shopID)); }
};
REGISTER_COMPONENT(FakeOffer);

class FakeContents : public BoxContentsScreen {
    void SetUi(const Reward& reward) override { asked.push_back(EnumName(reward.rewardType)); }
};
REGISTER_COMPONENT(FakeContents);

// Picks the thing whose number is 1000 plus the number of questions so far.
class FakeChoice : public RewardChoiceScreen {
public:
    // Keeps the answer back until the test calls it, so the test decides when a question is
    // settled.
    std::function<void()> pick;

private:
    // Starts a new entry that the SetGrade calls complete, so it has to be called before them.
    void SetCount(int count, int max) override { asked.push_back(Format("{0}/{1}", count, max)); }
    void SetGrade(ItemGrade grade, int level, std::function<void(ItemType)> done) override {
        Offer(Format(" item {0} lv {1}", grade, level), done);
    }
    void SetGrade(HeroGrade grade, std::function<void(UnitType)> done) override {
        Offer(Format(" hero {0}", grade), done);
    }
    void SetGrade(TowerGrade grade, std::function<void(UnitType)> done) override {
        Offer(Format(" tower {0}", grade), done);
    }
    void SetGrade(RelicsGrade grade, std::function<void(RelicsData::Relics)> done) override {
        asked.back() += Format(" relic {0}", grade);
        // Relics have no number to hand out here, so the answer is a default value.
        pick = [done] { done({}); };
    }

    template <class Thing>
    void Offer(const std::string& what, std::function<void(Thing)> done) {
        asked.back() += what;
        // The number is worked out when the pick is made, before done can bring up another
        // question: the first question gives 1001.
        pick = [done] { done(Thing{1000 + static_cast<int>(asked.size())}); };
    }
};
REGISTER_COMPONENT(FakeChoice);

std::vector<Reward> Parse(std::initializer_list<const char*> texts) {
    std::vector<Reward> rewards;
    for (const char* text : texts) {
        rewards.push_back(Reward::GetReward(text));
    }
    return rewards;
}

using Rewards = RecordTest;

TEST_F(Rewards, TextsKeepOnlyTheIdsThatTheirTypeUses) {
    // Expected are count, id, id2, id3 and id4. "11/2" has no id and gets -1, and "20/2/7011/3"
    // has no level and gets 1. "21/1/5/2/9/9/9" loses its surplus numbers, the 25 row turns 20
    // into 21, and the 80 row puts its 4 into id3 and leaves id2 at 0.
    const std::pair<const char*, std::array<int, 5>> cases[]{
        {"3/5/7", {5, 0, 0, 0, 0}},
        {"1/-300", {-300, 0, 0, 0, 0}},
        {"11/2", {2, -1, 0, 0, 0}},
        {"21/1/5/2/9/9/9", {1, 5, 2, 0, 0}},
        {"20/2/7011/3", {2, 7011, 3, 1, 0}},
        {"20/1/7011/3/15", {1, 7011, 3, 15, 0}},
        {"25/1/7011/3/20", {1, 7011, 3, 21, 0}},
        {"80/1/2/4/0/1", {1, 2, 0, 4, 1}},
    };
    for (const auto& [text, expected] : cases) {
        const Reward r = Reward::GetReward(text);
        EXPECT_EQ((std::array{static_cast<int>(r.count), r.id, r.id2, r.id3, r.id4}), expected) << text;
    }
    EXPECT_EQ(Reward::GetReward("80/1/2/4/0/1").relics().g, RelicsGrade{4});
    // A type without a count is refused. Surplus parts are dropped only after they have been read,
    // so the "x" at the end still throws.
    for (const char* broken : {"", "1", "1/1.5", "1/1/1/1/1/1/x"}) {
        EXPECT_THROW(Reward::GetReward(broken), Error) << broken;
    }
    EXPECT_EQ(RewardDisplay::GetIcon(Reward::GetReward("26/1/2/305")), "RandomItem_R_R5_3");
    EXPECT_EQ(RewardDisplay::GetTag(Reward::GetReward("21/1/5/2")), Lan::Get("Str_Etc"));
}

TEST_F(Rewards, AppearOneByOneAndExplainThemselves) {
    Templates::Replace("Popup_ItemList", R"(<Overlay class="FakeContents"/>)");
    // Five cells first, then three: the second call must replace the first list, not add to it.
    ShopPopups::ShowRewardPopup(Parse({"1/1", "1/2", "1/3", "1/4", "1/5"}));
    ShopPopups::ShowRewardPopup(Parse({"1/300", "20/1/7011/3/15", "14/2/4"}));
    const Node* popup = PopUpManager::GetFrontPopup()->node();
    // The first cell is there at once, and the others follow with time.
    EXPECT_EQ(popup->AllInChildren<UiRewardElement>(false).size(), 1u);
    Wait(1);
    EXPECT_EQ(TextOf("list"), "300 Lv 15 2");
    // Of the three rewards, one shows a grade.
    EXPECT_EQ(driver::FindVisible("grade").size(), 1u);

    Play("tap cell#2; expect tName [Elite]; expect tTag Item");
    EXPECT_FALSE(IsVisible("oItemList"));
    Play("tap Popup_RewardInfo/close; tap cell#3; tap oItemList");
    EXPECT_THAT(asked, ElementsAre("RandPet"));
    EXPECT_THAT(RewardDisplay::GetExplain(Reward::GetReward("14/2/4")), HasSubstr("<color=#00F5C2>"));
}

TEST_F(Rewards, ANewLegendOffersItsPackageOnceHeroesFirst) {
    Templates::Replace("Popup_NewPackage", R"(<Overlay class="FakeOffer"/>)");
    // Taken from the catalogue, so the first chart row always names a real legend tower.
    const int tower = ToInt(TowerHelper::GetGradeTowers(TowerGrade::Legend).at(0));
    // Row 1 belongs to the tower and rows 2 to 5 to heroes, with the unit's number in Etc. Hero
    // 119 has no row and so no offer, and hero 102 brings none although row 4 lists it.
    ChartManager::UseText(
        Chart::Chart_Shop,
        Format("ID,Pack_Type,Etc,Pack_Limit\n1,1,{0},5\n2,8,108,5\n3,8,111,5\n4,8,102,5\n5,8,117,5", tower));
    std::vector<Reward> granted{Reward::GetReward(RewardType::Tower, 1, tower)};
    TowerData::info().AddTower(UnitType{tower}, 1);
    // Hero 111 comes twice but is offered once. The offers follow the order of the heroes granted,
    // 111 as row 3 and then 108 as row 2, and the tower comes last although it was granted first.
    for (const int hero : {111, 102, 108, 111, 119}) {
        HeroData::info().AddHero(UnitType{hero}, 1);
        granted.push_back(Reward::GetReward(RewardType::Hero, 1, hero));
    }
    granted.push_back(Reward::GetReward(RewardType::Hero, 1, 117));  // Not marked as new.

    // The second grant adds nothing to the list, because the first has used up the units' mark as
    // new.
    for (int grant = 0; grant < 2; ++grant) {
        ShopPopups::ShowRewardPopup(granted);
        // Closes the reward popup and then one offer after another, until nothing is open.
        while (PopUpManager::ClosePopUp()) {
        }
        EXPECT_THAT(asked, ElementsAre("offer 3", "offer 2", "offer 1"));
    }
}

TEST_F(Rewards, APackageAsksForEveryPickAndStoresThem) {
    Templates::Replace("Popup_SelectReward", R"(<Overlay class="FakeChoice"/>)");
    const Tracked owner;
    int finished = 0;
    // The questions come by kind, not in list order: items, heroes, towers, relics. The counter
    // runs down over a whole kind, so the tower lines with 2 and 1 picks give 3/3, 2/3 and 1/3.
    // The lines "1/5" and "22/9/0" ask nothing.
    ShopPopups::CheckSelectionPackage(
        Parse({"82/1/4", "32/2/1", "1/5", "24/2/3", "22/9/0", "32/1/2", "42/1/0"}), &owner,
        [&] { ++finished; });
    while (UIPopUp* popup = PopUpManager::GetFrontPopup()) {
        EXPECT_EQ(finished, 0);
        // Hidden before the answer, since answering can bring up the next question at once and
        // hiding afterwards would close that one.
        popup->HideUI();
        // The pick is moved out before it runs, because the next question may store a new one in
        // the same field meanwhile. Should a question set none, the empty function throws instead
        // of repeating the old answer.
        std::exchange(popup->node()->Get<FakeChoice>()->pick, {})();
    }
    EXPECT_THAT(asked, ElementsAre("2/2 item 3 lv 21", "1/2 item 3 lv 21", "1/1 hero 0", "3/3 tower 1",
                                   "2/3 tower 1", "1/3 tower 2", "1/1 relic 4"));
    EXPECT_EQ(finished, 1);
    // Numbers follow the order of the questions: items 1001 and 1002, the hero 1003, towers 1004
    // to 1006.
    EXPECT_THAT(LocalSaving::GetEtc().rewardSelection.l_items, ElementsAre(ItemType{1001}, ItemType{1002}));
    EXPECT_THAT(LocalSaving::GetEtc().rewardSelection.l_towers,
                ElementsAre(UnitType{1004}, UnitType{1005}, UnitType{1006}));
}

TEST_F(Rewards, ABoxGetsDearerAndBetterWithPurchases) {
    ChartManager::UseText(Chart::Chart_Shop,
                          "ID,Price,Reward_1,Reward_2,Reward_3,Reward_4\n110,10/20/30,1/1,2/2,,3/3");
    ChartManager::UseText(Chart::Chart_BoxPer,
                          "ID,MaxLv,Exp,Lv_1,Lv_2,Lv_3\n110,3,10/30/60,1,0/1,0/0/1\n"
                          "120,2,5,1/0/0H0,0/0/0H1\n130,2,5,0/1,0/1\n131,2,5,,0/0/1");
    // Reading stops at the first empty column, so Reward_4 behind the gap is not counted.
    EXPECT_EQ(RewardTables::GetPackageRewards(ShopID::Box_Item).size(), 2u);
    // Purchases add up: 9 is below the first step of 10, one more reaches level 1, 30 in total
    // reaches level 2, and 130 stays there because MaxLv is 3. Each level has its own price, 10,
    // 20 or 30.
    for (const auto& [bought, level] : {std::pair{9, 0}, {1, 1}, {20, 2}, {100, 2}}) {
        CostData::info().AddShop(ShopID::Box_Item, bought);
        EXPECT_EQ(ShopRules::GetPrice(ShopID::Box_Item), 10 * (level + 1));
        // A level's column lists one weight per grade, and here the whole weight lies on the grade
        // with the level's own number.
        EXPECT_EQ(ShopHelper::OpenItemBox(ShopID::Box_Item, level), ItemGrade{level});
    }
    std::set<std::pair<RewardType, int>> mixed;
    for (int draw = 0; draw < 40; ++draw) {
        // In row 120 the weights after the H belong to heroes: "1/0/0H0" can give only a normal
        // tower, "0/0/0H1" only a hero.
        EXPECT_EQ(TowerHelper::GetTowerGrade(UnitType{ShopHelper::OpenTowerBox(ShopID::Box_Tower, 0).type}),
                  TowerGrade::Normal);
        EXPECT_EQ(ShopHelper::OpenTowerBox(ShopID::Box_Tower, 1).rewardType, RewardType::Hero);
        EXPECT_EQ(ShopHelper::OpenPetBox(ShopID::Box_Pet, 0, 1).rewardType, RewardType::Pet);
        // Rows 130 and 131 share this draw. At the first level 131 is empty, so a pet is certain;
        // at the second, pets of grade 1 and houses of grade 2 both have weight, and the repeats
        // let both turn up.
        const BoxPrize prize = ShopHelper::OpenPetBox(ShopID::Box_Pet, 1, 1);
        mixed.emplace(prize.rewardType, prize.grade);
    }
    EXPECT_THAT(mixed, ElementsAre(std::pair(RewardType::Pet, 1), std::pair(RewardType::House, 2)));
}

TEST_F(Rewards, AnItemsValuesFollowGradeLevelAndRoll) {
    // Level 1 gives 10 * 1.15 = 11.5 and level 2 gives 10 * 1.25 = 12.5. Both come out as 12,
    // because halves go to the even neighbour.
    ChartManager::UseText(Chart::Chart_Item, "ID,Atk\n1,10");
    ChartManager::UseText(Chart::Chart_Grade,
                          "ID,Att_Basic,Att_LvUp,AbilityStat,AbilityValue\n0,15,10,8/13,1.5/4");
    ItemData::Item item(ItemType{1}, ItemGrade::Normal, 1);
    EXPECT_EQ(ItemRules::GetItemAtt(item), 12) << "11.5";
    item.lv = 2;
    EXPECT_EQ(ItemRules::GetItemAtt(item), 12) << "12.5";
    item.lv = 400;
    item.rand = 100;
    // A roll of 100 adds a tenth. At the full 10 per level, 399 steps would add 3,990; the 3,190
    // shows that high levels add less.
    EXPECT_FLOAT_EQ(ItemRules::GetStatValue(item, StatType{4}), 1.1f * (15 + 3190));
    item.l_ab = {{.t = StatType{13}}, {.t = StatType{9}}};
    // Stat 13 is second in "8/13", so its value is the second of "1.5/4". Stat 9 is not in the
    // grade's list and throws, while a slot past the end gives an empty stat.
    EXPECT_EQ(ItemRules::GetItemAbility(item, 0).second, 4);
    EXPECT_THROW(ItemRules::GetItemAbility(item, 1), Error);
    EXPECT_EQ(ItemRules::GetItemAbility(item, 2).first, StatType{});
}

TEST_F(Rewards, ItemsComeOnlyFromTheirSourcesAndGrades) {
    // Uses the shipped item chart, so it has to run before the replacements below.
    const std::vector<ItemData::Item> picked = ItemRules::PickRandItem(3, ItemSort::MainWeapon);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_THAT((std::array{picked[0].t, picked[1].t, picked[2].t}),
                ElementsAre(ItemType::Axe, ItemType::Wand, ItemType::Spear));

    // Item 4 has Available 2 and is left out everywhere. Grade 0 sets no bound, as item 1 turns up
    // for Mystery and for God, while item 2 with 5 turns up for Epic but not for Normal. An
    // unknown source such as "junk" is passed over.
    ChartManager::UseText(Chart::Chart_Item,
                          "ID,Sort,Grade,Available,Acquisition,Box_Rand\n"
                          "1,1,0,1,Box/junk,0\n2,2,5,1,All,1\n3,2,0,1,1/Rank_10,1\n4,1,0,2,All,1");
    ChartManager::UseText(Chart::Chart_MapManager, "ID,ItemDrop\n1,Map_2\n2,");
    using enum ItemAcquisition;
    EXPECT_THAT(ItemHelper::GetCandidates(Box, ItemGrade::Mystery), ElementsAre(ItemType{1}));
    EXPECT_THAT(ItemHelper::GetCandidates(Map_2, ItemGrade::Epic), ElementsAre(ItemType{2}, ItemType{3}));
    EXPECT_EQ(ItemHelper::GetAllItems(All).size(), 3u);
    // The last argument asks for items with Box_Rand set; item 1 has 0 there, and finding no
    // candidate is an error.
    EXPECT_THROW(ItemHelper::GetRandItem(Box, ItemGrade::Normal, true), Error);
    EXPECT_EQ(ItemHelper::GetMapRandDrop(1, ItemGrade::Normal, ItemSort::Helmet), ItemType{3});
    // A map without drops is a normal case and gives None.
    EXPECT_EQ(ItemHelper::GetMapRandDrop(2, ItemGrade::Normal), ItemType::None);
    // Item 1 is the one main weapon and comes from Box alone, so the repeats check that listing
    // Map_2 as well does not lead to a miss.
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(ItemHelper::GetRandDrop({Box, Map_2}, ItemGrade::God, ItemSort::MainWeapon), ItemType{1});
    }
}

TEST_F(Rewards, EveryShippedRewardAndItemCanBeShown) {
    for (const RewardType type : EnumValues<RewardType>()) {
        EXPECT_TRUE(Sprite::Exists(RewardDisplay::GetRewardIcon(type))) << EnumName(type);
        // Equal texts would mean that name and explanation come from the same entry.
        EXPECT_NE(RewardDisplay::GetRewardName(type), RewardDisplay::GetRewardExplain(type));
    }
    for (const ItemType type : ItemHelper::GetAllItems()) {
        ExpectShowable(Reward::GetReward(RewardType::Item, 1, type, ItemGrade::God, 1));
    }
    for (const Chart chart : {Chart::Chart_Shop, Chart::Chart_ContentsReward}) {
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            // Covers the rewards of each row in both charts, so a new row is checked without
            // touching this test.
            std::ranges::for_each(RewardTables::GetRewards(row.id(), chart), ExpectShowable);
        }
    }
}

TEST_F(Rewards, EveryShippedBoxAndSourceHasSomethingToGive) {
    for (const ShopID box : {ShopID::Box_Item, ShopID::Box_Tower, ShopID::Box_Pet}) {
        // A million purchases reach the top level. Levels count from 0, so there must be exactly
        // one price more than that level's number.
        EXPECT_EQ(ChartManager::GetMaxIdx(Chart::Chart_Shop, box, "Price"),
                  ShopHelper::GetBoxLv(box, 1'000'000) + 1);
    }
    EXPECT_TRUE(ItemHelper::LV_CEIL_2().contains(ShopHelper::GetBoxLv(ShopID::Box_Item, 1'000'000)));
    // Passes through up to 2,495 purchases. The results do not matter; a level with nothing to
    // draw would throw.
    for (int draw = 0; draw < 500; ++draw) {
        ShopHelper::OpenItemBox(ShopID::Box_Item, ShopHelper::GetBoxLv(ShopID::Box_Item, draw * 5));
        ShopHelper::OpenTowerBox(ShopID::Box_Tower, ShopHelper::GetBoxLv(ShopID::Box_Tower, draw * 5));
        ShopHelper::OpenPetBox(ShopID::Box_Pet, ShopHelper::GetBoxLv(ShopID::Box_Pet, draw * 5), 1);
    }
    for (const ItemSort sort : EnumValues<ItemSort>()) {
        EXPECT_NO_THROW(ItemHelper::GetRandItem(ItemGrade::Normal, sort, true));
    }
    EXPECT_EQ(ShopHelper::GetInAppPrice(ShopID::Shop_Dia_1), "$0.99");
    // Without a package of its own, a new legend tower would have nothing to offer.
    for (const UnitType tower : TowerHelper::GetGradeTowers(TowerGrade::Legend)) {
        EXPECT_NE(ShopHelper::GetShopID(PackageType::TowerL, ToInt(tower)), ShopID::None);
    }
}

}  // namespace
}  // namespace game
