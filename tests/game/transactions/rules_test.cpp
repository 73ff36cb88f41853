/*
 * Runs reward, shop, quest and game-result calls against the test server and checks what they
 * grant, what they leave in the player's record and what happens when they are refused, fail or
 * are repeated. A test brings the record into a known state with Give or Arrange, sends a call
 * through Do, which waits for the answer, and compares the answer's reward lines with the balances
 * in Record(). The calls of one test share a record, so the expected amounts depend on their
 * order.
 */
#include "game/catalogue/ability_helper.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/lists.h"
#include "game/player/etc.h"
#include "game/player/game_result.h"
#include "game/player/reward_tables.h"
#include "game/player/shop_rules.h"
#include "game/transactions/transaction_test.h"

namespace game {
namespace {

using L = API::Listener;
using R = RewardType;
using testing::ElementsAre;
using testing::IsEmpty;

using Rules = TransactionTest;

// Counts entries, not amounts: a single Gold line with a count of 10 adds 1.
std::int64_t Lines(const ApiCallBack& result, R type) {
    return std::ranges::count(result.listRewards, type, &Reward::rewardType);
}

// The grants of 1, 10 and 100 must all arrive, hence 111. The first callback starts the grant of
// 10 before it throws, so running it again would raise both the calls and the gold.
TEST_F(Rules, OverlappingTransactionsAllCountAndAThrowingCallbackRunsOnce) {
    const std::int64_t gold = Held(R::Gold);
    int calls = 0;
    ExpectError("clumsy");
    API::GetOnlyRewards({Amount(R::Gold, 1)}, {&owner, [&](const ApiCallBack&) {
                                                   ++calls;
                                                   API::GetOnlyRewards({Amount(R::Gold, 10)}, {});
                                                   Fail("clumsy");
                                               }});
    {
        // Destroyed at the end of this block, before Wait lets the answer arrive. Its callback
        // must then stay silent, though the 100 gold is still granted.
        const Tracked closedScreen;
        API::GetOnlyRewards({Amount(R::Gold, 100)}, {&closedScreen, [&](const ApiCallBack&) { ++calls; }});
    }
    Wait(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Held(R::Gold), gold + 111);
}

TEST_F(Rules, ARuleThatThrowsHalfWayLeavesNothingBehind) {
    SaveLocally();
    const std::string before = ServerData::ToJson(Record());
    ExpectError("nothing to pick");
    // The 5 gold stands before the tower that cannot be picked, so it may already be booked when
    // the rule throws. Comparing the whole record as JSON shows that this part is undone too.
    EXPECT_FALSE(Do([](L done) {
                     API::GetOnlyRewards({Amount(R::Gold, 5), Reward::GetReward(R::RandTower, 1, 9)}, done);
                 }).success);
    EXPECT_EQ(ServerData::ToJson(Record()), before);
}

TEST_F(Rules, LosingTheDevicesCopyInMidPlayLosesNoProgress) {
    SaveLocally();
    Give({Amount(R::Gold, 5)});
    // Removes the device's save between two grants. The second must still build on the first, 5 +
    // 1 = 6; a record started afresh would hold 1.
    std::filesystem::remove(SaveFile(ServerManager::UserUniqueID() + "_path").path());
    Give({Amount(R::Gold, 1)});
    EXPECT_EQ(Held(R::Gold), 6);
}

TEST_F(Rules, ARefusalSucceedsWithNothingGranted) {
    // Giving the difference leaves exactly 449, whatever the player starts with. A refusal differs
    // from a failure in that success stays true while the reward list is empty.
    Give({Amount(R::Dia, 449 - Held(R::Dia))});
    const ApiCallBack result = Do([](L done) { API::BuyBingoTicket(3, done); });
    EXPECT_TRUE(result.success);
    EXPECT_THAT(result.listRewards, IsEmpty());
    EXPECT_EQ(Held(R::Dia), 449);
}

TEST_F(Rules, RandomAndChosenRewardsBecomeConcreteThings) {
    // The choice has to be in place before the grant, because the SelectItemLv20 reward carries no
    // item type of its own.
    LocalSaving::GetEtc().SetItem({ItemType::Sword, ItemType::Bow});
    const API::Rewards granted =
        API::GetRewards({Reward::GetReward(R::SelectItemLv20, 2, 3), Reward::GetReward(R::RandPet, 2, 1),
                         Reward::GetReward(R::RandHero, 30, 0), Amount(R::RandomSkin, 5)});
    // Two items, two pets, thirty heroes and one skin make 35 lines in the order of the request.
    // That is why indexes 2 and 3 are the pets and back() is the skin.
    ASSERT_EQ(granted.size(), 2u + 2 + 30 + 1);
    EXPECT_EQ(Record().item.GetItem(ItemType::Bow)->lv, 21);
    EXPECT_EQ(Record().quest.GetMissionCount(MissionType::_62), 2);
    EXPECT_NE(granted[2].pet().id, granted[3].pet().id);
    EXPECT_EQ(Record().hero.GetHero(HeroHelper::First_Hero)->cd, 0);
    EXPECT_THAT(Record().hero.l_s, ElementsAre(granted.back().id));
    // With all skins owned there is none left to draw, so the reward turns into diamonds.
    Record().hero.l_s = HeroHelper::GetAllSkins();
    EXPECT_THAT(API::GetRewards({Amount(R::RandomSkin, 1)}), ElementsAre(Amount(R::Dia, 10'000)));
}

TEST_F(Rules, GrantedTicketsDoNotCountTheRefillTwice) {
    Arrange([] {
        Record().cost.SetReward(Amount(R::Ticket, 5));
        Record().cost.DoTimer(TimerType::Ticket, Now().AddMinutes(-70));
    });
    Give({Amount(R::Ticket, 5)});
    // 5 held + 5 given + 4 refilled in 70 minutes = 14. Five minutes later a fifth refill is due,
    // which fits one ticket per 15 minutes and shows that the grant did not restart the timer.
    EXPECT_EQ(Record().cost.GetTicket(Now()), 14);
    EXPECT_EQ(Record().cost.GetTicket(Now().AddMinutes(5)), 15);
}

TEST_F(Rules, OnlyTheFirstDiamondPackPaysTwice) {
    const Call buy = [](L done) { API::InApp(ShopID::Shop_Dia_3, done); };
    // Read from the table so that the test holds for any pack size; just the doubling is fixed
    // here.
    const std::int64_t pack = RewardTables::GetPackageRewards(ShopID::Shop_Dia_3)[0].count;
    EXPECT_THAT(Do(buy).listRewards, ElementsAre(Amount(R::Dia, 2 * pack)));
    EXPECT_THAT(Do(buy).listRewards, ElementsAre(Amount(R::Dia, pack)));
}

TEST_F(Rules, BrokenItemsPayWholeCubesAndCarryTheRestOnlyOnce) {
    Give({Reward::GetReward(R::Item, 3, ItemType::Axe, ItemGrade::Rare, 1), Amount(R::Cube_Select_Piece, 20),
          Amount(R::Cube_Random_Piece, 95)});
    // A copy, because breaking the items takes them out of the record and the last check hands in
    // the same item again.
    const ItemData::Item item = Record().item.l_lamp.front();
    ChartManager::UseText(Chart::Chart_Grade, "ID,Piece_9,Piece_10\n1,30,10\n");
    // Each Rare item gives 30 select and 10 random pieces. Select: 20 + 90 = 110, one cube and 10
    // left, a change of -10. Random: 95 + 30 = 125, one cube and 25 left, a change of -70.
    EXPECT_THAT(Do([](L done) { API::DiscardUnderGradeItems(ItemGrade::Rare, done); }).listRewards,
                ElementsAre(Amount(R::Cube_Select, 1), Amount(R::Cube_Random, 1),
                            Amount(R::Cube_Select_Piece, -10), Amount(R::Cube_Random_Piece, -70)));
    EXPECT_THAT(Do([&](L done) { API::DiscardItem(item, done); }).listRewards, IsEmpty());
}

TEST_F(Rules, SellingAllSparesTheLockedAndThoseInAnyPreset) {
    Give({Reward::GetReward(R::Pet, 4, kPet, PetGrade::Normal),
          Reward::GetReward(R::Pet, 1, kPet, PetGrade::Unique)});
    Inventory& inventory = LocalSaving::GetInventory();
    // The pet is equipped under preset 1 and preset 0 is made active again, so sparing it takes a
    // look beyond the current preset.
    inventory.SetPreset(HeroHelper::First_Hero, 1);
    inventory.EquipPet(HeroHelper::First_Hero, 1, 0);
    inventory.SetPreset(HeroHelper::First_Hero, 0);
    LocalSaving::GetBrandNew().ChangePetLock(2);
    Do([](L done) { API::SellAllPet(PetGrade::Rare, done); });
    // Pet 4 is the Unique one, above the Rare limit; 2 is locked and 1 is equipped. Pets 0 and 3
    // are sold.
    EXPECT_THAT(KeysOf(Record().pet.l_p, &PetData::Pet::id), ElementsAre(4, 2, 1));
}

TEST_F(Rules, MergingAllDoesNotMergeItsOwnResults) {
    Give({Reward::GetReward(R::Pet, 8, kPet, PetGrade::Normal),
          Reward::GetReward(R::Pet, 3, kPet, PetGrade::Rare)});
    const ApiCallBack result = Do([](L done) { API::MergePetAll(PetGrade::Rare, done); });
    EXPECT_EQ(Lines(result, R::Gold), 8);
    // Eight Normal pets make two Rare ones, four for each, which join the three given. These five
    // would be enough for another merge if results were merged in the same call.
    EXPECT_EQ(KeysOf(Record().pet.l_p, &PetData::Pet::g), std::vector(5, PetGrade::Rare));
}

TEST_F(Rules, BoxesClimbLevelsAndPayTheirGuarantees) {
    Give({Amount(R::ItemKeyA, 101), Amount(R::PetKeyA, 7), Amount(R::TowerKeyA, 22)});
    // Must be read before the opening, which raises the price.
    const int firstPrice = ShopRules::GetPrice(ShopID::Box_Item);
    const ApiCallBack items = Do([](L done) {
        API::OpenBox_Item(ShopID::Box_Item, R::ItemKeyA, false, 100, TimerType::ItemBox_AD, Now(), done);
    });
    EXPECT_EQ(Lines(items, R::Item), 100 + 3 + 1);
    EXPECT_GE(items.listRewards.back().item().g, ItemGrade::Mystery);
    EXPECT_EQ(Held(R::ItemKeyA), 1);
    EXPECT_GT(ShopRules::GetPrice(ShopID::Box_Item), firstPrice);

    // Puts the count at 139, so that a single opening reaches 140 and adds an Epic pet and an
    // Elite house after the drawn pet.
    Arrange([] { Record().cost.AddShop(ShopID::Box_Pet, 139); });
    const ApiCallBack pets = Do([](L done) {
        API::OpenBox_Pet(ShopID::Box_Pet, R::PetKeyA, false, 1, 1, TimerType::PetBox_AD, Now(), done);
    });
    ASSERT_EQ(pets.listRewards.size(), 3u);
    EXPECT_EQ(pets.listRewards[1].pet().g, PetGrade::Epic);
    EXPECT_EQ(pets.listRewards[2].house().g, HouseGrade::Elite);
    EXPECT_EQ(Held(R::PetKeyA), 0);

    const ApiCallBack towers = Do([](L done) {
        API::OpenBox_Tower(ShopID::Box_Tower, R::TowerKeyA, false, 22, TimerType::TowerBox_AD, Now(), done);
    });
    ASSERT_EQ(towers.listRewards.size(), 23u);
    EXPECT_EQ(TowerHelper::GetTowerGrade(UnitType{towers.listRewards.back().id}), TowerGrade::Legend);
}

TEST_F(Rules, SeasonGrowthCostsNothingOnceEveryAbilityIsAtItsMaximum) {
    Arrange([] {
        Record().hero.sg.l = 1'000'000;
        // Learns until nothing is left to learn. The gold set afterwards makes sure that the empty
        // answer is not due to a lack of money.
        while (Record().hero.sg.LearnRandom()) {
        }
        Record().cost.SetReward(Amount(R::Gold, 1'000'000'000));
    });
    EXPECT_THAT(Do([](L done) { API::LearnRandSeasonGrowth(true, done); }).list, IsEmpty());
    EXPECT_EQ(Held(R::Gold), 1'000'000'000);
}

TEST_F(Rules, ClaimsPayOnce) {
    Arrange([] { Record().quest.AchieveMission({{MissionType::_0, 1}}, Now()); });
    // The claims run in turn on one record, each twice in a row: the first must pay and the second
    // must succeed in paying nothing. Now() inside a lambda is read when the claim is made, not
    // when the list is built.
    const std::vector<Call> claims{
        [](L done) { API::GetPassReward(PassSort::Normal, PassKind::Season, 201, done); },
        [](L done) { API::GetAllPassReward(PassKind::Level, 999, done); },
        [](L done) { API::GetQuestElementReward(QuestSort::Daily, QuestType{101}, done); },
        [](L done) { API::GetQuestScoreReward(QuestSort::HNewGrowth, {0}, done); },
        [](L done) { API::GetRankReward(RankType::Rank_4Way, RankTier::Iron, 1, 7, done); },
        [](L done) { API::GetGuildDungeonReward(MapType::Guild_1, 2, Now(), done); },
        [](L done) { API::GetRouletteStackReward(45, done); },
        [](L done) { API::GetBoardStackReward(0, done); },
        [](L done) { API::ShopAD(ShopID::Shop_Dia_AD, TimerType::AD_Dia, Now(), true, done); },
    };
    for (const Call& claim : claims) {
        SCOPED_TRACE(&claim - claims.data());
        EXPECT_THAT(Do(claim).listRewards, testing::Not(IsEmpty()));
        EXPECT_THAT(Do(claim).listRewards, IsEmpty());
    }
}

TEST_F(Rules, DrawingAllBingoTicketsTurnsInFinishedCards) {
    Give({Amount(R::BingoTicket, 26)});
    Do([](L done) { API::DrawBingo(26, done); });
    EXPECT_EQ(Record().quest.bingo13.ticket, 0);
    EXPECT_GE(Record().quest.bingo13.r_cnt, 1);
    // The 26 draws used up the tickets, so one more draw is answered with -1 in etc.
    EXPECT_EQ(Do([](L done) { API::DrawBingo(1, done); }).etc, -1);
}

TEST_F(Rules, AResultThatIsSubmittedAgainAfterALostAnswerPaysOnce) {
    const HouseType questHouse = HouseHelper::GetHouseTypeByQuest(0);
    GameResult result;
    result.mapID = 1001;
    result.mapType = MapType::Stage_1;
    result.listRewards = {Amount(R::Pet_Cube_Select, 77)};
    result.e_house = {questHouse};
    result.listEtc = {{0, ChartManager::GetDataInt(Chart::Chart_Housing, questHouse, "Count")}};
    const Call submit = [&](L done) { API::GameResult(result, Now(), done); };
    // The write goes through but its answer is lost, so the caller sees a failure although the
    // result is stored. Sending the same result again must still list the rewards, yet leave 77
    // cubes and not 154.
    faults().LoseAnswer("storage.write");
    EXPECT_FALSE(Do(submit).success);
    faults().Heal();
    EXPECT_EQ(Do(submit).listRewards.size(), 2u);
    EXPECT_EQ(Held(R::Pet_Cube_Select), 77);
    EXPECT_EQ(Record().quest.p, 1);
}

}  // namespace
}  // namespace game
