/*
 * Turns a finished battle into a GameResult. GetResult first has CollectRewards build one list
 * from the drops, the map's pay per wave and the pick-ups, then appends gifts, a key and the
 * tutorial's prize, and has DescribeBattle gather the facts. What is appended after CollectRewards
 * gets no gold or experience bonus. The map, the hero and the monster manager must still exist at
 * that moment, because they are read directly.
 */
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/item_helper.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/player/etc.h"
#include "game/player/game_result.h"
#include "game/player/local_saving.h"
#include "game/player/unlocks.h"
#include "game/player/user_option.h"

// What a finished battle is worth.

namespace game {
namespace {

constexpr int kLastTutorialStage = 2;
// A normal stage given up sooner than this does not count as a loss.
constexpr int kShortestCountedBattle = 60;
constexpr auto kGiftHouse = static_cast<HouseType>(218);
constexpr int kGiftSkin = 10101;

// A count of zero or less leaves no entry at all, so a map that pays no Dia does not show an empty
// reward.
void AddAmount(std::vector<Reward>& rewards, RewardType type, int64_t count) {
    if (count > 0) {
        rewards.push_back(Reward::GetReward(type, count));
    }
}

// The stats are percentages and the result is cut, not rounded: 250 gold with Pet_GoldUp at 25
// gives 250 * 1.25 = 312.5, stored as 312. Each call multiplies the counts again, so a list may
// pass through here only once.
void ApplyBonuses(std::vector<Reward>& rewards) {
    const float gold = 1 + StatManager::GetStat(StatType::Pet_GoldUp) / 100;
    const float exp = 1 + StatManager::GetStat(StatType::AccountExpUp) / 100;
    // Multiplies with the account's bonus instead of adding to it: 100 experience at +50% becomes
    // 100 * 1.5 * 2 = 300.
    const float doubling = GameManager::_outGameData()._exp2x ? 2 : 1;
    for (Reward& reward : rewards) {
        const auto count = static_cast<float>(reward.count);
        if (reward.rewardType == RewardType::Gold) {
            reward.count = static_cast<int64_t>(count * gold);
        } else if (reward.rewardType == RewardType::Exp) {
            reward.count = static_cast<int64_t>(count * exp * doubling);
        }
    }
}

// What a new player is given, so that each part of the lobby has something to show when it opens.
void AddFirstPlayGifts(std::vector<Reward>& rewards, const OutGameData& data) {
    // Gifts take the account's level, whereas dropped items take _dropItemLv.
    const auto addItem = [&](ItemType type) {
        rewards.push_back(Reward::GetReward(RewardType::Item, 1, type, ItemGrade::Normal, data._accountLv));
    };
    // _playCnt does not yet include the battle that just ended, hence the + 1: a feature that
    // needs 5 games gives its gift when _playCnt is 4.
    const auto opensNow = [&data](TutoType feature) {
        return data._playCnt + 1 == Unlocks::GamesNeeded(feature);
    };
    if (data._playCnt == 0) {
        addItem(ItemType::Bow);
    } else if (data._playCnt == 1) {
        rewards.push_back(Reward::GetReward(RewardType::Tower, 1, ToInt(UnitType::Tower_6)));
        addItem(ItemType::Boomerang);
    } else if (data._playCnt == 2) {
        AddAmount(rewards, RewardType::TowerKeyA, 1);
    } else {
        // These checks are independent, so features that open after the same battle give their
        // gifts together.
        if (opensNow(TutoType::Inventory_Pet)) {
            rewards.push_back(Reward::GetReward(RewardType::Pet, 1, UnitType::Pet_14, PetGrade::Rare));
        }
        if (opensNow(TutoType::HouseInfo_Equip)) {
            rewards.push_back(Reward::GetReward(RewardType::House, 1, kGiftHouse, HouseGrade::Rare));
        }
        if (opensNow(TutoType::Skin)) {
            rewards.push_back(Reward::GetReward(RewardType::Skin, 1, kGiftSkin));
        }
    }
}

// Keys come ever less often as the battles add up.
bool EarnsItemKey(int playCount) {
    // The interval switches at 100 and 200, so the gaps around those counts are uneven: keys come
    // at 96 and then 102, and at 198 and then 200.
    const int interval = playCount < 100 ? 4 : playCount < 200 ? 6 : 8;
    // Zero is ruled out by hand, because 0 % 4 is 0 and the very first battle would earn a key.
    return playCount > 0 && playCount % interval == 0;
}

// 2 without a weapon.
int WeaponRangeType(const OutGameData& data) {
    // The first main weapon in the equipped list decides. Empty slots are passed over before their
    // sort is looked up.
    for (const ItemData::Item& item : data.l_items) {
        if (item.t != ItemType::None && ItemHelper::GetItemSort(item.t) == ItemSort::MainWeapon) {
            return ToInt(ItemHelper::GetRangeType(item.t));
        }
    }
    return 2;
}

// Has to run after CollectRewards: map.GetRecord is read here, and the gold mine's record depends
// on the pick-ups already carrying their bonus.
GameResult DescribeBattle(const OutGameData& data, EndResult endResult) {
    const Map& map = *MapManager::GetMap();
    GameResult result;
    result.mapType = data.mapType;
    result.mapID = data.mapID;
    result.stage = data.stage;
    result.wave = MapManager::GetWave().wave;
    result.clear = endResult == EndResult::Win;
    result.mapEtc = map.GetEtc();
    result.record = map.GetRecord(endResult);
    result.time = MapManager::GetTimer();
    result.heroType = HeroManager::GetHero()->unitType;
    result.heroLv = data._hero.lv;
    result.accountLv = data._accountLv;
    result.rank_p = data.rank;
    result.tier = data.tier;
    result.lose_consequently = data._lose_consequently;
    for (const TowerData::Tower& tower : data.l_eTowers) {
        result.e_towers.push_back(tower.t);
    }
    for (const HouseData::House& house : data.l_house) {
        result.e_house.push_back(house.t);
    }
    const MonsterManager& monsters = *MonsterManager::instance();
    // The mission gets the stage counted from 1, so stage 0 goes in as 1.
    result.SetMission(monsters.monKillCnt, monsters.bossKillCnt, data.mapType, data.stage + 1, data._hero.t,
                      result.time, result.clear);
    result.SetEtc(BattleManager::GetKill(), WeaponRangeType(data));
    return result;
}

}  // namespace

// The order matters: drops and map pay are raised first, then the pick-ups on their own, and only
// then are the two joined. Joining them earlier would give the pick-ups the bonus twice.
std::vector<Reward> GameManager::CollectRewards(int wave) {
    const OutGameData& data = _outGameData();
    std::vector<Reward> rewards;
    for (const auto& [type, grade] : l_getItems) {
        rewards.push_back(Reward::GetReward(RewardType::Item, 1, type, grade, data._dropItemLv));
    }
    if (!data._petMax) {
        for (const auto& [type, grade] : l_getPets) {
            rewards.push_back(Reward::GetReward(RewardType::Pet, 1, type, grade));
        }
    }
    if (!data._relicsMax) {
        for (const RelicsData::Relics& relics : l_relics) {
            rewards.push_back(Reward::GetReward(RewardType::Relics, relics));
        }
    }

    const Map& map = *MapManager::GetMap();
    // Rounded here, before the bonus: 2.4 a wave over 3 waves is 7.2 and becomes 7, which a +50%
    // bonus turns into 10.5 and so into 10. At wave 0 none of these three adds an entry.
    AddAmount(rewards, RewardType::Exp, RoundToInt(map.ResultExp() * static_cast<float>(wave)));
    // Widened before the multiplication, so a large product does not overflow an int.
    AddAmount(rewards, RewardType::Gold, int64_t{map.ResultGold()} * wave);
    AddAmount(rewards, RewardType::Dia, RoundToInt(map.ResultDia() * static_cast<float>(wave)));
    rewards.insert(rewards.end(), map.GetMapRewards().begin(), map.GetMapRewards().end());
    ApplyBonuses(rewards);
    // In place, because the gold mine's record counts the bonus too.
    ApplyBonuses(listRewards);
    rewards.insert(rewards.end(), listRewards.begin(), listRewards.end());
    return rewards;
}

GameResult GameManager::GetResult(EndResult endResult) {
    const OutGameData& data = _outGameData();
    const bool isTutorial = data.mapType == MapType::Tuto;
    std::vector<Reward> rewards = instance()->CollectRewards(MapManager::GetWave().wave);
    AddFirstPlayGifts(rewards, data);
    // Goes by the battles finished before this one, and pays whether this one was won or lost.
    if (!isTutorial && EarnsItemKey(data._playCnt)) {
        AddAmount(rewards, RewardType::ItemKeyA, 1);
    }
    if (isTutorial && data.stage == kLastTutorialStage && endResult == EndResult::Win) {
        AddAmount(rewards, RewardType::Dia, 25);
        AddAmount(rewards, RewardType::Gold, 100);
        LocalSaving::GetOption().OpenChat(true);
    }

    GameResult result = DescribeBattle(data, endResult);
    result.listRewards = std::move(rewards);
    result.ads = instance()->_ads;
    // The tutorial is counted however short it was. On Stage_1 the comparison is strict, so a time
    // of exactly 60 is not counted, and other map types are not counted here at all.
    if (isTutorial || (data.mapType == MapType::Stage_1 && result.time > kShortestCountedBattle)) {
        LocalSaving::GetEtc().Play(data.mapType, data.stage, result.clear);
    }
    return result;
}

}  // namespace game
