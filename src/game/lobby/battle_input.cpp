/*
 * Gathers what a battle must know of the player into one OutGameData before it starts.
 * DescribeAccount fills in the facts that hold on any map, and a loadout is then laid over them:
 * MakeBattleInput takes the player's own hero, towers and items, while the two dungeon functions
 * go through Lend, which replaces them with level 1 copies of a given set. The account facts come
 * from the server's record, the choice of hero from LocalSaving. DescribeAccount has to run first,
 * since Lend works on its result and MakeBattleInput reads the mapType that it sets.
 */
#include "game/lobby/battle_input.h"

#include "engine/scene/time.h"
#include "game/battle/maps/dungeon_data.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/ranking_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/tower_helper.h"
#include "game/player/etc.h"
#include "game/player/house_rules.h"
#include "game/player/inventory.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/pet_rules.h"
#include "game/player/relics_rules.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/player/tower_deck.h"
#include "game/player/unlocks.h"

namespace game {
namespace {

// Keeps the order but not the slot numbers: {A, empty, B} becomes {A, B}, so B moves from index 2
// to index 1. Slots that are all empty give an empty vector.
template <class Entry>
std::vector<Entry> WithoutGaps(const std::vector<std::optional<Entry>>& slots) {
    std::vector<Entry> entries;
    for (const std::optional<Entry>& slot : slots) {
        if (slot) {
            entries.push_back(*slot);
        }
    }
    return entries;
}

// What holds in every battle, also in the dungeons that lend their loadout.
OutGameData DescribeAccount(int mapID, int stage, DateTime now) {
    const ServerData& record = ServerManager::Get();
    OutGameData data;
    data.mapID = mapID;
    data.mapType = MapHelper::GetMapType(mapID);
    data.stage = stage;
    data.startTime = static_cast<float>(Time::Now(Clock::Real));
    data._time = now;
    data._nick = ServerManager::GetNickName();
    data._lan = ToInt(record.lan);
    data._dropItemLv = ItemRules::GetItemLvByAccountLv();
    data._playCnt = record.quest.p;
    // A player without progress on this type of map has no entry, and then _stagePlayCnt and
    // _record keep the values that OutGameData starts with.
    if (const QuestData::Map* progress = record.quest.GetMap(data.mapType)) {
        data._stagePlayCnt = progress->GetClearCount(mapID);
        data._record = progress->r;
    }
    data._ev200 = Unlocks::IsOpen(TutoType::Lobby_Quest) && !MapHelper::IsInfiniteStageMode(mapID);
    data._noAds = record.cost.IsNoAds();
    data._speed = record.cost.IsPackage(ShopID::AddSpeed);
    data._exp2x = record.cost.IsExp2x(now);
    // Full means at the limit, not over it: with s at 30, the 30th pet already sets the flag. The
    // pet limit is stored in the player's record, whereas that of the relics is a constant.
    data._petMax = std::ssize(record.pet.l_p) >= record.pet.s;
    data._relicsMax = std::ssize(record.relics.l_r) >= RelicsData::Storage;
    return data;
}

std::vector<TowerData::Tower> NewTowers(const std::vector<UnitType>& types) {
    std::vector<TowerData::Tower> towers;
    towers.reserve(types.size());
    for (const UnitType type : types) {
        towers.emplace_back(type, /*pieces=*/1, /*level=*/1);
    }
    return towers;
}

std::vector<ItemData::Item> NewItems(const std::vector<ItemType>& types) {
    std::vector<ItemData::Item> items;
    items.reserve(types.size());
    for (const ItemType type : types) {
        items.emplace_back(type, ItemGrade::Normal, /*level=*/1);
    }
    return items;
}

// Everything is new and at level 1, so that nothing the player owns takes part.
OutGameData Lend(OutGameData data, const Loading::Guild2Data& loadout) {
    // Account facts such as _noAds and _exp2x stay the player's own. Skin, pets, houses and relics
    // are not touched here, nor were they filled in by DescribeAccount.
    data._hero = HeroData::Hero(loadout.hero, /*pieces=*/1);
    data._accountLv = 1;
    data.l_eTowers = NewTowers(loadout.l_towers);
    // Here the l_All lists hold the whole catalogue, while MakeBattleInput fills them with what
    // the player owns.
    data.l_AllTowers = NewTowers(TowerHelper::GetAllTowers());
    data.l_items = NewItems(loadout.l_items);
    data.l_AllItems = NewItems(ItemHelper::GetAllItems());
    return data;
}

}  // namespace

OutGameData MakeDailyDungeonInput(int mapID, int stage, DateTime now) {
    constexpr int kDailyRank = 10;
    DailyDungeonData today;
    // Init must run before the fields of today are read. It gets the same now as DescribeAccount,
    // so the choices and the recorded time belong to one day.
    today.Init(now);
    OutGameData data = Lend(DescribeAccount(mapID, stage, now), {today.hero, today.towers, today.items});
    // Rank and tier are fixed for this dungeon, whatever the player's own standing.
    data.rank = kDailyRank;
    data.tier = RankTier::Challenger;
    data.dailyDungeonPrefab = today.mapLook;
    data.dailyDungeonChart = today.chart;
    data.dailyDungeonObstruction = today.obstruction;
    return data;
}

OutGameData MakeGuildDungeon2Input(int mapID, int stage, DateTime now, const Loading::Guild2Data& loadout) {
    GuildDungeon2Data thisWeek;
    thisWeek.Init(now);
    OutGameData data = Lend(DescribeAccount(mapID, stage, now), loadout);
    data.guildDungeon2Chart = thisWeek.chart;
    return data;
}

void AddWornLoadout(OutGameData& data, UnitType heroType) {
    data.l_eTowers = WithoutGaps(TowerDeck::GetEquipTowerDatum(heroType));
    data.l_pets = WithoutGaps(PetRules::GetEquipPets(heroType));
    data.l_house = WithoutGaps(HouseRules::GetEquips(heroType));
    data.l_relics = WithoutGaps(RelicsRules::GetEquips());
}

OutGameData MakeBattleInput(int mapID, int stage, DateTime now) {
    const ServerData& record = ServerManager::Get();
    const UnitType heroType = LocalSaving::GetInventory().e_hero;
    const HeroData::Hero* hero = record.hero.GetHero(heroType);
    // The selection is stored locally and the heroes in the server's record, so the two can
    // disagree. The dereference further down relies on Fail not returning.
    if (!hero) {
        Fail("The selected hero, {}, is not the player's", ToInt(heroType));
    }

    OutGameData data = DescribeAccount(mapID, stage, now);
    data._hero = *hero;
    data._skin = LocalSaving::GetInventory().GetEquippedSkin(heroType);
    data._accountLv = record.hero.GetAccountLv();
    AddWornLoadout(data, heroType);
    data.l_AllTowers = record.tower.l_t;
    data.l_items = ItemRules::GetEquipItemDatum(heroType);
    // Equipped items mark an empty slot by the type None and not by an empty optional, so
    // WithoutGaps does not fit them.
    std::erase_if(data.l_items, [](const ItemData::Item& item) { return item.t == ItemType::None; });
    data.l_AllItems = record.item.l_i;
    data.l_ab = record.hero.l_ab3;
    data.l_sg = record.hero.sg.l_i;

    data._lose_consequently = LocalSaving::GetEtc().GetLoseCnt(data.mapType, stage);
    data._stage_winMinusLose = record.quest.m;
    data.rank = -1;
    data.tier = record.quest.GetTier(RankingHelper::GetRankType(mapID));
    data.rerollCnt = record.hero.GetSkinAbility(SkinStat::InGameReroll);
    data._ev_goldNugget = Unlocks::IsNormalStageOpen(TutoType::SeasonGrowth);
    return data;
}

}  // namespace game
