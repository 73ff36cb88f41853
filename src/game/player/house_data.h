#pragma once

#include "game/player/game_data.h"

namespace game {

class Reward;

// Owned camp furnishings (structures, consumables and backgrounds), and the kills that quest houses count.
class HouseData : public GameData {
public:
    struct House {
        struct Ab {
            StatType t{};

            void Init(StatType stat) { t = stat; }
            float GetValueSum() const;
            void Describe(Fields& f);
        };

        // A level-0 house with a random basic stat, or with the given one.
        House& Init(HouseType type, HouseGrade grade);
        House& Init(HouseType type, HouseGrade grade, StatType basic);
        // Adds the abilities that the grade is due; never takes any away.
        void SetGrade(HouseGrade grade);
        void SetLv(int lv) { l = lv; }
        void Describe(Fields& f);

        std::int64_t id = 0;
        HouseType t{};
        HouseGrade g{};
        int l = 0;     // level
        StatType b{};  // basic stat
        std::vector<Ab> a;
    };

    struct Quest {
        int t = 0;  // whose kills: a tower type, or the hero's RangeType
        int k = 0;  // kills not yet paid for
        void Describe(Fields& f);
    };

    HouseData();

    static HouseData& info();
    void Check() override;
    void Describe(Fields& f);

    House* GetHouse(std::int64_t id);
    const House* GetHouse(std::int64_t id) const;
    House& AddHouse(HouseType t, HouseGrade g);
    House& AddHouse(House house);
    void RemoveHouse(const std::vector<std::int64_t>& l_id);
    // Frees the locks and camp slots of houses that are gone.
    void CheckRemoved() const;

    int GetKill(int type) const;
    // Counts the kills if one of the placed houses has that quest.
    void AddKill(const std::vector<HouseType>& e_house, int type, int kill);
    // Takes one round of kills off every finished quest and returns the rewards for the caller to grant.
    std::vector<Reward> CheckKillReward();

    std::vector<House> l_h;  // newest first
    std::vector<int> l_s;    // storage size by HouseSort
    std::int64_t seq = 0;    // id of the next house
    std::vector<Quest> l_q;
};

}  // namespace game
