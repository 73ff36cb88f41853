#pragma once

#include <map>
#include <utility>

namespace game {

// The guild levels of the level chart: the points each needs, and what each opens.
class GuildHelper {
public:
    // How the backend counts a guild's points.
    static constexpr int PointType = 0;

    static int GetGuildLv(int point);
    // The points and the threshold of the next level.
    static std::pair<int, int> GetGuildNeedPoint(int point);
    // The guild level that opens each shop slot; slots count from 1.
    static std::map<int, int> GetShopNeedLv();
    static int GetGuildMemberLimit(int lv);
};

}  // namespace game
