/*
 * Works out guild levels, limits and rank records from charts and the cached guild, and brings the
 * member list from the server into that cache. EditMyExtraData goes through ReadMembers to
 * ReadMemberRows, which asks the server, turns each row into a MemberExtra with ReadMember and
 * fills L_MemberExtra before it calls back. A failure travels the same way as an empty result,
 * then as false, so a caller hears of it through its callback.
 */
#include "game/guild/guild_helper.h"

#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/reward.h"
#include "game/foundation/widgets/ui_ticker.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_data.h"
#include "game/player/lists.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/stored_dates.h"

namespace game {

namespace {

// The guild level at which each crest after the first is earned.
constexpr int kCrestLevels[] = {2, 4, 6, 9, 12, 16};

}  // namespace

// Needs the guild by mutable reference, since CheckTimer runs on each cached member before its
// scores are read. The level record is there even without members, the best score needs one
// member, and the averages need kAveragedFrom.
std::vector<GuildRankData> GuildHelper::GetRankRecords(GuildCache& guild, DateTime now) {
    constexpr size_t kAveragedFrom = 5;
    const int point = static_cast<int>(guild.GuildPoint);
    const auto record = [&](RankType type, int score) {
        return GuildRankData{
            .t = type, .n = guild.GuildName, .la = guild.GuildExtra.la, .s = score, .p = point};
    };
    std::vector<GuildRankData> records{record(RankType::Guild_Lv, point)};
    std::vector<MemberExtra>& members = guild.L_MemberExtra;
    if (members.empty()) {
        return records;
    }
    float sum1 = 0;
    float best1 = 0;
    int sum2 = 0;
    for (MemberExtra& member : members) {
        member.d1.CheckTimer(now);
        member.d2.CheckTimer(now);
        sum1 += member.d1.r;
        best1 = std::max(best1, member.d1.r);
        sum2 += member.d2.r;
    }
    const int count = static_cast<int>(members.size());
    if (members.size() >= kAveragedFrom) {
        // Scores of 10, 20, 30, 40 and 55 add up to 155 and give an average of 31 and a best of
        // 55. Fractions are cut off, not rounded.
        records.push_back(
            record(RankType::Guild_Dungeon_1_Average, static_cast<int>(sum1 / static_cast<float>(count))));
    }
    records.push_back(record(RankType::Guild_Dungeon_1_Max, static_cast<int>(best1)));
    if (members.size() >= kAveragedFrom) {
        records.push_back(record(RankType::Guild_Dungeon_2_Average, sum2 / count));
    }
    return records;
}

// The assignment takes place only if the parse succeeds, so after a runtime_error `member` still
// has its default values. The id and nickname come from the row in both cases, which keeps the
// member recognizable in the list.
MemberExtra GuildHelper::ReadMember(const services::GuildMember& row) {
    MemberExtra member;
    try {
        member = MemberExtra::FromJson(row.ExtraData);
    } catch (const std::runtime_error& error) {
        // One member's damaged record must not hide the whole guild.
        Log::Warning("The guild record of {} is unreadable: {}", row.Uuid, error.what());
    }
    member.SetUi(row.Uuid, row.Nickname);
    member.Check();
    return member;
}

GuildHelper::Product::Product(int pID, int accountLv) {
    id = -1;
    Roll(Chart::Chart_GuildShop, pID, accountLv);
}

Reward GuildHelper::Product::GetReward() const {
    return ToReward(Chart::Chart_GuildShop);
}

int GuildHelper::Product::GetPrice() const {
    return ChartManager::GetDataInt(Chart::Chart_GuildShop, p_id, "Price") * c;
}

RewardType GuildHelper::Product::GetPriceType() const {
    return RewardType{ChartManager::GetDataInt(Chart::Chart_GuildShop, p_id, "CostType")};
}

// Counts the rows whose Guild_Exp has been reached, starting at 1, and relies on the rows
// ascending because it stops at the first one not reached. With rows of 100 and 300, 99 points
// give level 1, exactly 100 give 2 and 300 give 3.
int GuildHelper::GetGuildLv(int point) {
    int lv = 1;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
        if (point < row.Int("Guild_Exp")) {
            break;
        }
        ++lv;
    }
    return lv;
}

// Returns the full points with the next threshold, not the progress within the level: with rows of
// 100 and 300, 150 points give {150, 300}. Once all rows are passed the second number is the
// largest int, so it still works as an upper bound.
std::pair<int, int> GuildHelper::GetGuildNeedPoint(int point) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
        if (point < row.Int("Guild_Exp")) {
            return {point, row.Int("Guild_Exp")};
        }
    }
    return {point, std::numeric_limits<int>::max()};
}

std::map<int, int> GuildHelper::GetShopNeedLv() {
    std::map<int, int> levels;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
        // The first zero ends the list, so shop entries must fill the chart from its first row
        // without a gap; a row after a zero is not read.
        if (row.Int("Guild_Shop") == 0) {
            break;
        }
        levels[row.id()] = row.Int("Guild_Shop");
    }
    return levels;
}

int GuildHelper::GetGuildMemberLimit(int lv) {
    return ChartManager::GetDataInt(Chart::Chart_Lv, lv, "Guild_Member");
}

std::string GuildHelper::GetGuildLvString(int lv) {
    return Lan::Format("Str_Lv", lv);
}

std::string GuildHelper::GetIcon(int lv) {
    return Format("GuildIcon_{0}",
                  1 + std::ranges::count_if(kCrestLevels, [lv](int need) { return lv >= need; }));
}

std::string GuildHelper::GetLastDate(const std::string& timestamp) {
    const std::optional<DateTime> then = ServerManager::ConvertToKr(timestamp);
    if (!then) {
        Fail("'{}' is no time stamp", timestamp);
    }
    return MainUiHelper::GetLastLogin(ServerManager::GetServerTime() - *then);
}

bool GuildHelper::IsMe(std::string_view uid) {
    return uid == ServerManager::UserUniqueID();
}

// The wait lasts to the end of the day on which `l` falls, however early in that day it was, and
// is zero rather than negative afterwards.
TimeSpan GuildHelper::TimeUntilAbleToJoin(DateTime now) {
    return std::max(EndOfDay(GuildData::info().l) - now, TimeSpan::Zero());
}

void GuildHelper::CheckTicker() {
    UiTicker::SetTicker(TickerType::GuildMission,
                        GuildCache::IsGuildJoined() && QuestData::info().guild.IsTicker());
}

void GuildHelper::ReadMembers(const Tracked* owner, std::function<void(bool)> callBack) {
    ReadMemberRows(owner,
                   [callBack = std::move(callBack)](const MemberRows& rows) { callBack(rows.has_value()); });
}

// Without a guild the callback runs before this method returns; otherwise it runs when the server
// has answered. Callers must cope with both.
void GuildHelper::ReadMemberRows(const Tracked* owner, std::function<void(const MemberRows&)> callBack) {
    if (!GuildCache::IsGuildJoined()) {
        callBack(std::nullopt);
        return;
    }
    const std::string uid = GuildCache::info()->GuildUid;
    ServerManager::instance().GuildMemberSearch(
        uid, owner, [uid, callBack = std::move(callBack)](const MemberRows& rows) {
            GuildCache* guild = GuildCache::info();
            // The player may have left or changed guild while the request was under way. Comparing
            // with the uid captured at the start keeps the members of one guild out of another's
            // cache.
            if (!rows || !guild || guild->GuildUid != uid) {
                callBack(std::nullopt);
                return;
            }
            guild->Check();
            std::ranges::transform(*rows, std::back_inserter(guild->L_MemberExtra), ReadMember);
            callBack(rows);
        });
}

// Reads the members anew, changes the player's own entry and sends that whole entry back. `change`
// works directly on the cached entry and runs before the server has accepted the edit.
void GuildHelper::EditMyExtraData(const Tracked* owner, std::function<void(MemberExtra&)> change,
                                  std::function<void(bool)> callBack) {
    ReadMembers(owner, [owner, change = std::move(change), callBack = std::move(callBack)](bool read) {
        // A true `read` means that ReadMemberRows has just found the guild in the cache, so info()
        // is not null here. The entry can still be absent if the server's list lacks the player.
        MemberExtra* mine = read ? FindEntry(GuildCache::info()->L_MemberExtra, &MemberExtra::uid,
                                             ServerManager::UserUniqueID())
                                 : nullptr;
        if (!mine) {
            callBack(false);
            return;
        }
        change(*mine);
        ServerManager::instance().GuildPersonalEdit(mine->ToJson(), owner, callBack);
    });
}

}  // namespace game
