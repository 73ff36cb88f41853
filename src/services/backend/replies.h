#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/protocol.h"

// What the backend answers. Fields are named as they are on the wire.
namespace services {

// The client's own code: nothing, or nothing readable, came back. The call may have taken effect.
inline constexpr backend::Error kNoAnswer{"90001", 0};

// How a call ended: an empty code is success, and any other is one of the backend's error codes.
struct Status {
    bool ok() const { return errorCode.empty(); }
    bool Is(backend::Error error) const { return errorCode == error.code; }

    std::string errorCode;
};

template <class T>
// A call's outcome with its values, which stay default-made when the call failed.
struct Reply : Status {
    T value{};
};

using OnStatus = std::function<void(const Status&)>;
template <class T>
using OnReply = std::function<void(const Reply<T>&)>;

// A refused sign-in may carry one of the two keys.
struct SignInValues {
    std::string access_token;
    std::string uuid;
    std::string nickname;
    std::string WithdrawalKey;
    std::string BlockKey;
};

// The identity that a registration or sign-in answers: its id, a token that signs in to the game, and the
// key that renews it on this device.
struct IdentityValues {
    std::string id;
    std::string token;
    std::string device_key;
};

// Why an account is blocked, and from which services.
struct BlockEntry {
    std::string Reason;
    std::vector<std::string> Services;
};

using ConfigValues = std::map<std::string, std::string>;

// One row of a leaderboard; ExtraData is what the player's game wrote beside the score.
struct LeaderboardEntry {
    int Rank = 0;
    std::string RecordId;
    std::int64_t Score = 0;
    std::string ExtraData;
    int RotationCount = 0;
};

// The guild that the signed-in player belongs to, and the player's standing in it.
struct GuildMembership {
    std::string GuildUid;
    std::string GuildName;
    double GuildPoint = 0;
    int GuildMemberCount = 0;
    int GuildMemberLimit = 0;
    std::string GuildExtraData;
    int MemberGrade = 0;
    int MemberPoint = 0;
    std::string MemberInDate;
};

// A guild as a search or a list shows it.
struct GuildEntry {
    std::string Uid;
    std::string Name;
    std::string MasterNickname;
    int MemberCount = 0;
    int MemberLimit = 0;
    double Point = 0;
    std::string ExtraData;
};

// One member as the guild's member list shows it.
struct GuildMember {
    std::string Uuid;
    std::string Nickname;
    int Grade = 0;
    std::string LastLoginDate;  // in UTC, as "2025-03-01T12:00:00Z"
    double Point = 0;
    std::string ExtraData;  // "unknown" until the member has written some
};

// One present in a mail, by the game's item code.
struct MailItem {
    std::string item_code;
    int item_count = 0;

    bool operator==(const MailItem&) const = default;
};

struct MailMessage {
    std::string title;
};

// A mail in the inbox: claiming its key gives all its items at once.
struct Mail {
    std::string ItemKey;
    std::vector<MailItem> Items;
    std::vector<MailMessage> Messages;
};

// A line of the public chat, numbered within its channel. A notice has no sender, and its message is text.
struct ChatLine {
    std::int64_t Id = 0;
    std::string UserId;
    std::string Nickname;
    bool Notice = false;
    std::string Message;
};

// The newest id of a channel, and the lines after the one that was asked about.
struct ChatPage {
    std::int64_t Last = 0;
    std::vector<ChatLine> Items;
};

}  // namespace services
