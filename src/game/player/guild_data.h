#pragma once

#include "game/player/game_data.h"

namespace game {

// What the player's own record remembers of guild life. The guild itself is in GuildCache.
class GuildData : public GameData {
public:
    // One day's purchases in the guild shop.
    struct Shop {
        int d = 0;             // day number, counted from 1970
        std::vector<int> l_b;  // slots bought

        bool IsBuy(int day, int idx) const;
        void Describe(Fields& f);
    };

    // This week's claimed rewards of the two guild dungeons.
    struct Dungeon {
        std::string l2;  // last claim
        std::vector<int> l_r;
        std::vector<int> l_r2;

        // Forgets the claims once their week is over.
        void CheckTimer(DateTime serverTime);
        void Describe(Fields& f);
    };

    static GuildData& info();
    void Check() override;
    void Describe(Fields& f);

    void BuyShop(int day, int idx);
    bool IsBought(int day, int idx) const;

    std::string l;  // last time a guild was joined; at first, when the record was made
    Shop s;
    Dungeon d;
};

}  // namespace game
