#pragma once

#include "game/catalogue/battle_types.h"
#include "game/foundation/date_time.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/relics_data.h"
#include "game/player/tower_data.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace game {

// All that a battle needs to know of the player and the chosen map, copied out of the record when the battle
// is prepared, so that the battle never reads the record itself.
struct OutGameData {
    // Fills in the default loadout, for a battle that starts without the lobby.
    void Init();
    // The level at which the player owns a tower; 0 when not at all.
    int GetTowerLv(UnitType towerType) const;
    // The player's item of that type, or else a plain new one.
    ItemData::Item GetItem(ItemType itemType) const;
    // The very first battle.
    bool IsTuto() const { return mapType == MapType::Tuto && stage == 0; }
    // Whether this battle is one of those stages of the tutorial map.
    bool IsTuto(std::initializer_list<int> stages) const {
        return mapType == MapType::Tuto && std::ranges::find(stages, stage) != stages.end();
    }

    HeroData::Hero _hero;
    int _skin = 0;
    std::string _nick;
    int _accountLv = 0;
    int _dropItemLv = 0;

    int mapID = 0;
    MapType mapType = MapType::None;
    int stage = 0;
    // The day's and the week's choices among the map's templates, wave tables and layouts.
    int dailyDungeonPrefab = 0;
    int dailyDungeonChart = 0;
    int dailyDungeonObstruction = 0;
    int guildDungeon2Chart = 0;

    int rank = 0;  // on the map's leaderboard, before the battle
    RankTier tier{};
    int rerollCnt = 0;            // buff rerolls beyond the usual three
    int _playCnt = 0;             // battles the account has finished
    int _lose_consequently = 0;   // losses in a row on this stage
    int _stage_winMinusLose = 0;  // on normal stages
    int _stagePlayCnt = 0;        // wins on this map
    float startTime = 0;          // on the real clock
    float _record = 0;            // the best so far in this mode
    bool _noAds = false;
    bool _speed = false;  // the speed package
    bool _exp2x = false;
    DateTime _time;       // server time
    bool _ev200 = false;  // bosses drop event tokens
    int _lan = 43;        // country number; 43 is none
    // The storage is full, so such drops will not be granted.
    bool _petMax = false;
    bool _relicsMax = false;
    bool _ev_goldNugget = false;

    std::vector<TowerData::Tower> l_eTowers;  // equipped, in order
    std::vector<TowerData::Tower> l_AllTowers;
    std::vector<ItemData::Item> l_items;  // equipped
    std::vector<ItemData::Item> l_AllItems;
    std::vector<HeroData::Ability> l_ab;
    std::vector<HeroData::SeasonGrowth::Ability> l_sg;
    std::vector<PetData::Pet> l_pets;
    std::vector<HouseData::House> l_house;
    std::vector<RelicsData::Relics> l_relics;  // without the empty slots
};

}  // namespace game
