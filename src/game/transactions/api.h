#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "game/foundation/date_time.h"
#include "game/player/guild_life.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/relics_data.h"
#include "game/player/reward.h"

namespace game {

// How a transaction ended. One that refuses (the price is not held, the reward is already claimed) still
// succeeds, with no rewards.
struct ApiCallBack {
    bool success = false;
    // What was really granted, with every random kind drawn. Empty on failure.
    std::vector<Reward> listRewards;
    // Extras of the few transactions that say so.
    int etc = 0;
    std::vector<int> list;
};

// Who hears the outcome: `{this, [this](const ApiCallBack& result) { ... }}`, or `{}` for nobody. The
// callback runs exactly once, unless its owner is gone by then; the transaction goes ahead either way.
class ApiListener {
public:
    using Callback = std::function<void(const ApiCallBack&)>;

    ApiListener() = default;
    ApiListener(const Tracked* owner, Callback callBack) : callBack_(Owned(owner, std::move(callBack))) {}

    void operator()(const ApiCallBack& result) const {
        if (callBack_) {
            callBack_(result);
        }
    }

private:
    Callback callBack_;
};

// Every rule that changes the player's property. Each transaction loads the record, applies its rule and
// saves; they run one at a time, and one that fails leaves everything as it was. Most leave the tests of
// limits and claims to the screen that offers them, which must also block further taps until the answer
// comes.
class API {
public:
    using Rewards = std::vector<Reward>;
    using Ids = std::vector<std::int64_t>;
    using Listener = const ApiListener&;

    // Granting and the store.
    static void GetOnlyRewards(const Rewards& listRewards, Listener callBack);
    // A package whose purchase has completed. Always saved to the backend.
    static void InApp(ShopID shopID, Listener callBack);

    // Heroes and the account's growth.
    static void HeroLvUp(UnitType heroType, Listener callBack);
    // All of these nodes of the ability grid, or none.
    static void LearnAbility(const std::vector<int>& list, Listener callBack);
    static void ResetAbility(int dia, Listener callBack);
    static void ResetSeasonGrowth(DateTime serverTime, Listener callBack);
    // As many levels as the gold nuggets pay for; `etc` is their number.
    static void LvUpSeasonGrowth(Listener callBack);
    // `list` holds the abilities learned.
    static void LearnRandSeasonGrowth(bool all, Listener callBack);
    // For developers: experience, battles played and every hero.
    static void SuperAccount(Listener callBack);

    // Towers and items. A reroll without a copy costs a random cube; with one it keeps the copy's abilities.
    static void TowerLvUp(UnitType towerType, Listener callBack);
    static void LevelUpItem(ItemType t, int lv, Listener callBack);
    static void ResetItemAD(ItemType t, Listener callBack);
    static void ResetItemAD(ItemType t, const ItemData::Item& newItem, Listener callBack);
    // Takes the stored item `lamp` into use and breaks `origin`, the one it replaces.
    static void LampItem(const ItemData::Item& lamp, const std::optional<ItemData::Item>& origin,
                         Listener callBack);
    // The same, but `lamp` inherits the abilities of `origin`.
    static void HeritageItem(const ItemData::Item& lamp, const ItemData::Item& origin, Listener callBack);
    static void DiscardItem(const ItemData::Item& item, Listener callBack);
    static void DiscardUnderGradeItems(ItemGrade itemGrade, Listener callBack);

    // Pets, relics and houses. Selling all spares what is locked or in any preset; merging all only the
    // locked.
    static void SellPet(const Ids& l_petID, Listener callBack);
    static void SellAllPet(PetGrade grade, Listener callBack);
    static void MergePet(const Ids& l_id, Listener callBack);
    static void MergePetAll(PetGrade grade, Listener callBack);
    static void UpgradePet(std::int64_t petID, int up, Listener callBack);
    static void ResetPetAD(std::int64_t id, Listener callBack);
    static void ResetPetAD(std::int64_t id, const PetData::Pet& newPet, Listener callBack);
    static void SellRelics(const Ids& l_relicsID, Listener callBack);
    static void SellAllRelics(RelicsGrade grade, Listener callBack);
    static void UpgradeRelics(std::int64_t ID, int up, Listener callBack);
    static void ResetRelicsAD(std::int64_t id, Listener callBack);
    static void ResetRelicsAD(std::int64_t id, const RelicsData::Relics& newRelics, Listener callBack);
    static void SellHouse(const Ids& l_ID, Listener callBack);
    static void SellAllHouse(HouseSort sort, HouseGrade grade, Listener callBack);
    static void MergeHouse(const Ids& l_id, Listener callBack);
    static void MergeHouseAll(HouseGrade grade, Listener callBack);
    static void UpgradeHouse(std::int64_t ID, int up, Listener callBack);

    // Boxes. Pet and tower boxes that are paid with keys take every key held.
    static void OpenBox_Pet(ShopID shopID, RewardType costType, bool isAd, int count, int accountLv,
                            TimerType timerType, DateTime serverTime, Listener callBack);
    static void OpenBox_Tower(ShopID shopID, RewardType costType, bool isAd, int count, TimerType timerType,
                              DateTime serverTime, Listener callBack);
    static void OpenBox_Item(ShopID shopID, RewardType costType, bool isAd, int count, TimerType timerType,
                             DateTime serverTime, Listener callBack);

    // The shop, ads and use counters.
    static void FirstBuyPackage(DateTime serverTime, Listener callBack);
    static void BuyDailyShop(int idx, Listener callBack);
    static void ResetDailyShop(DateTime serverTime, bool isAds, int heroLv, Listener callBack);
    // One claim for a watched ad; with `isNoAds` all that are left today.
    static void ShopAD(ShopID shopID, TimerType timerType, DateTime serverTime, bool isNoAds,
                       Listener callBack);
    static void QuestAD(QuestSort sort, QuestType type, TimerType timerType, DateTime serverTime,
                        Listener callBack);
    static void BuyTicket(ShopID shopID, Listener callBack);
    static void DoEtc(EtcType etcType, int count, const Rewards& listRewards, Listener callBack);
    static void GetRewardsWithTimer(ShopID shopID, TimerType t, const MissionCounts& missionTypes,
                                    DateTime serverTime, Listener callBack);
    static void DoTimer(TimerType t, DateTime serverTime, Listener callBack);
    static void ResetTimer(TimerType t, Listener callBack);

    // The player's own side of guild life.
    static void JoinGuild(DateTime serverTime, int dia, Listener callBack);
    static void DonatePoint(int count, Listener callBack);
    static void BuyGuildShop(const GuildLife::Product& product, Listener callBack);
    static void GetGuildDungeonReward(MapType mapType, int idx, DateTime serverTime, Listener callBack);
    // For developers: lifts the wait before joining another guild.
    static void GuildCheat(DateTime serverTime, Listener callBack);

    // Passes, quests and other rewards for progress.
    static void GetSeasonPassExtraBox(Listener callBack);
    static void BuySeasonPassScore(int needScore, int needDia, Listener callBack);
    static void GetPassReward(PassSort sort, PassKind kind, int passID, Listener callBack);
    static void GetAllPassReward(PassKind kind, int score, Listener callBack);
    // Every wave reward reached on every stage of that map's type.
    static void GetStageClearReward(int mapID, Listener callBack);
    static void GetFirstClearReward(int mapID, int stage, Listener callBack);
    static void AchieveMission(const MissionCounts& quests, DateTime serverTime, Listener callBack);
    static void GetQuestScoreReward(QuestSort sort, const std::vector<int>& l_idx, Listener callBack);
    static void GetQuestAllReward(QuestSort sort, Listener callBack);
    static void GetQuestElementReward(QuestSort sort, QuestType questType, Listener callBack);
    static void Attend(int sort, DateTime serverTime, Listener callBack);
    static void Login(DateTime serverTime, Listener callBack);
    static void GetRankReward(RankType rankType, RankTier rankTier, int rank, int rotation,
                              Listener callBack);

    // The bingo, roulette and dice-board events.
    static void BuyBingoTicket(int cnt, Listener callBack);
    // One draw when `ticket` is 1, else until the tickets run out. `etc` is the last cell drawn, or -1.
    static void DrawBingo(int ticket, Listener callBack);
    static void ResetBingo(int addReset, Listener callBack);
    static void BingoShopExchange(int id, Listener callBack);
    static void GetExtraBoxReward(ItemType t, ItemGrade g, Listener callBack);
    static void BuyRouletteTicket(int cnt, Listener callBack);
    // `etc` is the place on the wheel of the last prize.
    static void DrawRoulette(int cnt, Listener callBack);
    static void GetRouletteStackReward(int id, Listener callBack);
    static void BuyBoardTicket(int cnt, Listener callBack);
    static void RollDice(int boardIdx, int cnt, const Rewards& listRewards, Listener callBack);
    static void GetBoardStackReward(int id, Listener callBack);

    // Battles, and sweeps ("Sotang") that pay for a stage without playing it.
    static void GameStart(int mapID, DateTime serverTime, Listener callBack);
    // Always goes to the backend. `result` is left as it is, so it can be submitted again after a failure.
    static void GameResult(const game::GameResult& result, DateTime serverTime, Listener callBack);
    static void Sotang(int parserID, int stage, DateTime serverTime, Listener callBack);
    static void Sotang_RewardDungeon(int parserID, int stage, DateTime serverTime, Listener callBack);

    // The account.
    static void ChangeNick(Listener callBack);
    static void ChangeCountry(SystemLanguage lan, Listener callBack);
    static void InviteCode(DateTime serverTime, Listener callBack);
    static void GetInviteReward(int idx, const Rewards& listRewards, Listener callBack);

    // What a nickname costs from the second change on.
    static constexpr int NICK_CHANGE_DIA = 100;

    // The rest are steps of transactions: they act on the record in memory, and save nothing.

    // Turns rewards into property, and returns what was really granted.
    static Rewards GetRewards(const Rewards& listRewards);
    static bool IsPassRewardAllGet(PassKind kind);
    // Sends the error report of a failed transaction.
    static void LogException(const std::exception& e);

private:
    static Rewards Shop_Dia_InApp(ShopID shopID);
    static void CheckPassClear(PassKind kind);
    // These remove the things and return what they are worth, not yet granted.
    static Rewards DiscardItem(const std::vector<ItemData::Item>& items);
    static Rewards SellPets(const std::vector<PetData::Pet>& listPets);
    static Rewards SellRelics(const std::vector<RelicsData::Relics>& listRelics);
};

}  // namespace game
