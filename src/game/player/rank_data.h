#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/prelude.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What is stored beside a player's score on a leaderboard: the game, and the loadout that played it.
struct RankData {
    // The partner of a co-op game.
    struct Multi {
        std::string n;        // nickname
        SystemLanguage la{};  // flag
        void Describe(Fields& f);
    };

    RankData();
    // Throws when the text is not a record.
    static RankData FromJson(std::string_view text);
    std::string ToJson() const;
    void Describe(Fields& f);

    MapType t{};
    UnitType h{};                // hero
    int sk = 0;                  // skin
    std::vector<UnitType> l_p;   // pets
    std::vector<UnitType> l_t;   // towers
    std::vector<HouseType> l_h;  // houses
    std::vector<ItemType> l_i;   // items
    std::string n;               // nickname
    int w = 0;                   // wave reached
    int l = 0;                   // account level
    int h_l = 0;                 // hero level
    int s = 0;                   // stage, from 1
    std::int64_t r = 0;          // score
    SystemLanguage la;           // flag
    std::string e;               // a Multi as JSON; empty without a partner
    std::string v;               // app version
};

// What is stored beside a guild's score.
struct GuildRankData {
    RankType t{};
    std::string n;        // name
    SystemLanguage la{};  // flag
    int s = 0;            // score
    int p = 0;            // guild points
    void Describe(Fields& f);
};

}  // namespace game
