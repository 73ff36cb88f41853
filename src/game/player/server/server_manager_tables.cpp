/*
 * Carries the game's questions about leaderboards, guilds and mail to the backend and turns the
 * replies into what callers can use. A request leaves through plugin() and comes back through a
 * small adapter: ValueOrNothing for data, Succeeded for a plain yes or no, or a lambda where a
 * reply needs its own treatment. GuildInfo and CreateGuild also fill the shared cache
 * ServerManager::guild, which EditGuild reads to learn which guild it edits, so one of them has to
 * come first.
 */
#include "backend/boards.h"
#include "game/foundation/event_manager.h"
#include "game/player/server/server_manager.h"
#include "services/backend/backend_client.h"

namespace game {
namespace {

using services::Reply;
using services::Status;
namespace errors = backend::errors;

constexpr int kPlacesShown = 100;
constexpr int kGuildsSearched = 20;
constexpr int kMailDays = 10;

std::string TableCode(RankType rankType, RankTier tier) {
    const std::optional<std::string> code = backend::LeaderboardCode(ToInt(rankType), ToInt(tier));
    if (!code) {
        // The dereference below relies on Fail not returning. Callers build the code as an
        // argument of the request, so a pair without a board stops before anything is sent.
        Fail("Rank type {} has no leaderboard for tier {}", ToInt(rankType), ToInt(tier));
    }
    return *code;
}

void LogFailure(const char* what, const Status& status) {
    // Having no entry, or no guild, is an answer like any other.
    if (!status.ok() && !status.Is(errors::kNotFound) && !status.Is(errors::kNotInGuild)) {
        Log::Warning("{} failed with {}", what, status.errorCode);
    }
}

// A failure becomes nullopt, while a good reply with an empty list stays a list, so the caller can
// tell "none" from "not known". `what` is kept as a bare pointer until the reply arrives: pass
// string literals.
template <class T>
services::OnReply<T> ValueOrNothing(const char* what, ServerManager::OnAnswer<T> callBack) {
    return [what, callBack = std::move(callBack)](const Reply<T>& reply) {
        LogFailure(what, reply);
        callBack(reply.ok() ? std::optional(reply.value) : std::nullopt);
    };
}

// Drops the error code and logs nothing; use it where the caller only needs to know whether it
// worked.
services::OnStatus Succeeded(ServerManager::Callback<bool> callBack) {
    return [callBack = std::move(callBack)](const Status& status) { callBack(status.ok()); };
}

GuildCache& EnsureGuildCache() {
    // Returns a reference into the static optional. Signing in to another account resets that
    // optional, so do not keep the reference across a reply.
    return ServerManager::guild ? *ServerManager::guild : ServerManager::guild.emplace();
}

// Returns whether the player has a guild, which the cache then holds.
bool CacheMembership(const Reply<services::GuildMembership>& reply) {
    LogFailure("Reading the guild", reply);
    GuildCache& cache = EnsureGuildCache();
    // Only a clear "not in a guild" wipes the cache. Other errors, such as a lost connection,
    // leave the last known guild in place.
    if (reply.Is(errors::kNotInGuild)) {
        cache = GuildCache();
    }
    // Also false when the reply was good but SetData threw, because the cache cannot be relied on
    // then.
    return reply.ok() && Guarded("reading the guild", [&] { cache.SetData(reply.value); });
}

}  // namespace

void ServerManager::LeaderboardPlayerRange(RankType rankType, RankTier tier, Owner owner,
                                           OnList<Entry> callBack) {
    plugin().LeaderboardRange(owner, TableCode(rankType, tier), std::nullopt, 0, kPlacesShown,
                              ValueOrNothing("Reading a leaderboard", std::move(callBack)));
}

void ServerManager::LeaderboardPlayerRangePrev(RankType rankType, RankTier tier, int rotationCount,
                                               Owner owner, OnList<Entry> callBack) {
    plugin().LeaderboardRange(owner, TableCode(rankType, tier), rotationCount, 0, kPlacesShown,
                              ValueOrNothing("Reading an earlier leaderboard", std::move(callBack)));
}

void ServerManager::LeaderboardPlayerRecord(RankType rankType, RankTier tier, std::int64_t score,
                                            const std::string& extraData, Owner owner,
                                            Callback<bool> callBack) {
    plugin().RecordScore(
        owner, TableCode(rankType, tier), score, extraData,
        [callBack = std::move(callBack)](const Status& status) {
            // True means there is nothing more to send, not that the board changed: a score that
            // brings no improvement and a blocked account both count as done. If 500 stands and
            // 400 is refused as no improvement, the caller gets true.
            callBack(status.ok() || status.Is(errors::kScoreNotImproved) || status.Is(errors::kBlocked));
        });
}

void ServerManager::LeaderboardPlayerRecord_Guild(RankType rankType, RankTier tier, std::int64_t score,
                                                  const std::string& extraData, const std::string& recordId,
                                                  Owner owner, Callback<bool> callBack) {
    // recordId moves ahead of the score here. Unlike for a player's own score, a blocked account
    // gets false.
    plugin().RecordGuildScore(owner, TableCode(rankType, tier), recordId, score, extraData,
                              [callBack = std::move(callBack)](const Status& status) {
                                  callBack(status.ok() || status.Is(errors::kScoreNotImproved));
                              });
}

// Shares its name with the method that sends a score: a string as third argument reads a placing,
// a number writes one.
void ServerManager::LeaderboardPlayerRecord(RankType rankType, RankTier tier, const std::string& userID,
                                            Owner owner, OnAnswer<Entry> callBack) {
    plugin().LeaderboardShow(owner, TableCode(rankType, tier), std::nullopt, userID,
                             ValueOrNothing("Reading a placing", std::move(callBack)));
}

void ServerManager::LeaderboardPlayerShowPrev(RankType rankType, RankTier tier, int rotationCount,
                                              const std::string& recordId, Owner owner,
                                              OnAnswer<Entry> callBack) {
    plugin().LeaderboardShow(owner, TableCode(rankType, tier), rotationCount, recordId,
                             ValueOrNothing("Reading an earlier placing", std::move(callBack)));
}

void ServerManager::LeaderboardTableShow(RankType rankType, RankTier tier, Owner owner,
                                         Callback<int> callBack) {
    plugin().LeaderboardInfo(owner, TableCode(rankType, tier),
                             [callBack = std::move(callBack)](const Reply<int>& reply) {
                                 LogFailure("Reading a leaderboard's season", reply);
                                 // callBack does not run on failure, so a caller must not wait for
                                 // it to finish its own work.
                                 if (reply.ok()) {
                                     callBack(reply.value);
                                 }
                             });
}

void ServerManager::GuildInfo(Owner owner, Callback<bool> callBack) {
    // The request belongs to the manager and only the callback to the caller, so the cache is
    // filled even when the asking screen has closed.
    callBack = Owned(owner, std::move(callBack));
    plugin().OwnGuild(this, [callBack, askedBy = UserUniqueID()](const auto& reply) {
        // The account may change while the request is out. Asked as A and answered as B, the
        // comparison is false and && skips CacheMembership, so A's guild does not land in B's
        // cache. When it does run, the cache is filled before callBack and the event's listeners
        // look at it.
        callBack(askedBy == UserUniqueID() && CacheMembership(reply));
        EventManager::Invoke_Event<UEventType::GuildCacheChanged>();
    });
}

void ServerManager::SearchGuild(Owner owner, OnList<services::GuildEntry> callBack) {
    plugin().SearchGuilds(owner, kGuildsSearched, ValueOrNothing("Searching guilds", std::move(callBack)));
}

void ServerManager::CreateGuild(const std::string& guildName, const std::string& extraData, int memberLimit,
                                Owner owner, Callback<bool, const std::string&> callBack) {
    callBack = Owned(owner, std::move(callBack));
    plugin().CreateGuild(
        this, guildName, memberLimit, extraData, [=](const Reply<services::GuildEntry>& reply) {
            LogFailure("Creating a guild", reply);
            if (reply.ok()) {
                // The guild exists once the backend has said so; if filling the cache throws, the
                // caller still hears of the success. Limit and extra data come from the request,
                // copied by [=], as the caller's string may be gone by now.
                Guarded("caching the new guild", [&] {
                    EnsureGuildCache().SetData(reply.value.Uid, reply.value.Name, memberLimit, extraData);
                });
            }
            callBack(reply.ok(), reply.errorCode);
        });
}

void ServerManager::JoinGuild(const std::string& uid, const std::string& extraData, Owner owner,
                              Callback<bool> callBack) {
    // Leaves ServerManager::guild as it was, like the leaving, deleting and editing methods below;
    // GuildInfo brings it up to date.
    plugin().JoinGuild(owner, uid, extraData, Succeeded(std::move(callBack)));
}

void ServerManager::GuildMemberSearch(const std::string& uid, Owner owner,
                                      OnList<services::GuildMember> callBack) {
    plugin().GuildMembers(owner, uid, ValueOrNothing("Reading a guild's members", std::move(callBack)));
}

void ServerManager::GuildMemberBan(const std::string& uid, const std::string& uuid, Owner owner,
                                   Callback<bool> callBack) {
    // uid names the guild and uuid the member; both are strings, so swapping them would still
    // compile.
    plugin().ExpelFromGuild(owner, uid, uuid, Succeeded(std::move(callBack)));
}

void ServerManager::GuildMemberChangeMaster(const std::string& uid, const std::string& uuid, Owner owner,
                                            Callback<bool> callBack) {
    plugin().HandOverGuild(owner, uid, uuid, Succeeded(std::move(callBack)));
}

void ServerManager::GuildPersonalWithdraw(Owner owner, Callback<bool> callBack) {
    plugin().LeaveGuild(owner, Succeeded(std::move(callBack)));
}

void ServerManager::GuildDelete(const std::string& uid, Owner owner, Callback<bool> callBack) {
    plugin().DeleteGuild(owner, uid, Succeeded(std::move(callBack)));
}

void ServerManager::EditGuild(const std::string& name, const std::string& extraData, int memberLimit,
                              Owner owner, Callback<bool> callBack) {
    plugin().EditGuild(owner, guild ? guild->GuildUid : "", name, memberLimit, extraData,
                       Succeeded(std::move(callBack)));
}

void ServerManager::GuildPersonalEdit(const std::string& extraData, Owner owner, Callback<bool> callBack) {
    plugin().EditGuildMember(owner, extraData, Succeeded(std::move(callBack)));
}

void ServerManager::GuildPersonalAddPoint(int point, const std::string& extraData, Owner owner,
                                          Callback<bool> callBack) {
    plugin().AddGuildPoints(owner, point, extraData, Succeeded(std::move(callBack)));
}

void ServerManager::InboxCount(Owner owner, Callback<int> callBack) {
    plugin().CountMail(owner,
                       [callBack = std::move(callBack)](const Reply<int>& reply) { callBack(reply.value); });
}

void ServerManager::InboxItems(Owner owner, OnList<services::Mail> callBack) {
    plugin().ListMail(owner, ValueOrNothing("Reading the inbox", std::move(callBack)));
}

void ServerManager::InboxConsumeMultiItem(const std::vector<std::string>& itemKeys, Owner owner,
                                          OnList<services::MailItem> callBack) {
    plugin().ConsumeMail(owner, itemKeys, ValueOrNothing("Claiming mail", std::move(callBack)));
}

void ServerManager::InboxSendItemPlayer(const std::string& playerId,
                                        const std::vector<RewardType>& rewardType,
                                        const std::vector<int>& count, const std::string& title, Owner owner,
                                        services::OnStatus callback) {
    std::vector<services::MailItem> items;
    for (size_t i = 0; i < rewardType.size(); ++i) {
        // Types and counts pair up by position: types numbered 3 and 7 with counts 50 and 1 become
        // {"3", 50} and {"7", 1}. A count list that is too short throws in at() before any mail is
        // sent; surplus counts are ignored.
        items.push_back({std::to_string(ToInt(rewardType[i])), count.at(i)});
    }
    plugin().SendMail(owner, playerId, items, title, kMailDays,
                      [callback = std::move(callback)](const Status& status) {
                          LogFailure("Sending mail", status);
                          callback(status);
                      });
}

void ServerManager::InboxSendInvitation(const std::string& playerId, Owner owner,
                                        services::OnStatus callback) {
    plugin().SendInvitation(owner, playerId, [callback = std::move(callback)](const Status& status) {
        LogFailure("Sending an invitation", status);
        callback(status);
    });
}

}  // namespace game
