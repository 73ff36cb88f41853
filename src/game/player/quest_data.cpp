/*
 * Brings a loaded progression record into a usable state and passes mission reports on to its
 * quest lists. Check fills in defaults and lets the lists set the sort by which GetQuest finds
 * them, so it has to run before a lookup by sort. Reports enter at AchieveMission, which turns a
 * mission into quests through the chart; AchieveQuest then offers each quest to all the lists, and
 * each list decides for itself whether it counts.
 */
#include "game/player/quest_data.h"

#include "game/catalogue/quest_helper.h"
#include "game/foundation/lists.h"
#include "game/foundation/prelude.h"
#include "game/player/fields.h"
#include "game/player/server/server_manager.h"

namespace game {

void QuestData::Check() {
    const DateTime serverTime = ServerManager::GetServerTime();
    if (login.empty()) {
        login = LONG_AGO;
    }
    for (Map& map : l_map) {
        map.CheckRenewal();
    }
    bingo13.CheckInit(serverTime);
    roulette.CheckInit(serverTime);
    board13.CheckInit(serverTime);
    _n.CheckInit(Attendance::NORMAL);
    _c.CheckInit(Attendance::CONTINUOUS);
    // The event missions pass through CheckInit a second time here, which changes nothing, as it
    // fills only an empty start and sets the same sort. CheckInit has to precede CheckTimer, since
    // a period is measured from that start.
    for (Quest* list : All()) {
        list->CheckInit(serverTime);
        list->CheckTimer(serverTime);
    }
    CheckRank();
}

std::array<QuestData::Quest*, 11> QuestData::All() {
    return {
        &g_m,   &day, &week, &achiev, &sp24, &n_h24, &bingo13.mission, &roulette.mission, &board13.mission,
        &guild, &m2};
}

QuestData::Quest* QuestData::GetQuest(QuestSort sort) {
    for (Quest* list : All()) {
        if (list->sort == sort) {
            return list;
        }
    }
    return nullptr;
}

// Asking is enough to create the element, so a quest without progress reads as zero.
QuestData::QuestElement& QuestData::GetQuestElement(QuestSort sort, QuestType type) {
    Quest* list = GetQuest(sort);
    if (!list) {
        Fail("There is no quest list of sort {}", ToInt(sort));
    }
    return list->GetElement(type);
}

int QuestData::GetMissionCount(MissionType t) const {
    return CountOf(l_m, &Mission::m, t);
}

void QuestData::AchieveMission(const MissionCounts& missions, DateTime serverTime) {
    for (const auto& [mission, count] : missions) {
        if (count > 0) {
            for (const QuestType quest : QuestHelper::GetMissionQuest(mission)) {
                AchieveQuest(quest, count, serverTime);
            }
        }
        // From zero, reports of 3 and then 2 for one mission leave a quest that keeps its best at
        // 3, while this lifetime counter reaches 5.
        FindOrAddEntry(l_m, &Mission::m, mission).c += count;
    }
}

void QuestData::AchieveQuest(QuestType questType, int count, DateTime serverTime) {
    for (Quest* list : All()) {
        // The reset comes first so that the report counts towards the new period instead of being
        // wiped with the old one.
        list->CheckTimer(serverTime);
        list->AchieveQuest(questType, count);
    }
}

void QuestData::Describe(Fields& f) {
    f("p", p);
    f("w", w);
    f("l", l);
    f("login", login);
    f("n_h24", n_h24);
    f("g_m", g_m);
    f("day", day);
    f("week", week);
    f("achiev", achiev);
    f("guild", guild);
    f("m2", m2);
    f("l_m", l_m);
    f("sp24", sp24);
    f("n_p", n_p);
    f("l_p", l_p);
    f("l_e", l_e);
    f("l_me", l_me);
    f("l_pe", l_pe);
    f("p_110", p_110);
    f("p_112", p_112);
    f("p_106", p_106);
    f("p_108", p_108);
    f("p_109", p_109);
    f("p_102", p_102);
    f("p_104", p_104);
    f("p_103", p_103);
    f("p_107", p_107);
    f("p_114", p_114);
    f("p_115", p_115);
    f("ad", ad);
    f("bingo13", bingo13);
    f("roulette", roulette);
    f("board13", board13);
    f("_n", _n);
    f("_c", _c);
    f("l_map", l_map);
    f("m", m);
    f("l_r", l_r);
}

void QuestData::Mission::Describe(Fields& f) {
    f("m", m);
    f("c", c);
}

}  // namespace game
