#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/timers.h"
#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"
#include "game/foundation/remote_config.h"
#include "game/player/guild_cache.h"
#include "game/player/server/storage_results.h"
#include "services/backend/replies.h"

namespace services {
class BackendClient;
enum class Provider;
}  // namespace services

namespace game {

class RecordStore;
class ServerData;
enum class RankTier;
enum class RankType;
enum class RewardType : int;

// The answer to a change of nickname.
struct ServerCallBack {
    bool success = false;
    std::string errorCode;
};

// The game's only door to the backend. It lasts as long as the process and holds the signed-in account, the
// player's record, the guild cache and the server's clock.
//
// A callback runs at most once, on the main thread, and only while its owner lives; the request itself goes
// ahead either way. An optional value is empty when the request failed.
class ServerManager : public Component {
public:
    using CallBack_Load = game::CallBack_Load;
    using CallBack_Save = game::CallBack_Save;
    using Owner = const Tracked*;
    template <class... Values>
    using Callback = std::function<void(Values...)>;
    template <class T>
    using OnAnswer = Callback<const std::optional<T>&>;
    template <class T>
    using OnList = OnAnswer<std::vector<T>>;

    ServerManager();
    ~ServerManager() override;

    // Makes the node "Server". If there is a wrapper already, that one stays, with all that it holds.
    static ServerManager& Create();
    static bool Exists();
    // Throws before the title scene has created it.
    static ServerManager& instance();

    void OnCreate() override;
    void OnBegin() override;
    void Tick() override;
    void OnPause(bool paused) override;
    void OnRemove() override;

    // The record in memory; throws when there is none. Every load replaces its contents.
    static ServerData& Get();
    static bool HasRecord();
    // Installs a record as it is, without repairing or saving it. Needs no wrapper.
    static void SetRecord(ServerData record);

    // Loads, saves and changes run one at a time, in the order of their calls. `server` forces the backend;
    // what stays on the device may call back at once. The callback comes before the event.
    void StorageLoad(Owner owner, Callback<const CallBack_Load&> callBack, bool server = false);
    void StorageSave(Owner owner, Callback<const CallBack_Save&> callBack, bool server = false, int c = 1);
    // Loads the record, runs `change` on it and saves it, with nothing in between. If `change` throws or the
    // save fails, the record is put back as it was loaded.
    void StorageChange(std::function<void()> change, Owner owner, Callback<const CallBack_Change&> callBack,
                       StorageRoute route = {});
    // Whether this player's country saves on the device, and reaches the backend only when forced to.
    static bool TryLocal();

    // In UTC+9, from which all days and weeks of the game are counted. It follows the device's clock only
    // until the backend has answered; from then on setting the device's clock does not move it.
    static DateTime GetServerTime();
    static void SetServerTime(DateTime time);
    // A failed request calls nothing.
    void ServerTime(Owner owner, Callback<DateTime> callBack);
    // Reads one of the backend's dates, such as "2025-03-01T12:00:00Z", as UTC+9.
    static std::optional<DateTime> ConvertToKr(const std::string& text);

    void RemoteConfig(Owner owner, OnAnswer<game::RemoteConfig> callBack);
    void PushEnroll();
    void PushOnOff(bool receive, bool receiveNight);
    void GameLog(const std::string& logParams, const std::string& tableCode);

    // "editor" and "unknown" without a wrapper.
    static std::string UserUniqueID();
    static std::string GetNickName();
    static void SetNick(const std::string& nick);

    // A withdrawn account calls `withDraw` with the key that restores it, and a blocked one shows the reason;
    // `success` then hears nothing.
    using OnSignIn = Callback<bool, const std::string& /*errorCode*/>;
    using OnWithdrawn = Callback<const std::string& /*key*/>;
    void AccountGuestSignIn(Owner owner, OnSignIn success, OnWithdrawn withDraw);
    void AccountSocialSignIn(const std::string& token, services::Provider accountType, Owner owner,
                             OnSignIn success, OnWithdrawn withDraw);
    void LoginPeerloom(const std::string& token, Owner owner, OnSignIn success, OnWithdrawn withDraw);
    void AccountSocialChange(const std::string& token, services::Provider accountType, Owner owner,
                             services::OnStatus callBack);
    // Links the account through the backend's own Apple sign-in, for devices that have none.
    void OpenAppleID(Owner owner, services::OnStatus callBack);
    void AccountNicknamePut(const std::string& nickname, Owner owner,
                            Callback<const ServerCallBack&> callBack);
    void AccountTokenRefresh(Owner owner, services::OnStatus callBack);
    void WithDrawal(Owner owner, Callback<bool> callBack);
    // Answers the account's status, or an empty text on failure.
    void WithDrawalRestore(const std::string& restoreKey, Owner owner, Callback<const std::string&> callBack);

    // All of these throw, before asking anything, when the type has no leaderboard for the tier.
    using Entry = services::LeaderboardEntry;
    void LeaderboardPlayerRange(RankType rankType, RankTier tier, Owner owner, OnList<Entry> callBack);
    void LeaderboardPlayerRangePrev(RankType rankType, RankTier tier, int rotationCount, Owner owner,
                                    OnList<Entry> callBack);
    // A score that does not beat the recorded one also answers true.
    void LeaderboardPlayerRecord(RankType rankType, RankTier tier, std::int64_t score,
                                 const std::string& extraData, Owner owner, Callback<bool> callBack);
    void LeaderboardPlayerRecord_Guild(RankType rankType, RankTier tier, std::int64_t score,
                                       const std::string& extraData, const std::string& recordId, Owner owner,
                                       Callback<bool> callBack);
    void LeaderboardPlayerRecord(RankType rankType, RankTier tier, const std::string& userID, Owner owner,
                                 OnAnswer<Entry> callBack);
    void LeaderboardPlayerShowPrev(RankType rankType, RankTier tier, int rotationCount,
                                   const std::string& recordId, Owner owner, OnAnswer<Entry> callBack);
    // Answers the number of the current rotation. A failed request calls nothing.
    void LeaderboardTableShow(RankType rankType, RankTier tier, Owner owner, Callback<int> callBack);

    // The player's guild as last read; none before the account's first read.
    static inline std::optional<GuildCache> guild;

    // Refreshes the cache. False without a guild, and when the read failed, which leaves the cache as it was.
    void GuildInfo(Owner owner, Callback<bool> callBack);
    void SearchGuild(Owner owner, OnList<services::GuildEntry> callBack);
    void CreateGuild(const std::string& guildName, const std::string& extraData, int memberLimit, Owner owner,
                     Callback<bool, const std::string& /*errorCode*/> callBack);
    void JoinGuild(const std::string& uid, const std::string& extraData, Owner owner,
                   Callback<bool> callBack);
    void GuildMemberSearch(const std::string& uid, Owner owner, OnList<services::GuildMember> callBack);
    void GuildMemberBan(const std::string& uid, const std::string& uuid, Owner owner,
                        Callback<bool> callBack);
    void GuildMemberChangeMaster(const std::string& uid, const std::string& uuid, Owner owner,
                                 Callback<bool> callBack);
    void GuildPersonalWithdraw(Owner owner, Callback<bool> callBack);
    void GuildDelete(const std::string& uid, Owner owner, Callback<bool> callBack);
    void EditGuild(const std::string& name, const std::string& extraData, int memberLimit, Owner owner,
                   Callback<bool> callBack);
    void GuildPersonalEdit(const std::string& extraData, Owner owner, Callback<bool> callBack);
    void GuildPersonalAddPoint(int point, const std::string& extraData, Owner owner, Callback<bool> callBack);

    // Answers 0 on failure.
    void InboxCount(Owner owner, Callback<int> callBack);
    void InboxItems(Owner owner, OnList<services::Mail> callBack);
    void InboxConsumeMultiItem(const std::vector<std::string>& itemKeys, Owner owner,
                               OnList<services::MailItem> callBack);
    // One item for each entry of the two lists. The backend takes such mail only for the player's own
    // inbox; other players get only the friend invitation.
    void InboxSendItemPlayer(const std::string& playerId, const std::vector<RewardType>& rewardType,
                             const std::vector<int>& count, const std::string& title, Owner owner,
                             services::OnStatus callback);
    // The friend invitation's mail to the player whose code was entered: one or two invitations under the
    // player's nickname, as the backend sets them.
    void InboxSendInvitation(const std::string& playerId, Owner owner, services::OnStatus callback);

private:
    static services::BackendClient& plugin();

    void RefreshServerTime();
    void RequestPushToken();
    services::OnReply<services::SignInValues> SignInAnswer(Owner owner, OnSignIn success,
                                                           OnWithdrawn withDraw);
    void LoginSuccess(const services::SignInValues& values);
    // Gives the account a free nickname such as 1234567ABC, and gives up quietly when every try is taken.
    void GiveFreeNickname(int tries);
    void LoginFailed(const services::Reply<services::SignInValues>& reply, const OnSignIn& success,
                     const OnWithdrawn& withDraw);
    void BlockReason(const std::string& blockKey, std::function<void()> failed);

    std::unique_ptr<RecordStore> store_;
    std::string _UserUniqueID;
    std::string NickName;
    std::int64_t pauseTime = 0;  // on the steady clock
    Timer pushRetry_;
};

}  // namespace game
