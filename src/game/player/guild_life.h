#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>
#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"
#include "game/player/guild_extra.h"
#include "game/player/rank_data.h"
#include "game/player/shop_offer.h"
#include "services/backend/replies.h"

namespace game {

class GuildCache;

// The rules of guild life that read the records: the shop's offers, the wait between guilds, the members'
// records and what the guild records on its leaderboards.
class GuildLife {
public:
    // One offer of the guild shop.
    struct Product : ShopOffer {
        Product(int pID, int accountLv);

        Reward GetReward() const;
        // For the whole count.
        int GetPrice() const;
        RewardType GetPriceType() const;

        int day = 0;  // the day it was rolled for
        int idx = 0;  // its slot
    };

    static bool IsMe(std::string_view uid);

    // A player may join one guild a day: how long is left until the next join, zero when it may join now.
    static TimeSpan TimeUntilAbleToJoin(DateTime now);
    static bool CheckAbleToJoin(DateTime now) { return TimeUntilAbleToJoin(now) <= TimeSpan::Zero(); }
    // Updates the red dot of the guild quests.
    static void CheckTicker();

    // What the master records of the guild on its leaderboards, as of now. The dungeon boards go by the
    // members read, so none of them is recorded before a member read, and the averages only for more than
    // four members.
    static std::vector<GuildRankData> GetRankRecords(GuildCache& guild, DateTime now);

    // One member's record as the backend lists it; a damaged record reads as a fresh one.
    static MemberExtra ReadMember(const services::GuildMember& row);
    // Refills the cache's member list, and answers whether it could.
    static void ReadMembers(const Tracked* owner, std::function<void(bool)> callBack);
    // The same, handing on the rows as the backend listed them; none when the read failed.
    using MemberRows = std::optional<std::vector<services::GuildMember>>;
    static void ReadMemberRows(const Tracked* owner, std::function<void(const MemberRows&)> callBack);
    // Changes the player's own member record. The backend takes it whole, so it is read afresh first; when
    // that fails nothing is written, lest a blank one wipe the guest book and the dungeon records.
    static void EditMyExtraData(const Tracked* owner, std::function<void(MemberExtra&)> change,
                                std::function<void(bool)> callBack);
};

}  // namespace game
