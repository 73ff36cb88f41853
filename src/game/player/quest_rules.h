#pragma once

#include <vector>
#include "game/catalogue/player_types.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/date_time.h"
#include "game/player/reward.h"

namespace game {

// What a package of the running event gives, the running event, as the remote configuration times it, and the
// scores of the passes, as the records have them.
class QuestRules {
public:
    // What a package gives, as it is sold. An event's package holds the tickets of every event, and only
    // those of the running event are sold.
    static std::vector<Reward> GetPackageRewards(ShopID shopID);

    // When the event ends, as the remote configuration has it.
    static DateTime EventTime();
    static TimeSpan GetEventLeftTime(DateTime serverTime);
    static bool IsEventEnd(DateTime serverTime);
    // -1 for the pass of a hero not owned. The season pass keeps its own score and reads 0 here.
    static int GetPassScore(PassKind passKind);
};

}  // namespace game
