#pragma once

#include <string>

namespace game {

// How a guild reads: its level, its crest and the time since a member was last seen.
class GuildDisplay {
public:
    static std::string GetGuildLvString(int lv);
    static std::string GetIcon(int lv);
    // "3 hours ago", from a backend time stamp such as "2025-07-04T18:05:09Z".
    static std::string GetLastDate(const std::string& timestamp);
};

}  // namespace game
