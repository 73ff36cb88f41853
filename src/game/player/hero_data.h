#pragma once

#include "game/player/game_data.h"

#include <array>

namespace game {

// Owned heroes and skins, the account's experience, and its two growth systems: the ability grid and
// season growth.
class HeroData : public GameData {
public:
    struct Hero {
        Hero() = default;
        // The first of the pieces becomes the hero.
        Hero(UnitType type, int pieces) : t(type), cd(pieces - 1) {}

        bool IsAbleToLvUp() const;
        // Returns the new level, or 0 when it cannot rise.
        int LvUp();
        void Describe(Fields& f);

        UnitType t{};
        int lv = 1;
        int cd = 0;  // spare pieces
        int p = 0;   // battles played, which is the score of the hero's pass
    };

    // A learned node of the ability grid.
    struct Ability {
        int id = 0;

        // Its row of Chart_AbilityPage; -1 when the grid has no such node.
        int GetAbType() const;
        StatType GetStatType() const;
        float GetValue() const;
        void Describe(Fields& f);
    };

    // Each growth level gives a point to spend on a random ability; they may be reset once a month.
    struct SeasonGrowth {
        struct Ability {
            int i = 0;  // row of Chart_SeasonGrowth
            int l = 0;  // level

            StatType GetStatType() const;
            std::vector<float> GetValues() const;
            void Describe(Fields& f);
        };

        int l = 0;                 // growth level
        std::vector<Ability> l_i;  // learned
        std::string m;             // last reset

        const Ability* GetAb(int id) const;
        int GetLvSum() const;
        int GetLeftPoint() const;
        // Null when every ability is at its maximum.
        const Ability* LearnRandom();
        void ResetGrowth(DateTime time);
        bool IsResetAble(DateTime serverTime) const;
        // Whether the gold nuggets held pay for the next growth level.
        bool IsTicker() const;
        void Describe(Fields& f);
    };

    struct AccountLv {
        int lv = 1;
        int need = 0;          // exp that this level takes in all
        std::int64_t exp = 0;  // exp gained within it
    };

    // The level from which exp is counted in `exp2`, and the highest level.
    static constexpr std::array<int, 2> MAX_ACCOUNT_LV{200, 250};

    static HeroData& info();
    void Check() override;
    void Describe(Fields& f);

    Hero* GetHero(UnitType t);
    const Hero* GetHero(UnitType t) const;
    bool IsHero(UnitType t) const;
    // Grants pieces. A new hero gets a badge and a copy of the selected hero's loadouts.
    void AddHero(UnitType t, int cd);

    void AddExp(std::int64_t amount);
    // Level 200 is never reported: 199 leads to 201.
    AccountLv GetAccountLvTuple() const;
    int GetAccountLv() const;

    void AddSkin(int skin);
    bool IsSkin(int skin) const;
    // What one skin with that bonus gives.
    static int _outStat(SkinStat stat);
    // What all owned skins give together.
    int GetSkinAbility(SkinStat stat) const;

    bool IsActive(int id) const;
    void LearnAbility(int id);
    void ResetAbility();
    // Ability points not yet spent.
    int GetAbilityCount() const;

    std::vector<Hero> l_h;
    std::vector<int> l_s;  // skins
    std::int64_t exp = 0;
    std::int64_t exp2 = 0;
    std::vector<Ability> l_ab3;
    SeasonGrowth sg;
};

}  // namespace game
