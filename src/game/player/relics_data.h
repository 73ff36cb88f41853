#pragma once

#include "game/catalogue/relics_helper.h"
#include "game/player/game_data.h"

namespace game {

// Owned relics. Four are worn, one of each piece; two or four of one type or rune give a set bonus.
class RelicsData : public GameData {
public:
    struct Relics {
        struct Ab {
            StatType t{};
            int i = 0;  // the tower it strengthens, when it is about one tower
            int l = 0;  // level

            void Init(RelicsGrade g);
            float GetValueSum(RelicsGrade g) const;
            void LvUp() { ++l; }
            void Describe(Fields& f);
        };

        static constexpr int PIECES = RelicsHelper::PIECES;

        // Each makes a level-0 relic with three fresh abilities, and draws whatever it is not given.
        Relics& Init(RelicsType type, RuneType rune, RelicsGrade grade, int piece);
        Relics& Init(RelicsType type, RelicsGrade grade, int piece);
        Relics& Init(RelicsType type, RelicsGrade grade);
        Relics& Init(RelicsGrade grade);

        static RelicsType GetRandRelicsType();
        static int GetRandPiece();
        static RuneType GetRandRuneType(RelicsType type);

        // Every level gained goes to one of the abilities at random.
        void SetLv(int lv);
        // Rolls new abilities and spreads the level over them again.
        void ResetAD();
        void Describe(Fields& f);

        std::int64_t id = 0;
        RelicsType t{};
        RuneType r{};
        RelicsGrade g{};
        int l = 0;  // level
        int p = 0;  // piece, shown as A to D
        std::vector<Ab> l_ab;
    };

    // Not enforced here: a battle begun with this many relics brings none home.
    static constexpr int Storage = 200;

    static RelicsData& info();
    void Check() override;
    void Describe(Fields& f);

    Relics* GetRelics(std::int64_t id);
    const Relics* GetRelics(std::int64_t id) const;
    bool IsRelics(std::int64_t id) const;
    Relics& AddRelics(RelicsType t, RelicsGrade g, int p);
    Relics& AddRelics(Relics data);
    void RemoveRelics(const std::vector<std::int64_t>& l_id);
    // Frees the locks and loadout slots of relics that are gone.
    void CheckRemoved() const;

    std::vector<Relics> l_r;  // newest first
    std::int64_t seq = 0;     // id of the next relic
};

}  // namespace game
