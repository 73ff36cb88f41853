#pragma once

#include "game/player/game_data.h"

namespace game {

// Owned pets. Each has a basic stat and up to four abilities, which grow with its grade and level.
class PetData : public GameData {
public:
    struct Pet {
        struct Ab {
            struct Lv {
                int r = 0;  // which of the stat's values in Chart_Stat this level rolled
                void Describe(Fields& f);
            };

            StatType t{};
            std::vector<Lv> l;  // one entry per level

            void Init(StatType stat);
            void LvUp() { Add(); }
            void Add();
            int lv() const { return static_cast<int>(l.size()); }
            float GetValueSum() const;
            // The value of each level.
            std::vector<float> GetValueTuple() const;
            void Describe(Fields& f);
        };

        static constexpr int MAX_LV = 15;

        // A level-0 pet with a random basic stat, or with the given one.
        Pet& Init(UnitType type, PetGrade grade);
        Pet& Init(UnitType type, PetGrade grade, StatType main);
        // Adds the abilities and ability levels that are due; never takes any away.
        void SetLv(int lv);
        // Rolls every ability afresh.
        void ResetAD();
        // The level that counts.
        int _l() const { return l < MAX_LV ? l : MAX_LV; }
        void Describe(Fields& f);

        std::int64_t id = 0;
        UnitType t{};
        PetGrade g{};
        int l = 0;     // level
        StatType b{};  // basic stat
        std::vector<Ab> a;
    };

    static PetData& info();
    void Check() override;
    void Describe(Fields& f);

    Pet* GetPet(std::int64_t id);
    const Pet* GetPet(std::int64_t id) const;
    Pet& AddPet(Pet pet);
    void RemovePet(const std::vector<std::int64_t>& l_id);
    // Frees the locks and loadout slots of pets that are gone.
    void CheckRemoved() const;

    std::vector<Pet> l_p;  // newest first
    int s = 0;             // storage size
    std::int64_t seq = 0;  // id of the next pet
};

}  // namespace game
