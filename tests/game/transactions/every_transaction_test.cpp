/*
 * Puts API transactions through three trials, one table row at a time: a refused read, a refused
 * write and a plain success. MakeLateGame builds a rich record, and Cases pairs each call with a
 * probe and the change it must show. After a failure the state must be as before, in memory and
 * again after a reload; after a success the change must survive the reload. Record and loadouts
 * are put back after each row, so no row builds on another. The table runs twice, with and without
 * saving on the device.
 */
#include <unistd.h>

#include "game/catalogue/hero_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/game_result.h"
#include "game/player/guild_life.h"
#include "game/transactions/transaction_test.h"

namespace game {
namespace {

using L = API::Listener;
using R = RewardType;
using Probe = std::function<std::int64_t()>;

// MakeLateGame plays and wins these three maps, because the cases for clear rewards and for Sotang
// need maps that are already cleared.
constexpr int kStage = 1001;
constexpr int kHeretic = 401;
constexpr int kGoldDungeon = 501;
// Learned in advance by MakeLateGame; the LearnAbility case then asks for the one numbered just
// below it.
constexpr int kGridStart = 144;
constexpr QuestType kDailyLogin{101};
constexpr QuestType kBingoQuest{601};
// For a case whose exact change depends on the balance or on chance.
constexpr std::int64_t kRises = std::numeric_limits<std::int64_t>::max();
// The two ends of the number range serve as marks, since no real change comes near them.
// ExpectSuccessIsKept then checks only the direction.
constexpr std::int64_t kFalls = std::numeric_limits<std::int64_t>::min();

// One transaction, something that it must change, and by how much.
struct Case {
    // The source text of the call, shown by SCOPED_TRACE when a check of this case fails.
    const char* name;
    std::function<void(L)> call;
    // Read once before the call and once after the reload. It has to look the value up afresh each
    // time, because the record is loaded anew in between.
    Probe probe;
    std::int64_t change;
};

// Both expressions are wrapped in lambdas, so arguments such as Stored() or Now() are evaluated
// when the case runs and not when the table is built. The name done in a call refers to the
// parameter of the first lambda. The cast lets a probe be a bool, a size or a count alike: a flag
// that turns true counts as 1, one that turns false as -1. Commas are fine inside parentheses, but
// a bare one would split the macro's arguments.
#define CASE(call, probe, change)                                                                          \
    Case {                                                                                                 \
#call,                                                                                             \
            [](L done) { API::call; },                                                                     \
                                    []() -> std::int64_t { return static_cast<std::int64_t>(probe); },     \
                                                                                                    change \
    }

QuestData& Quests() {
    return Record().quest;
}
int Missions(MissionType type) {
    return Quests().GetMissionCount(type);
}
// Counted as of now, so a use from an earlier period need not show.
int Uses(TimerType timer) {
    return Record().cost.GetTimerCount(timer, Now());
}
// Needs at least one item in store, which the two axes from MakeLateGame provide. The reference
// points into the record and must not be kept across a reload.
const ItemData::Item& Stored() {
    return Record().item.l_lamp.front();
}
// Needs an axe in use, since the result is dereferenced directly.
const ItemData::Item& InUse() {
    return *Record().item.GetItem(ItemType::Axe);
}

// A cleared run of the given map, with the map type looked up from the id. The 77 gold is an
// amount that the GameResult case can recognise exactly in the player's purse.
GameResult Victory(int mapID) {
    GameResult result;
    result.mapID = mapID;
    result.mapType = MapHelper::GetMapType(mapID);
    result.wave = 99;
    result.clear = true;
    result.record = 500;
    result.heroType = HeroHelper::First_Hero;
    result.listRewards = {Amount(R::Gold, 77)};
    return result;
}

// A record on which every transaction has something to do.
void MakeLateGame() {
    // The amounts fit the cases: four pets for MergePet, which takes places 0 to 3, three houses
    // for MergeHouse, two relics for SellAllRelics and two axes for DiscardUnderGradeItems. Giving
    // fewer would leave those cases short.
    API::GetRewards(
        {Amount(R::Exp, 500'000), Reward::GetReward(R::Hero, 500, 101), Reward::GetReward(R::Tower, 500, 601),
         Reward::GetReward(R::Item, 2, ItemType::Axe, ItemGrade::Epic, 5),
         Reward::GetReward(R::Pet, 4, kPet, PetGrade::Rare),
         Reward::GetReward(R::House, 3, kHouse, HouseGrade::Rare), Reward::GetReward(R::RandRelics, 2, 3)});
    // Plenty of each currency, so that no case fails for want of means; JoinGuild alone takes
    // 10'000 dia.
    for (const R type : {R::Gold, R::Dia, R::GuildPoint, R::GuildShopCoin, R::ItemLvUp,
                         R::ItemAbilityHeritage, R::GoldNugget, R::BingoFlower}) {
        API::GetRewards({Amount(type, 900'000)});
    }
    API::GetRewards({Amount(R::BingoTicket, 3), Amount(R::RouletteTicket, 3), Amount(R::BoardDice, 3)});
    for (const int mapID : {kStage, kHeretic, kGoldDungeon}) {
        Quests().PlayMap(Victory(mapID));
    }
    Quests().AchieveMission({{MissionType::_0, 1}}, Now());
    Record().hero.LearnAbility(kGridStart);
    Record().hero.sg.l = 3;
    // One growth is learned here for ResetSeasonGrowth to take back, and points are left over, so
    // that LearnRandSeasonGrowth has something to spend down to zero.
    Record().hero.sg.LearnRandom();
    // One use on the clock, which the ResetTimer case takes away again.
    Record().cost.DoTimer(TimerType::AD_Gold, Now());
    // Fills the shop, so that BuyDailyShop finds a product at place 2.
    Record().cost.ResetDailyShop(Now(), false, 1);
    // Comes after the pets have been given, since it refers to one by its place. Loadouts are kept
    // apart from the record, which is why the test saves and restores them separately.
    LocalSaving::GetInventory().EquipPet(HeroHelper::First_Hero, 0, 0);
}

// Changes are relative to the record from MakeLateGame, so an amount added or taken there can
// shift the numbers here. Some rows hold an edge case: SellHouse is also given 999, which no house
// has, and must sell just the other one, while ResetRelicsAD is given blank relics and must clear
// all three abilities.
std::vector<Case> Cases() {
    return {
        CASE(GetOnlyRewards({Amount(R::Gold, 5)}, done), Held(R::Gold), 5),
        CASE(InApp(ShopID::SeasonPass_2, done), Quests().sp24.p.isD, 1),
        CASE(InApp(ShopID::Pass_Hero_110, done), Quests().p_110.isB, 1),
        CASE(InApp(ShopID::PetInventory, done), Record().pet.s, kRises),
        CASE(HeroLvUp(HeroHelper::First_Hero, done), Record().hero.l_h[0].lv, 1),
        CASE(LearnAbility({kGridStart - 1}, done), Record().hero.l_ab3.size(), 1),
        CASE(ResetAbility(10, done), Held(R::Gold), kRises),
        CASE(ResetSeasonGrowth(Now(), done), Record().hero.sg.GetLvSum(), -1),
        CASE(LvUpSeasonGrowth(done), Record().hero.sg.l, kRises),
        CASE(LearnRandSeasonGrowth(true, done), Record().hero.sg.GetLeftPoint() == 0, 1),
        CASE(SuperAccount(done), Record().hero.l_h.size(), 23),
        CASE(TowerLvUp(UnitType::Tower_1, done), Record().tower.GetTower(UnitType::Tower_1)->lv, 1),
        CASE(LevelUpItem(ItemType::Axe, 3, done), InUse().lv, 3),
        CASE(ResetItemAD(ItemType::Axe, done), Held(R::Cube_Random), -1),
        CASE(ResetItemAD(ItemType::Axe, Stored(), done), InUse().l_ab.size(), kRises),
        CASE(LampItem(Stored(), InUse(), done), ToInt(InUse().g), 5),
        CASE(HeritageItem(Stored(), InUse(), done), Held(R::ItemAbilityHeritage), -1),
        CASE(DiscardItem(Stored(), done), Record().item.l_lamp.size(), -1),
        CASE(DiscardUnderGradeItems(ItemGrade::Epic, done), Missions(MissionType::_34), 2),
        CASE(SellPet({0, 1}, done), Record().pet.l_p.size(), -2),
        CASE(SellAllPet(PetGrade::Rare, done), Record().pet.l_p.size(), -3),
        CASE(MergePet({0, 1, 2, 3}, done), ToInt(Record().pet.l_p[0].g), 1),
        CASE(MergePetAll(PetGrade::Rare, done), Record().pet.l_p.size(), -3),
        CASE(UpgradePet(0, 2, done), Record().pet.GetPet(0)->l, 2),
        CASE(ResetPetAD(0, done), Held(R::Pet_Cube_Random), -1),
        CASE(ResetPetAD(0, PetData::Pet().Init(kPet, PetGrade::God), done), Record().pet.GetPet(0)->a.size(),
             kRises),
        CASE(SellRelics({0}, done), Record().relics.l_r.size(), -1),
        CASE(SellAllRelics(RelicsGrade::God, done), Record().relics.l_r.size(), -2),
        CASE(UpgradeRelics(0, 2, done), Record().relics.GetRelics(0)->l, 2),
        CASE(ResetRelicsAD(0, done), Held(R::Relics_Cube_Random), -1),
        CASE(ResetRelicsAD(0, RelicsData::Relics(), done), Record().relics.GetRelics(0)->l_ab.size(), -3),
        CASE(SellHouse({0, 999}, done), Record().house.l_h.size(), -1),
        CASE(SellAllHouse(HouseSort::Structure, HouseGrade::Rare, done), Record().house.l_h.size(), -3),
        CASE(MergeHouse({0, 1, 2}, done), ToInt(Record().house.l_h[0].g), 1),
        CASE(MergeHouseAll(HouseGrade::Rare, done), Record().house.l_h.size(), -2),
        CASE(UpgradeHouse(0, 3, done), Record().house.GetHouse(0)->l, 3),
        CASE(OpenBox_Pet(ShopID::Box_Pet, R::Dia, false, 5, 1, TimerType::PetBox_AD, Now(), done),
             Missions(MissionType::_26) + Missions(MissionType::_27), 5),
        CASE(OpenBox_Tower(ShopID::Box_Tower, R::AD, true, 1, TimerType::TowerBox_AD, Now(), done),
             Uses(TimerType::TowerBox_AD), 1),
        CASE(OpenBox_Item(ShopID::Box_Item, R::Dia, false, 2, TimerType::ItemBox_AD, Now(), done),
             Record().item.seq, 2),
        CASE(FirstBuyPackage(Now(), done), Record().cost.GetEtc(EtcType::FirstPurchase), 1),
        CASE(BuyDailyShop(2, done), Record().cost.dailyShop.l_p[2].b, 1),
        CASE(ResetDailyShop(Now(), true, 1, done), Record().cost.dailyShop.r_c, 1),
        CASE(ShopAD(ShopID::Shop_Dia_AD, TimerType::AD_Dia, Now(), false, done), Held(R::Dia), kRises),
        CASE(QuestAD(QuestSort::BingoMission, kBingoQuest, TimerType::BingoMission, Now(), done),
             Uses(TimerType::BingoMission), 1),
        CASE(BuyTicket(ShopID::Shop_Ticket_1, done), Held(R::Ticket), kRises),
        CASE(DoEtc(EtcType::FeedbackBonus, 1, {Amount(R::Dia, 100)}, done), Held(R::Dia), 100),
        CASE(GetRewardsWithTimer(ShopID::Pack_Event_AD, TimerType::EventShopAD, {{MissionType::_81, 1}},
                                 Now(), done),
             Missions(MissionType::_81), 1),
        CASE(DoTimer(TimerType::GuildBook, Now(), done), Uses(TimerType::GuildBook), 1),
        CASE(ResetTimer(TimerType::AD_Gold, done), Uses(TimerType::AD_Gold), -1),
        CASE(JoinGuild(Now(), 10'000, done), Held(R::Dia), -10'000),
        CASE(DonatePoint(30, done), Held(R::GuildPoint), -30),
        CASE(BuyGuildShop(GuildLife::Product(1, 1), done), Held(R::GuildShopCoin), kFalls),
        CASE(GetGuildDungeonReward(MapType::Guild_2, 0, Now(), done), Record().guild.d.l_r2.size(), 1),
        CASE(GuildCheat(Now(), done), (MainUiHelper::StringToDateTime(Record().guild.l) - DateTime()).Days(),
             -1),
        CASE(GetSeasonPassExtraBox(done), Quests().sp24.p.score, -50),
        CASE(BuySeasonPassScore(50, 10, done), Quests().sp24.p.score, 50),
        CASE(GetPassReward(PassSort::Normal, PassKind::Season, 201, done), Quests().sp24.p.l_n.size(), 1),
        CASE(GetAllPassReward(PassKind::Level, 999, done), Quests().l_p.l_n.size(), kRises),
        CASE(GetStageClearReward(kStage, done), Quests().GetMap(MapType::Stage_1)->l_s[0].l_r.size(), 3),
        CASE(GetFirstClearReward(kHeretic, 0, done), Quests().GetMap(MapType::Heretic_1)->l_s[0].l_r.size(),
             1),
        CASE(AchieveMission({{MissionType::_84, 2}}, Now(), done), Missions(MissionType::_84), 2),
        CASE(GetQuestScoreReward(QuestSort::HNewGrowth, {1, 0, 1}, done), Quests().n_h24.l_g.size(), 2),
        CASE(GetQuestAllReward(QuestSort::Daily, done), Quests().day.IsComplete(kDailyLogin), 1),
        CASE(GetQuestElementReward(QuestSort::Daily, kDailyLogin, done), Quests().day.IsComplete(kDailyLogin),
             1),
        CASE(Attend(1, Now(), done), Quests()._c.d, 1),
        CASE(Login(Now(), done), Quests().IsLoginDue(Now()), -1),
        CASE(GetRankReward(RankType::Rank_4Way, Quests().GetTier(RankType::Rank_4Way), 10, 3, done),
             ToInt(Quests().GetTier(RankType::Rank_4Way)), -1),
        CASE(BuyBingoTicket(3, done), Held(R::Dia), -450),
        CASE(DrawBingo(3, done), std::ranges::count(Quests().bingo13.l_b, 0), kFalls),
        CASE(ResetBingo(1, done), Quests().bingo13.r_cnt, 1),
        CASE(BingoShopExchange(210, done), Quests().bingo13.seed, kFalls),
        CASE(GetExtraBoxReward(ItemType::Bow, ItemGrade::Epic, done), Record().item.l_i.size(), 1),
        CASE(BuyRouletteTicket(2, done), Quests().roulette.ticket, 2),
        CASE(DrawRoulette(3, done), Quests().roulette.draw, 3),
        CASE(GetRouletteStackReward(45, done), Quests().roulette.l_g.size(), 1),
        CASE(BuyBoardTicket(2, done), Quests().board13.mission.buyTicket, 2),
        CASE(RollDice(5, 2, {Amount(R::Gold, 1)}, done), Quests().board13.d, -2),
        CASE(GetBoardStackReward(0, done), Quests().board13.l_g.size(), 1),
        CASE(GameStart(kStage, Now(), done), Held(R::Ticket), kFalls),
        CASE(GameStart(kGoldDungeon, Now(), done), Uses(TimerType::Dungeon_Gold_1), 1),
        CASE(GameResult(Victory(kStage), Now(), done), Held(R::Gold), 77),
        CASE(Sotang(kStage, 0, Now(), done), Held(R::Ticket), -5),
        CASE(Sotang_RewardDungeon(kGoldDungeon, 0, Now(), done), Held(R::Gold), 500),
        CASE(ChangeNick(done), Record().cost.GetEtc(EtcType::NickChange), 1),
        CASE(ChangeCountry(SystemLanguage{ToInt(Record().lan) + 1}, done), ToInt(Record().lan), 1),
        CASE(InviteCode(Now(), done), Held(R::Dia), 200),
        CASE(GetInviteReward(2, {}, done), Record().cost.GetEtc(EtcType::Friend_Reward_3), 1),
    };
}

// The parameter is whether the record is saved on the device.
class EveryTransaction : public TransactionTest, public testing::WithParamInterface<bool> {
protected:
    // Depends on the user who is signed in, so it is worked out at each call.
    static std::filesystem::path LocalCopy() {
        return SaveFile(ServerManager::UserUniqueID() + "_path").path();
    }
    // Record, loadouts and BrandNew marks joined as text. The last two are not part of the record,
    // so a transaction that failed but still touched them would go unnoticed if the record alone
    // were compared.
    static std::string State() {
        return ServerData::ToJson(Record()) + Inventory::ToJson(LocalSaving::GetInventory()) +
               BrandNew::ToJson(LocalSaving::GetBrandNew());
    }

    // Makes what is stored the record in memory, as a restart would.
    void Restart() {
        Record().c = -1;
        // A failed assertion here leaves only this helper; the caller goes on and its own
        // comparisons then fail.
        ASSERT_TRUE(Await<CallBack_Load>([&](auto done) { server().StorageLoad(&owner, done); }).success);
    }

    // `blocked` is a file of the device that is out of reach meanwhile: without its copy the record must be
    // read from the backend, and without the temporary file it cannot be saved locally.
    void ExpectFailureChangesNothing(const Case& test, const char* refusedCall,
                                     const std::filesystem::path& blocked) {
        const std::string before = State();
        // Set aside because the copy itself may be the blocked file. It has to exist in both
        // modes, as copy_file throws without a source, and it also throws if the target is there
        // already; the rename below frees that name for the next call.
        const std::filesystem::path backup = Profile::folder() / "backup";
        std::filesystem::copy_file(LocalCopy(), backup);
        std::filesystem::remove(blocked);
        // The local copy is simply missing, but a missing temporary file would just be created. A
        // directory in its place prevents that, and with something inside it cannot be swept away
        // by a plain remove either.
        if (blocked != LocalCopy()) {
            std::filesystem::create_directories(blocked / "in the way");
        }
        faults().Refuse(refusedCall, backend::errors::kForbidden);
        const ApiCallBack result = Do(test.call);
        // The refusal is for the one call only. It has to be lifted, and the files put back,
        // before Restart, which needs to load the record itself.
        faults().Heal();
        std::filesystem::remove_all(blocked);
        std::filesystem::rename(backup, LocalCopy());
        EXPECT_FALSE(result.success) << refusedCall;
        // A refused transaction must not announce rewards that the player has not received.
        EXPECT_THAT(result.listRewards, testing::IsEmpty());
        // Compared inside EXPECT_TRUE, so a mismatch prints the refused call instead of two whole
        // records.
        EXPECT_TRUE(State() == before) << refusedCall;
        // The first comparison covers memory, the second what was stored: a call that reported
        // failure but had already saved its result would show up only after the reload.
        Restart();
        EXPECT_TRUE(State() == before) << refusedCall;
    }

    void ExpectSuccessIsKept(const Case& test) {
        const std::int64_t before = test.probe();
        EXPECT_TRUE(Do(test.call).success);
        // The change is measured after the reload, so one made in memory but not saved counts as
        // no change. For BuyBingoTicket, the dia loaded back must be 450 fewer than before the
        // call.
        Restart();
        const std::int64_t change = test.probe() - before;
        EXPECT_TRUE(test.change == kRises   ? change > 0
                    : test.change == kFalls ? change < 0
                                            : change == test.change)
            << change;
    }
};

TEST_P(EveryTransaction, AnswersOnceAndEitherDoesItsJobOrChangesNothing) {
    if (GetParam()) {
        SaveLocally();
        // Saving on the device runs into the blocked temporary file, and the error reported for it
        // is part of the trial.
        ExpectError("cannot write");
    }
    Arrange(MakeLateGame);
    // Loaded back before the copies are taken, so the starting point is the record as storage
    // returns it. Otherwise a detail that changes on the way through storage would look like the
    // work of the first transaction.
    Restart();
    // Full copies, not references, because every successful case alters the originals.
    const ServerData lateGame = Record();
    const Inventory loadouts = LocalSaving::GetInventory();
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        // Both failures come first, as they must leave the record untouched; the success changes
        // it and so goes last.
        ExpectFailureChangesNothing(test, "storage.read", LocalCopy());
        // The temporary file carries the process id in its name. The test runs in the same process
        // as the code that saves, so both arrive at the same path.
        ExpectFailureChangesNothing(test, "storage.write",
                                    fmt::format("{}.{}.new", LocalCopy().string(), getpid()));
        ExpectSuccessIsKept(test);
        // Undoes the success in the record and in the loadouts. Without this the next case would
        // start with, say, its pets already sold or its currency spent.
        Arrange([&] {
            const std::int64_t saves = Record().c;
            Record() = lateGame;
            Record().c = saves;
            LocalSaving::GetInventory() = loadouts;
        });
    }
}

// The empty prefix leaves only the mode in the test's name. Bool yields false first, so the run on
// the backend comes before the one on the device.
INSTANTIATE_TEST_SUITE_P(, EveryTransaction, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "OnTheDevice" : "OnTheBackend"; });

}  // namespace
}  // namespace game
