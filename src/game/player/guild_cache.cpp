/*
 * Answers questions about the player's guild from the one copy that ServerManager holds, and fills
 * that copy from backend replies. Membership hangs on GuildUid alone, so the other fields may
 * still hold values after Exit.
 */
#include "game/player/guild_cache.h"

#include "game/foundation/lists.h"
#include "game/player/server/server_manager.h"

namespace game {

namespace {

constexpr int kOrdinaryMember = 1;

}  // namespace

GuildCache* GuildCache::info() {
    return ServerManager::guild ? &*ServerManager::guild : nullptr;
}

bool GuildCache::IsGuildJoined() {
    return info() && !info()->IsEmpty();
}

void GuildCache::Check() {
    L_MemberExtra.clear();
}

bool GuildCache::IsGuildMaster() const {
    return !IsEmpty() && MemberGrade != kOrdinaryMember;
}

void GuildCache::SetData(const Values& values) {
    // Must come first: it sets the member count to 1, which the reply's own count then replaces.
    SetData(values.GuildUid, values.GuildName, values.GuildMemberLimit, values.GuildExtraData);
    GuildPoint = values.GuildPoint;
    GuildMemberCount = values.GuildMemberCount;
    MemberGrade = values.MemberGrade;
    MemberPoint = values.MemberPoint;
    MemberInDate = values.MemberInDate;
}

void GuildCache::SetData(const std::string& uid, const std::string& name, int memberLimit,
                         const std::string& extraData) {
    // Parsed before anything is assigned, so a throw leaves the old values whole. The qualifier is
    // needed because the member GuildExtra hides the type of that name.
    GuildExtra = game::GuildExtra::FromJson(extraData);
    GuildUid = uid;
    GuildName = name;
    GuildMemberCount = 1;
    GuildMemberLimit = memberLimit;
}

MemberExtra GuildCache::GetMyExtraData() const {
    const MemberExtra* mine = FindEntry(L_MemberExtra, &MemberExtra::uid, ServerManager::UserUniqueID());
    return mine ? *mine : MemberExtra(ServerManager::UserUniqueID());
}

}  // namespace game
