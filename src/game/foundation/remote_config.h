#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// The switches and dates that the server can change without an update. Blank until the title scene has
// fetched it.
struct RemoteConfig {
    struct Data {
        template <class Fields>
        void Describe(Fields& field) {
            field("v", v);
            field("hero_ban", hero_ban);
            field("tower_ban", tower_ban);
            field("M", M);
        }

        std::string v;
        std::vector<int> hero_ban;
        std::vector<int> tower_ban;
        bool M = false;  // Maintenance: nobody gets past the title.
    };

    // The newest version, then "1" when updating to it is compulsory.
    std::vector<std::string> GetVersion() const;

    std::string version_aos;  // "version/flag"
    std::string version_ios;
    bool iOS_Inspection = false;  // The build is under store review.
    bool b_guild = false;
    bool b_dailydungeon = false;
    std::string stage_start;  // When the newest stages open.
    std::string stage_start_2;
    std::string ev_board_end;
    std::string ev_bingo_end;
    std::string medusa_ban;  // Unit types, '/'-separated.
    std::string local_save;  // The countries whose players save locally, '/'-separated.
    Data data;
};

}  // namespace game
