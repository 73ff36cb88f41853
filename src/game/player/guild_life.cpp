/*
 * Applies the guild rules that need more than one record, and carries member data between the
 * backend and GuildCache. ReadMemberRows does the reading: it refills the cached member list and
 * only then calls back, so callers may use the cache inside their callback. ReadMembers reduces
 * its answer to success or failure, and EditMyExtraData builds on that to change the player's own
 * entry and send it back. GetRankRecords works on whatever members the last read left in the
 * cache.
 */
#include "game/player/guild_life.h"

#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/foundation/red_dots.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_data.h"
#include "game/player/quest_data.h"
#include "game/player/rank_data.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"
#include "game/player/stored_dates.h"

namespace game {

GuildLife::Product::Product(int pID, int accountLv) {
    id = -1;
    Roll(Chart::Chart_GuildShop, pID, accountLv);
}

std::vector<GuildRankData> GuildLife::GetRankRecords(GuildCache& guild, DateTime now) {
    constexpr size_t kAveragedFrom = 5;
    const int point = static_cast<int>(guild.GuildPoint);
    const auto record = [&](RankType type, int score) {
        return GuildRankData{
            .t = type, .n = guild.GuildName, .la = guild.GuildExtra.la, .s = score, .p = point};
    };
    std::vector<GuildRankData> records{record(RankType::Guild_Lv, point)};
    std::vector<MemberExtra>& members = guild.L_MemberExtra;
    // Without this return a best of 0 would be recorded for a guild whose members have not been
    // read.
    if (members.empty()) {
        return records;
    }
    float sum1 = 0;
    float best1 = 0;
    int sum2 = 0;
    for (MemberExtra& member : members) {
        // Resets outdated bests in the cache itself, so that last week's results do not count and
        // later readers see the reset values too.
        member.d1.CheckTimer(now);
        member.d2.CheckTimer(now);
        sum1 += member.d1.r;
        best1 = std::max(best1, member.d1.r);
        sum2 += member.d2.r;
    }
    const int count = static_cast<int>(members.size());
    if (members.size() >= kAveragedFrom) {
        // Members without a result count as 0, and fractions are cut off: 10, 20, 30, 40 and 52
        // average 30.4 and are recorded as 30.
        records.push_back(
            record(RankType::Guild_Dungeon_1_Average, static_cast<int>(sum1 / static_cast<float>(count))));
    }
    records.push_back(record(RankType::Guild_Dungeon_1_Max, static_cast<int>(best1)));
    if (members.size() >= kAveragedFrom) {
        records.push_back(record(RankType::Guild_Dungeon_2_Average, sum2 / count));
    }
    return records;
}

MemberExtra GuildLife::ReadMember(const services::GuildMember& row) {
    MemberExtra member;
    try {
        member = MemberExtra::FromJson(row.ExtraData);
    } catch (const std::runtime_error& error) {
        // One member's damaged record must not hide the whole guild.
        Log::Warning("The guild record of {} is unreadable: {}", row.Uuid, error.what());
    }
    // Follows the parse because the row's id and nickname take precedence over those stored in the
    // record, and a damaged record needs them to be identifiable at all.
    member.SetUi(row.Uuid, row.Nickname);
    member.Check();
    return member;
}

Reward GuildLife::Product::GetReward() const {
    return ToReward(Chart::Chart_GuildShop);
}

int GuildLife::Product::GetPrice() const {
    return ChartManager::GetDataInt(Chart::Chart_GuildShop, p_id, "Price") * c;
}

RewardType GuildLife::Product::GetPriceType() const {
    return RewardType{ChartManager::GetDataInt(Chart::Chart_GuildShop, p_id, "CostType")};
}

bool GuildLife::IsMe(std::string_view uid) {
    return uid == ServerManager::UserUniqueID();
}

TimeSpan GuildLife::TimeUntilAbleToJoin(DateTime now) {
    // The difference turns negative once the day of the last joining is over, hence the floor at
    // zero. The date is never blank after a load, since GuildData::Check fills it.
    return std::max(EndOfDay(GuildData::info().l) - now, TimeSpan::Zero());
}

void GuildLife::CheckTicker() {
    RedDots::SetTicker(TickerType::GuildMission,
                       GuildCache::IsGuildJoined() && QuestData::info().guild.IsTicker());
}

void GuildLife::ReadMembers(const Tracked* owner, std::function<void(bool)> callBack) {
    ReadMemberRows(owner,
                   [callBack = std::move(callBack)](const MemberRows& rows) { callBack(rows.has_value()); });
}

void GuildLife::ReadMemberRows(const Tracked* owner, std::function<void(const MemberRows&)> callBack) {
    if (!GuildCache::IsGuildJoined()) {
        // Without a guild the callback runs at once, before this method returns; callers must be
        // ready for that.
        callBack(std::nullopt);
        return;
    }
    const std::string uid = GuildCache::info()->GuildUid;
    ServerManager::instance().GuildMemberSearch(
        uid, owner, [uid, callBack = std::move(callBack)](const MemberRows& rows) {
            GuildCache* guild = GuildCache::info();
            // The player may have left or changed guild while the request was under way, so a
            // reply for another guild is discarded. On this path the old member list stays as it
            // was.
            if (!rows || !guild || guild->GuildUid != uid) {
                callBack(std::nullopt);
                return;
            }
            // Empties the list first, as the rows are appended and a second read would otherwise
            // list everyone twice.
            guild->Check();
            std::ranges::transform(*rows, std::back_inserter(guild->L_MemberExtra), ReadMember);
            callBack(rows);
        });
}

void GuildLife::EditMyExtraData(const Tracked* owner, std::function<void(MemberExtra&)> change,
                                std::function<void(bool)> callBack) {
    ReadMembers(owner, [owner, change = std::move(change), callBack = std::move(callBack)](bool read) {
        MemberExtra* mine = read ? FindEntry(GuildCache::info()->L_MemberExtra, &MemberExtra::uid,
                                             ServerManager::UserUniqueID())
                                 : nullptr;
        // Also reached when the read succeeded but the player is not among the members; change is
        // then never called.
        if (!mine) {
            callBack(false);
            return;
        }
        // Works on the cached entry directly, so the cache shows the new values before the backend
        // has answered.
        change(*mine);
        ServerManager::instance().GuildPersonalEdit(mine->ToJson(), owner, callBack);
    });
}

}  // namespace game
