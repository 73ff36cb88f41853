/*
 * Finds quests and passes by comparing an enumeration's number with a chart column, and translates
 * events and pass tracks into their ticket or column.
 */
#include "game/catalogue/quest_helper.h"

#include "game/catalogue/chart_rows.h"
#include "game/foundation/chart.h"

namespace game {

RewardType QuestHelper::EventTicket() {
    // eType is a compile-time constant, so changing it switches the ticket everywhere this is
    // called.
    switch (eType) {
    case EventType::Bingo:
        return RewardType::BingoTicket;
    case EventType::Roulette:
        return RewardType::RouletteTicket;
    case EventType::Board:
        return RewardType::BoardDice;
    }
    return RewardType::BingoTicket;
}

bool QuestHelper::IsEventTicket(RewardType type) {
    // All three are tested, whatever eType is: RouletteTicket counts even during the bingo.
    return type == RewardType::BingoTicket || type == RewardType::RouletteTicket ||
           type == RewardType::BoardDice;
}

std::vector<QuestType> QuestHelper::GetMissionQuest(MissionType mission) {
    // "Kind" is not considered, so one mission can advance quests of several lists.
    return RowsWhere<QuestType>(Chart::Chart_Quest, "Mission", mission);
}

std::vector<QuestType> QuestHelper::GetChartQuests(QuestSort questSort) {
    return RowsWhere<QuestType>(Chart::Chart_Quest, "Kind", questSort);
}

std::vector<int> QuestHelper::GetPassIds(PassKind passKind) {
    return RowsWhere(Chart::Chart_Pass, "Type", passKind);
}

const char* QuestHelper::GetRewardColumn(PassSort sort) {
    switch (sort) {
    case PassSort::Battle:
        return "BP_Reward";
    case PassSort::Dark:
        return "DP_Reward";
    default:
        return "Reward";
    }
}

}  // namespace game
