#pragma once

#include "game/player/local_data.h"
#include "game/player/reward.h"

#include <utility>

namespace game {

// The outcome of a battle, on its way from the result screen to the lobby, which writes it into the record.
// It lives in memory only.
class GameResult : public LocalData<GameResult> {
public:
    struct Mission {
        MissionType t{};
        int c = 0;
        bool operator==(const Mission&) const = default;
    };

    // Kills that quest houses may count.
    struct Etc {
        int id = 0;  // a tower type, or the RangeType of the hero's weapon
        int c = 0;
        bool operator==(const Etc&) const = default;
    };

    // Fills `listMission`. Stages are numbered from 1 here.
    void SetMission(int monKill, int bossKill, MapType map, int stageNumber, UnitType hero, int seconds,
                    bool complete);
    // Fills `listEtc` from the battle's kills by killer.
    void SetEtc(const std::vector<std::pair<UnitType, int>>& dictKill, int rangeType);
    // Counts an ad and doubles the currencies and keys among the rewards.
    void DoubleAD();
    // Makes a copy of this the pending result.
    void Save() override;

    // The result that waits for the lobby; null when none is waiting.
    static GameResult* Pending();
    static bool IsPending() { return Pending() != nullptr; }
    static void ClearPending();

    std::vector<Reward> listRewards;
    MapType mapType{};
    int mapID = 0;
    int stage = 0;
    int wave = 0;
    bool clear = false;
    int mapEtc = 0;  // the mode's event points
    UnitType heroType{};
    int heroLv = 0;
    int accountLv = 0;
    int ads = 0;
    std::int64_t record = 0;  // the mode's score
    int rank_p = 0;           // leaderboard placing before the battle
    RankTier tier{};
    int lose_consequently = 0;  // losses in a row on this stage before the battle
    int time = 0;               // seconds
    std::vector<UnitType> e_towers;
    std::vector<HouseType> e_house;
    std::vector<Mission> listMission;  // each type at most once
    std::vector<Etc> listEtc;
};

}  // namespace game
