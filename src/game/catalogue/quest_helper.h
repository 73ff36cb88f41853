#pragma once

#include <vector>
#include "game/catalogue/player_types.h"
#include "game/catalogue/reward_type.h"

namespace game {

// The catalogue of quests and passes. Lists are in chart order.
class QuestHelper {
public:
    enum class EventType { Bingo, Roulette, Board };
    static constexpr EventType eType = EventType::Bingo;

    // What the running event is played with: the bingo's tickets, the roulette's, or the board's dice.
    static RewardType EventTicket();
    // Whether the reward is some event's tickets or dice.
    static bool IsEventTicket(RewardType type);

    // The quests that a mission advances.
    static std::vector<QuestType> GetMissionQuest(MissionType mission);
    // The quests that a list shows.
    static std::vector<QuestType> GetChartQuests(QuestSort questSort);

    static std::vector<int> GetPassIds(PassKind passKind);
    // The column of Chart_Pass that holds a track's rewards.
    static const char* GetRewardColumn(PassSort sort);
};

}  // namespace game
