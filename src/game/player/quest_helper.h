#pragma once

#include "game/catalogue/player_types.h"
#include "game/catalogue/reward_type.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/date_time.h"

#include <vector>

namespace game {

class Reward;

// The catalogue of quests and passes, and the running event. Lists are in chart order.
class QuestHelper {
public:
    enum class EventType { Bingo, Roulette, Board };
    static constexpr EventType eType = EventType::Bingo;

    // What the running event is played with: the bingo's tickets, the roulette's, or the board's dice.
    static RewardType EventTicket();
    // Whether the reward is some event's tickets or dice.
    static bool IsEventTicket(RewardType type);
    // What a package gives, as it is sold. An event's package holds the tickets of every event, and only
    // those of the running event are sold.
    static std::vector<Reward> GetPackageRewards(ShopID shopID);

    // When the event ends, as the remote configuration has it.
    static DateTime EventTime();
    static TimeSpan GetEventLeftTime(DateTime serverTime);
    static bool IsEventEnd(DateTime serverTime);

    // The quests that a mission advances.
    static std::vector<QuestType> GetMissionQuest(MissionType mission);
    // The quests that a list shows.
    static std::vector<QuestType> GetChartQuests(QuestSort questSort);

    static std::vector<int> GetPassIds(PassKind passKind);
    // -1 for the pass of a hero not owned. The season pass keeps its own score and reads 0 here.
    static int GetPassScore(PassKind passKind);
    // The column of Chart_Pass that holds a track's rewards.
    static const char* GetRewardColumn(PassSort sort);
    // None when the pass has no such track.
    static std::vector<Reward> GetReward(PassSort sort, int passID);
};

}  // namespace game
