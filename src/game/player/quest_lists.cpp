/*
 * Counts progress on quests, decides what can be claimed and starts lists afresh when their period
 * ends. A report passes through AchieveQuest into l_q; IsAbleToGet compares the count with
 * GetTargetValue, GetQuestRewards reads what is paid, and GetMissionReward records the claim. The
 * base class holds this flow, and the derived lists override single steps, such as GetLeftTime to
 * give a list a period. CheckInit has to run before the rest, as it sets the start of the period
 * and the sort that reports are matched against.
 */
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/foundation/text_format.h"
#include "game/player/fields.h"
#include "game/player/guild_cache.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"
#include "game/player/stored_dates.h"

namespace game {

namespace {

using Quest = QuestData::Quest;
using QuestElement = QuestData::QuestElement;

// Both ends belong to the chain. A new player starts at the first, and CheckInit stops moving on
// once it has passed the last.
constexpr QuestType kFirstGuideQuest{1700};
constexpr QuestType kLastGuideQuest{2000};
// The guild's login quest counts even before the guild has been read, as it is reported at start-up.
constexpr QuestType kGuildLoginQuest{1001};

const ChartRow& RowOf(QuestType quest) {
    return ChartManager::GetRow(Chart::Chart_Quest, quest);
}

bool Exists(QuestType quest) {
    return ChartManager::IsIDExist(Chart::Chart_Quest, quest);
}

QuestType Next(QuestType quest) {
    return QuestType{ToInt(quest) + 1};
}

// Turns an index from 0 into a column counted from 1, so 0 gives "Reward_1".
std::string RewardColumn(int idx) {
    return Format("Reward_{0}", idx + 1);
}

}  // namespace

int QuestElement::GetMaxLv() const {
    return RowOf(t).Int("MaxLv");
}

void Quest::CheckInit(DateTime serverTime) {
    if (last.empty()) {
        last = MainUiHelper::DateTimeToString(serverTime);
    }
}

// The new period starts at the current time, not at the end of the old one, so an absence of
// several days costs a single reset. The sort is kept.
void Quest::ResetQuest(DateTime serverTime) {
    last = MainUiHelper::DateTimeToString(serverTime);
    l_q.clear();
    l_g.clear();
}

QuestElement& Quest::GetMissionReward(QuestType questType) {
    QuestElement& element = GetElement(questType);
    element.g = true;
    return element;
}

void Quest::AchieveQuest(QuestType questType, int count) {
    // Every list is offered every quest, and the "Kind" picks the one it belongs to. Returning
    // before GetElement keeps foreign quests out of l_q.
    if (!Exists(questType) || RowOf(questType).Int("Kind") != ToInt(sort)) {
        return;
    }
    const bool keepsBest = RowOf(questType).Text("Max") == "1";
    QuestElement& element = GetElement(questType);
    // With 5 on record, a report of 3 leaves 5 when the best is kept and makes 8 otherwise.
    element.c = keepsBest ? std::max(element.c, count) : element.c + count;
}

int Quest::GetTargetValue(QuestType questType) {
    return RowOf(questType).Int("Value_1");
}

bool Quest::IsAbleToGet(QuestType questType) {
    const int target = GetTargetValue(questType);
    const QuestElement& element = GetElement(questType);
    return !element.g && element.c >= target;
}

bool Quest::IsComplete(QuestType questType) {
    return GetElement(questType).g;
}

// Zero is not below zero, so CheckTimer never resets a list that keeps this version.
TimeSpan Quest::GetLeftTime(DateTime) const {
    return TimeSpan::Zero();
}

Reward Quest::GetReward(QuestType questType, int idx) {
    return Reward::GetReward(RowOf(questType).Text(RewardColumn(idx)));
}

// The reference points into l_q, so adding another element may leave it dangling; don't hold it
// across a call that can add one.
QuestElement& Quest::GetElement(QuestType questType) {
    return FindOrAddEntry(l_q, &QuestElement::t, questType);
}

bool Quest::CheckTimer(DateTime serverTime) {
    const bool ended = GetLeftTime(serverTime) < TimeSpan::Zero();
    if (ended) {
        ResetQuest(serverTime);
    }
    return ended;
}

bool Quest::IsQuestGetAble() {
    // A record may still hold progress on a quest that has left the chart.
    return std::any_of(l_q.begin(), l_q.end(), [this](const QuestElement& element) {
        // Each element tested is already in l_q, so the GetElement calls inside add nothing while
        // the vector is being walked.
        return Exists(element.t) && IsAbleToGet(element.t);
    });
}

std::vector<Reward> Quest::GetQuestRewards(QuestType questType) {
    const ChartRow& row = RowOf(questType);
    std::vector<Reward> rewards;
    // Reward columns are read from the first up to the first missing or empty one, so a gap hides
    // the columns after it.
    for (int idx = 0; row.Has(RewardColumn(idx)) && !row.Text(RewardColumn(idx)).empty(); ++idx) {
        rewards.push_back(GetReward(questType, idx));
    }
    return rewards;
}

std::vector<Reward> Quest::GetAllReward() {
    std::vector<Reward> rewards;
    for (const QuestType quest : KeysOf(l_q, &QuestElement::t)) {
        // An ordinary quest passes once, as the claim sets g. An achievement may pass several
        // times: with one level, a "Value_1" of 10 and a count of 25, it pays at 10 and 20 and
        // stops at 30.
        while (Exists(quest) && !IsComplete(quest) && IsAbleToGet(quest)) {
            // Rewards are read before the claim, because claiming an achievement raises the level
            // that its reward depends on.
            const std::vector<Reward> earned = GetQuestRewards(quest);
            rewards.insert(rewards.end(), earned.begin(), earned.end());
            GetMissionReward(quest);
        }
    }
    return rewards;
}

// Only g counts here. Achievement claims raise l instead and so add nothing to a score.
int Quest::GetScore() const {
    int score = 0;
    for (const QuestElement& element : l_q) {
        if (element.g) {
            score += RowOf(element.t).Int("Score");
        }
    }
    return score;
}

bool Quest::IsRewardGet(int idx) const {
    return Contains(l_g, idx);
}

TimeSpan QuestData::MidnightQuest::GetLeftTime(DateTime serverTime) const {
    return EndOfDay(last) - serverTime;
}

void QuestData::Daily::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::Daily;
}

void QuestData::Week::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::Weekly;
}

TimeSpan QuestData::Week::GetLeftTime(DateTime serverTime) const {
    return EndOfWeek(last) - serverTime;
}

void QuestData::Achievement::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::Achievement;
}

// Leaves g alone, because the quest stays open for its next level; IsComplete works from l.
QuestElement& QuestData::Achievement::GetMissionReward(QuestType questType) {
    QuestElement& element = GetElement(questType);
    ++element.l;
    return element;
}

// The target for the next claim. With one level it grows in equal steps: a "Value_1" of 10 at
// level 2 asks for 30. With several, each level has its own entry in "Value_1", and past the last
// one each level adds "Value_2": with 3 levels, level 4 asks for entry 2 plus twice "Value_2".
int QuestData::Achievement::GetTargetValue(QuestType questType) {
    const ChartRow& row = RowOf(questType);
    const QuestElement& element = GetElement(questType);
    const int lv = element.l;
    const int maxLv = element.GetMaxLv();
    if (maxLv == 1) {
        return row.Int("Value_1") * (lv + 1);
    }
    if (lv < maxLv) {
        return row.Int("Value_1", lv);
    }
    return row.Int("Value_1", maxLv - 1) + (lv - maxLv + 1) * row.Int("Value_2");
}

bool QuestData::Achievement::IsAbleToGet(QuestType questType) {
    // The base check already uses this class's target, as GetTargetValue is virtual.
    return Quest::IsAbleToGet(questType) && !IsComplete(questType);
}

bool QuestData::Achievement::IsComplete(QuestType questType) {
    const QuestElement& element = GetElement(questType);
    if (IsOnlyOneTime(questType) && element.l > 0) {
        return true;
    }
    const int maxLv = element.GetMaxLv();
    // A "Value_2" of 0 means no levels past the listed ones, so 3 levels are complete at level 3.
    // A single-level quest goes on repeating unless it is marked as one-time.
    return maxLv != 1 && element.l >= maxLv && RowOf(questType).Int("Value_2") == 0;
}

Reward QuestData::Achievement::GetReward(QuestType questType, int) {
    const QuestElement& element = GetElement(questType);
    const int maxLv = element.GetMaxLv();
    // Levels past the last listed one keep paying its entry: with 3 levels, level 4 reads entry 2.
    const int idx = maxLv == 1 ? -1 : std::min(element.l, maxLv - 1);
    return Reward::GetReward(RewardType::Dia, RowOf(questType).Int("Reward_1", idx));
}

bool QuestData::Achievement::IsOnlyOneTime(QuestType questType) {
    return RowOf(questType).Int("Etc") == 1;
}

void QuestData::GuideMission::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::GuideMission;
    if (parserID == QuestType{}) {
        parserID = kFirstGuideQuest;
    }
    // Skips quests already claimed: with 1700 and 1701 claimed, the current quest becomes 1702.
    // The existence check comes before IsComplete, which would otherwise add an element for a
    // quest that is not in the chart.
    while (Exists(parserID) && parserID <= kLastGuideQuest && IsComplete(parserID)) {
        parserID = Next(parserID);
    }
}

QuestElement& QuestData::GuideMission::GetMissionReward(QuestType questType) {
    // From here on AchieveQuest accepts reports for the following quest.
    parserID = Next(parserID);
    return Quest::GetMissionReward(questType);
}

void QuestData::GuideMission::AchieveQuest(QuestType questType, int count) {
    // "Etc" marks the quests that count before their turn has come.
    if (Exists(questType) && (questType == parserID || RowOf(questType).Int("Etc") == 1)) {
        Quest::AchieveQuest(questType, count);
    }
}

void QuestData::GuildQuest::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::Guild;
}

void QuestData::GuildQuest::AchieveQuest(QuestType questType, int count) {
    // Reports made outside a guild are dropped, not saved up for when the player joins one.
    if (questType == kGuildLoginQuest || GuildCache::IsGuildJoined()) {
        Quest::AchieveQuest(questType, count);
    }
}

void QuestData::Event2M::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::Event2M;
}

void QuestData::HeroGrowthMission::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::HNewGrowth;
}

void QuestElement::Describe(Fields& f) {
    f("t", t);
    f("c", c);
    f("g", g);
    f("l", l);
}

void Quest::Describe(Fields& f) {
    f("last", last);
    f("l_q", l_q);
    f("l_g", l_g);
    f("sort", sort);
}

void QuestData::GuideMission::Describe(Fields& f) {
    // The base fields are listed explicitly because this Describe hides the one in Quest, which is
    // not virtual.
    Quest::Describe(f);
    f("parserID", parserID);
}

}  // namespace game
