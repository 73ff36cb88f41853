#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/backend_channel.h"
#include "services/backend/replies.h"

namespace services {

enum class Provider { Google, Apple, Peerloom };

// Every call of the backend, typed; docs/server.md tells what each does. A call is answered exactly once, on
// the main thread and in a later frame. It takes effect even when its owner has gone and hears nothing.
class BackendClient {
public:
    using Owner = const engine::Tracked*;
    using Text = const std::string&;

    explicit BackendClient(Transport& transport) : channel_(transport) {}

    void ServerTime(Owner owner, OnReply<std::string> done);
    void RemoteConfig(Owner owner, OnReply<ConfigValues> done);
    // True once for each time that another device signed in to this account.
    bool TakeDuplicateConnection() { return channel_.TakeDuplicateConnection(); }
    std::string AccessToken() const { return channel_.AccessToken(); }

    void RegisterIdentity(Owner owner, Text name, Text passphrase, OnReply<IdentityValues> done);
    void SignInIdentity(Owner owner, Text name, Text passphrase, OnReply<IdentityValues> done);
    void RenewIdentity(Owner owner, Text deviceKey, OnReply<IdentityValues> done);
    void CheckIdentity(Owner owner, Text token, OnStatus done);
    void SignOutIdentity(Owner owner, Text deviceKey, OnStatus done);
    // Revokes this session's access and refresh tokens; later calls need a new sign-in.
    void EndSession(Owner owner, OnStatus done);

    void GuestSignIn(Owner owner, Text deviceSecret, OnReply<SignInValues> done);
    void ProviderSignIn(Owner owner, Provider provider, Text token, OnReply<SignInValues> done);
    void Link(Owner owner, Provider provider, Text token, OnStatus done);
    void SetNickname(Owner owner, Text nickname, OnStatus done);
    // Answers the new access token.
    void RefreshToken(Owner owner, OnReply<std::string> done);
    void Withdraw(Owner owner, int days, OnStatus done);
    // Answers the account's status.
    void Restore(Owner owner, Text withdrawalKey, OnReply<std::string> done);
    void BlockReason(Owner owner, Text blockKey, OnReply<std::vector<BlockEntry>> done);

    void ReadStorage(Owner owner, Text key, OnReply<std::string> done);
    void WriteStorage(Owner owner, Text key, Text value, OnStatus done);
    void RegisterPush(Owner owner, Text deviceToken, bool receive, bool receiveNight, OnStatus done);
    void SwitchPush(Owner owner, bool receive, bool receiveNight, OnStatus done);
    void WriteLog(Owner owner, Text table, Text entry, OnStatus done);

    // Answers the number of the current rotation. Where a rotation may be given, none means that one.
    void LeaderboardInfo(Owner owner, Text table, OnReply<int> done);
    void LeaderboardRange(Owner owner, Text table, std::optional<int> rotation, int from, int to,
                          OnReply<std::vector<LeaderboardEntry>> done);
    void LeaderboardShow(Owner owner, Text table, std::optional<int> rotation, Text recordId,
                         OnReply<LeaderboardEntry> done);
    void RecordScore(Owner owner, Text table, std::int64_t score, Text extra, OnStatus done);
    void RecordGuildScore(Owner owner, Text table, Text guildId, std::int64_t score, Text extra,
                          OnStatus done);

    void OwnGuild(Owner owner, OnReply<GuildMembership> done);
    void SearchGuilds(Owner owner, int limit, OnReply<std::vector<GuildEntry>> done);
    void GuildMembers(Owner owner, Text guildId, OnReply<std::vector<GuildMember>> done);
    // Answers the guild's Uid and Name.
    void CreateGuild(Owner owner, Text name, int memberLimit, Text extra, OnReply<GuildEntry> done);
    void JoinGuild(Owner owner, Text guildId, Text extra, OnStatus done);
    void LeaveGuild(Owner owner, OnStatus done);
    void EditGuildMember(Owner owner, Text extra, OnStatus done);
    void AddGuildPoints(Owner owner, int points, Text extra, OnStatus done);
    void ExpelFromGuild(Owner owner, Text guildId, Text userId, OnStatus done);
    void HandOverGuild(Owner owner, Text guildId, Text userId, OnStatus done);
    void EditGuild(Owner owner, Text guildId, Text name, int memberLimit, Text extra, OnStatus done);
    void DeleteGuild(Owner owner, Text guildId, OnStatus done);

    void CountMail(Owner owner, OnReply<int> done);
    void ListMail(Owner owner, OnReply<std::vector<Mail>> done);
    void ConsumeMail(Owner owner, const std::vector<std::string>& keys, OnReply<std::vector<MailItem>> done);
    // Mail to the player's own inbox: `userId` is the player's own.
    void SendMail(Owner owner, Text userId, const std::vector<MailItem>& items, Text title, int days,
                  OnStatus done);
    // The friend invitation, the one mail that a player sends to another; the service fills it in.
    void SendInvitation(Owner owner, Text userId, OnStatus done);

    // The operator's: gives player `to` a copy of player `from`'s stored record. Only a server that was given
    // the same administrator's key takes it.
    void CopyRecord(Owner owner, Text adminKey, Text from, Text to, OnStatus done);

    // Answers the line's id. The line comes back to its sender through ReadChat, like everyone's.
    void SendChat(Owner owner, Text channel, Text message, OnReply<std::int64_t> done);
    // Without `after`, only the channel's newest id.
    void ReadChat(Owner owner, Text channel, std::optional<std::int64_t> after, OnReply<ChatPage> done);

private:
    BackendChannel channel_;
    std::int64_t writesMade_ = 0;
};

}  // namespace services
