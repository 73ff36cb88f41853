// Claiming what progress has earned: passes, quests, stages, attendance and rankings.

#include "game/catalogue/map_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/reward_tables.h"
#include "game/transactions/attendance_gifts.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

namespace {

// Both the claim of everything and the test for a fully claimed pass walk this list, so a track
// added here takes part in both.
constexpr std::array kTracks{PassSort::Normal, PassSort::Battle, PassSort::Dark};
constexpr int kExtraBoxScore = 50;
constexpr int kWaveRewardsPerStage = 3;
// Rows of Chart_ContentsReward.
constexpr int kNormalAttendanceGifts = 100;
constexpr int kContinuousAttendanceGifts = 101;
constexpr int kHeroGrowthScoreRewards = 901;

QuestData::Quest& QuestList(QuestSort sort) {
    return Require(QuestData::info().GetQuest(sort), "quest list");
}

QuestData::Map& ProgressOn(int mapID) {
    return Require(QuestData::info().GetMap(MapHelper::GetMapType(mapID)), "map");
}

// Marks the row as claimed and returns its rewards without granting them, so the caller must pass
// them to GetRewards. The kind picks the pass that records the claim; the rewards are found by
// track and row alone.
Rewards ClaimPassRow(PassKind kind, PassSort track, int row) {
    QuestData::info().GetPass(kind).GetReward(track, row);
    return RewardTables::GetReward(track, row);
}

}  // namespace

void API::GetSeasonPassExtraBox(Listener callBack) {
    Grant(callBack, [] {
        QuestData::SeasonPass& season = QuestData::info().sp24;
        // A box costs 50 points, so a score of 120 falls to 70. The box count is raised before the
        // rewards are asked for, so GetExtraBoxRewards works with a season that already includes
        // this box.
        season.p.score -= kExtraBoxScore;
        ++season.extraBox;
        return GetRewards(season.GetExtraBoxRewards());
    });
}

void API::BuySeasonPassScore(int needScore, int needDia, Listener callBack) {
    Change(callBack, [=] {
        if (TryPay(RewardType::Dia, needDia)) {
            QuestData::info().GetPass(PassKind::Season).score += needScore;
        }
    });
}

bool API::IsPassRewardAllGet(PassKind kind) {
    // One unclaimed reward on any of the three tracks is enough to make this false.
    return std::ranges::all_of(
        kTracks, [=](PassSort track) { return QuestData::info().GetPass(kind).IsAllRewardGet(kind, track); });
}

// The passes of the two event maps start again once everything is claimed.
void API::CheckPassClear(PassKind kind) {
    // This has to run after the claim is recorded, or the last reward of a pass would not be seen
    // as claimed. Passes of other kinds stop at the first test and keep their claims.
    if ((kind == PassKind::Medusa || kind == PassKind::Penguin) && IsPassRewardAllGet(kind)) {
        QuestData::info().GetPass(kind).ClearPass();
    }
}

void API::GetPassReward(PassSort sort, PassKind kind, int passID, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        if (QuestData::info().GetPass(kind).IsClaimed(sort, passID)) {
            return {};
        }
        // The lines are kept in a local before the pass may be cleared, so the last reward is
        // still paid out when its claim starts the pass again.
        const Rewards lines = ClaimPassRow(kind, sort, passID);
        CheckPassClear(kind);
        return GetRewards(lines);
    });
}

void API::GetAllPassReward(PassKind kind, int score, Listener callBack) {
    Grant(callBack, [=] {
        Rewards lines;
        for (const PassSort track : kTracks) {
            // The rows are asked for once per track, before the first of them is claimed.
            for (const int row : QuestData::info().GetPass(kind).GetRewardAbleIds(kind, track, score)) {
                Append(lines, ClaimPassRow(kind, track, row));
            }
        }
        // The check waits until all tracks are done. Inside the loop it could clear the pass
        // halfway and open rows for claiming again.
        CheckPassClear(kind);
        return GetRewards(lines);
    });
}

void API::GetStageClearReward(int mapID, Listener callBack) {
    Grant(callBack, [=] {
        Rewards lines;
        for (QuestData::Map::Stage& stage : ProgressOn(mapID).l_s) {
            for (int idx = 0; idx < kWaveRewardsPerStage; ++idx) {
                // Each stage has three slots, numbered 0 to 2, and each is judged by itself. A
                // stage whose wave meets the need of slots 0 and 1 pays both now, and a later call
                // pays only slot 2 once its wave is reached.
                if (stage.wave >= MapHelper::GetNeedWaveForReward(stage.id, idx) &&
                    !stage.IsAlreadyGet(idx)) {
                    stage.ReceiveReward(idx);
                    // Slots count from 0 but the chart columns from 1, so slot 0 reads Reward_1.
                    lines.push_back(
                        ChartReward(Chart::Chart_MapManager, stage.id, fmt::format("Reward_{}", idx + 1)));
                }
            }
        }
        return GetRewards(lines);
    });
}

void API::GetFirstClearReward(int mapID, int stage, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        QuestData::Map::Stage& played = Require(ProgressOn(mapID).GetStage(mapID, stage), "stage");
        // There is one reward per stage here, so only slot 0 is tested and marked.
        if (played.IsAlreadyGet(0)) {
            return {};
        }
        played.ReceiveReward(0);
        // The stage picks the row and the map type the column, without the shift by one used for
        // wave rewards: a type numbered 2 reads Reward_2.
        return GetRewards({ChartReward(Chart::Chart_MapBalance, stage,
                                       fmt::format("Reward_{}", ToInt(MapHelper::GetMapType(mapID))))});
    });
}

void API::AchieveMission(const MissionCounts& quests, DateTime serverTime, Listener callBack) {
    Change(callBack, [=] { QuestData::info().AchieveMission(quests, serverTime); });
}

void API::GetQuestScoreReward(QuestSort sort, const std::vector<int>& l_idx, Listener callBack) {
    Grant(callBack, [=] {
        QuestData::Quest& quests = QuestList(sort);
        Rewards lines;
        for (const int idx : l_idx) {
            // The claim is recorded before the next index is tested, so an index listed twice is
            // paid once.
            if (!quests.IsRewardGet(idx)) {
                quests.GetReward(idx);
                lines.push_back(RewardTables::GetContentsReward(kHeroGrowthScoreRewards).at(idx));
            }
        }
        return GetRewards(lines);
    });
}

void API::GetQuestAllReward(QuestSort sort, Listener callBack) {
    Grant(callBack, [=] { return GetRewards(QuestList(sort).GetAllReward()); });
}

void API::GetQuestElementReward(QuestSort sort, QuestType questType, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        QuestData::Quest& quests = QuestList(sort);
        // A quest that is already complete or not yet claimable leaves everything unchanged and
        // returns no lines.
        if (quests.IsComplete(questType) || !quests.IsAbleToGet(questType)) {
            return {};
        }
        // The rewards are read and granted while the quest is still open; GetMissionReward then
        // records the claim.
        Rewards lines = GetRewards(quests.GetQuestRewards(questType));
        quests.GetMissionReward(questType);
        return lines;
    });
}

// Every calendar other than NORMAL gets the gifts of the continuous one.
std::vector<Reward> GetAttendanceGifts(int calendar) {
    const bool normal = calendar == QuestData::Attendance::NORMAL;
    return RewardTables::GetContentsReward(normal ? kNormalAttendanceGifts : kContinuousAttendanceGifts);
}

void API::Attend(int sort, DateTime serverTime, Listener callBack) {
    Grant(callBack, [=] {
        QuestData::Attendance& calendar = QuestData::info().GetAttendance(sort);
        // The day must be read before Attend changes the calendar. It is a position counted from
        // 0, and a day beyond the list makes at() throw before the attendance is recorded.
        Rewards lines = GetRewards({GetAttendanceGifts(sort).at(calendar.GetDay(serverTime))});
        calendar.Attend(serverTime);
        return lines;
    });
}

void API::Login(DateTime serverTime, Listener callBack) {
    Change(callBack, [=] {
        QuestData::info().login = MainUiHelper::DateTimeToString(serverTime);
        Report({{MissionType::_0, 1}});
    });
}

void API::GetRankReward(RankType rankType, RankTier rankTier, int rank, int rotation, Listener callBack) {
    // The last rank that still moves up: for TopToBottom rank 300 is promoted and 301 is not, for
    // other types 10 is and 11 is not.
    const int lastPromoted = rankType == RankType::TopToBottom ? 300 : 10;
    Grant(callBack, [=]() -> Rewards {
        QuestData& quests = QuestData::info();
        // The record for this type and rotation guards against a second payout. It is added below
        // for every rank, promoted or not.
        if (quests.GetRankRecord(rankType, rotation)) {
            return {};
        }
        quests.AddRank(rankType, rankTier, rank, rotation);
        if (rank <= lastPromoted) {
            quests.UpgradeTier(rankType, rankTier);
        }
        return GetRewards(RewardTables::GetRankReward(rankType, rank));
    });
}

}  // namespace game
