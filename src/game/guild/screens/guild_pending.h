#pragma once

#include <string>

#include "game/player/fields.h"

namespace game {

// Guild steps that went halfway: the backend took its part, the player's record or the guild has not had
// its own yet. They are kept on the device, for each account, and finished before the guild screens are
// used again, so that neither points nor the founding fee go astray.
struct GuildPending {
    // Guild points that left the player's record but have not yet reached the guild.
    struct Donation {
        std::string guild;  // the guild they were meant for
        int point = 0;
        void Describe(Fields& f);
    };

    // A guild the player founded whose founder's record, fee and join date are still to be written.
    struct Founding {
        std::string guild;
        bool memberStored = false;  // the founder's member record is in the guild
        void Describe(Fields& f);
    };

    Donation donation;
    Founding founding;

    static GuildPending Load();
    void Save() const;
    void Describe(Fields& f);
};

}  // namespace game
