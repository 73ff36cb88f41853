/*
 * Turns typed calls into named requests with JSON arguments, and the answers back into typed
 * values. Nearly every method hands the channel a kind, a call name, the arguments and a callback
 * built by Answer; ending the session and renewing the token are left to the channel, which owns
 * the tokens. The kind decides what the channel does besides sending: it remembers an unanswered
 * Write, so that the same write made next keeps its request id, and it starts a new session from a
 * successful SignIn. Problems with an answer's shape reach the caller as a status, not as an
 * exception.
 */
#include "services/backend/backend_client.h"

#include <nlohmann/json.hpp>

namespace services {

// Each field's name is also its JSON key, so renaming a field changes what is read or sent. A key
// missing from an answer leaves the field at its default, while a value of the wrong type throws,
// which Answer catches. The macros stand directly in `services`, outside the unnamed namespace
// below, because the JSON library looks up the conversions in the namespace of the types.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SignInValues, access_token, uuid, nickname, WithdrawalKey,
                                                BlockKey)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(IdentityValues, id, token, device_key)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BlockEntry, Reason, Services)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardEntry, Rank, RecordId, Score, ExtraData,
                                                RotationCount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GuildMembership, GuildUid, GuildName, GuildPoint,
                                                GuildMemberCount, GuildMemberLimit, GuildExtraData,
                                                MemberGrade, MemberPoint, MemberInDate)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GuildEntry, Uid, Name, MasterNickname, MemberCount,
                                                MemberLimit, Point, ExtraData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GuildMember, Uuid, Nickname, Grade, LastLoginDate, Point,
                                                ExtraData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MailItem, item_code, item_count)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MailMessage, title)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Mail, ItemKey, Items, Messages)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ChatLine, Id, UserId, Nickname, Notice, Message)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ChatPage, Last, Items)

namespace {

using Json = nlohmann::json;
using enum BackendChannel::Kind;

// For calls where only the outcome counts; whatever values come with it are dropped.
BackendChannel::Done Answer(BackendClient::Owner owner, OnStatus done) {
    return engine::Owned(owner,
                         [done = std::move(done)](const Status& status, const Json&) { done(status); });
}

// Reads the reply's value from one key of the answer, or from all of it.
template <class T>
BackendChannel::Done Answer(BackendClient::Owner owner, OnReply<T> done, const char* key = nullptr) {
    // `key` is kept as a bare pointer until the answer arrives, so it has to be a string literal
    // or something that lives as long.
    return engine::Owned(owner, [done = std::move(done), key](const Status& status, const Json& values) {
        Reply<T> reply{status};
        try {
            if (key == nullptr) {
                // Read on failure as well, so fields that the service sends along with a refusal
                // reach the caller.
                values.get_to(reply.value);
            } else if (status.ok()) {
                // Here the key is required: an ok answer to ServerTime without "date" throws and
                // ends as kNoAnswer. After a failure the value stays at its default.
                values.at(key).get_to(reply.value);
            }
        } catch (const Json::exception&) {
            // Starts the reply afresh, which drops a half-read value. A refusal keeps its own
            // status; only an ok answer that cannot be read becomes kNoAnswer. The channel has
            // finished the call by now, so this neither repeats it nor marks it as an unanswered
            // write.
            reply = {status.ok() ? Status{std::string(kNoAnswer.code)} : status};
        }
        // Outside the try block, so that a JSON exception from the caller's own code is not taken
        // for a bad answer.
        done(reply);
    });
}

// The names stand in the order of Provider's values: Apple is 1 and gives "apple". A new provider
// needs its name at the same position.
const char* NameOf(Provider provider) {
    constexpr const char* kNames[] = {"google", "apple", "peerloom"};
    return kNames[static_cast<int>(provider)];
}

// Leaves the key out when no rotation is given. The test is for presence, so rotation 0 is still
// sent.
Json InRotation(std::optional<int> rotation, Json arguments) {
    if (rotation) {
        arguments["rotation"] = *rotation;
    }
    return arguments;
}

}  // namespace

void BackendClient::ServerTime(Owner owner, OnReply<std::string> done) {
    channel_.Call(Read, "time", Json::object(), Answer(owner, std::move(done), "date"));
}

void BackendClient::RemoteConfig(Owner owner, OnReply<ConfigValues> done) {
    channel_.Call(Read, "config", Json::object(), Answer(owner, std::move(done)));
}

// The channel turns the arguments into text before Call returns, so the texts passed by reference
// need to last no longer than this method, here and in the other calls.
void BackendClient::RegisterIdentity(Owner owner, Text name, Text passphrase, OnReply<IdentityValues> done) {
    channel_.Call(Write, "identity.register", {{"name", name}, {"passphrase", passphrase}},
                  Answer(owner, std::move(done)));
}

// A Write in spite of its name: it leaves the channel's session as it is. Only GuestSignIn and
// ProviderSignIn start one.
void BackendClient::SignInIdentity(Owner owner, Text name, Text passphrase, OnReply<IdentityValues> done) {
    channel_.Call(Write, "identity.signIn", {{"name", name}, {"passphrase", passphrase}},
                  Answer(owner, std::move(done)));
}

void BackendClient::RenewIdentity(Owner owner, Text deviceKey, OnReply<IdentityValues> done) {
    channel_.Call(Write, "identity.renew", {{"device_key", deviceKey}}, Answer(owner, std::move(done)));
}

// The double braces matter: the JSON library makes an object from a list of pairs that begin with
// a string, but an array from one bare pair of texts.
void BackendClient::CheckIdentity(Owner owner, Text token, OnStatus done) {
    channel_.Call(Read, "identity.check", {{"token", token}}, Answer(owner, std::move(done)));
}

void BackendClient::SignOutIdentity(Owner owner, Text deviceKey, OnStatus done) {
    channel_.Call(Write, "identity.signOut", {{"device_key", deviceKey}}, Answer(owner, std::move(done)));
}

// Takes the channel's own route, because the channel must also let go of the session; an ordinary
// Call would leave its tokens in use.
void BackendClient::EndSession(Owner owner, OnStatus done) {
    channel_.EndSession(Answer(owner, std::move(done)));
}

// The new session is in place before `done` runs, so `done` can make calls in it at once. The
// refresh token stays in the channel, as SignInValues has no field for it.
void BackendClient::GuestSignIn(Owner owner, Text deviceSecret, OnReply<SignInValues> done) {
    channel_.Call(SignIn, "account.guestSignIn", {{"secret", deviceSecret}}, Answer(owner, std::move(done)));
}

void BackendClient::ProviderSignIn(Owner owner, Provider provider, Text token, OnReply<SignInValues> done) {
    channel_.Call(SignIn, "account.providerSignIn", {{"provider", NameOf(provider)}, {"token", token}},
                  Answer(owner, std::move(done)));
}

// Takes a provider's token like ProviderSignIn, but as a Write, so the current session goes on.
void BackendClient::Link(Owner owner, Provider provider, Text token, OnStatus done) {
    channel_.Call(Write, "account.link", {{"provider", NameOf(provider)}, {"token", token}},
                  Answer(owner, std::move(done)));
}

void BackendClient::SetNickname(Owner owner, Text nickname, OnStatus done) {
    channel_.Call(Write, "account.nickname", {{"nickname", nickname}}, Answer(owner, std::move(done)));
}

// The channel has stored the new token by the time `done` gets its copy, so the caller need not
// hand it back.
void BackendClient::RefreshToken(Owner owner, OnReply<std::string> done) {
    channel_.RefreshToken(Answer(owner, std::move(done), "access_token"));
}

void BackendClient::Withdraw(Owner owner, int days, OnStatus done) {
    channel_.Call(Write, "account.withdraw", {{"period", days}}, Answer(owner, std::move(done)));
}

// The "Status" read here is text from the answer's body, apart from the Status that tells whether
// the call succeeded.
void BackendClient::Restore(Owner owner, Text withdrawalKey, OnReply<std::string> done) {
    channel_.Call(Write, "account.restore", {{"key", withdrawalKey}},
                  Answer(owner, std::move(done), "Status"));
}

void BackendClient::BlockReason(Owner owner, Text blockKey, OnReply<std::vector<BlockEntry>> done) {
    channel_.Call(Read, "account.blockReason", {{"key", blockKey}}, Answer(owner, std::move(done), "Items"));
}

void BackendClient::ReadStorage(Owner owner, Text key, OnReply<std::string> done) {
    channel_.Call(Read, "storage.read", {{"key", key}}, Answer(owner, std::move(done), "StorageValue"));
}

void BackendClient::WriteStorage(Owner owner, Text key, Text value, OnStatus done) {
    // The number starts at 1 and grows with each save, which gives the saves an order. It also
    // makes each body different: saving the same value again after no answer gets a new request
    // id, while the channel's own repetitions keep both id and number.
    channel_.Call(Write, "storage.write", {{"key", key}, {"value", value}, {"sequence", ++writesMade_}},
                  Answer(owner, std::move(done)));
}

void BackendClient::RegisterPush(Owner owner, Text deviceToken, bool receive, bool receiveNight,
                                 OnStatus done) {
    channel_.Call(Write, "push.register",
                  {{"device_token", deviceToken}, {"receive", receive}, {"receive_night", receiveNight}},
                  Answer(owner, std::move(done)));
}

void BackendClient::SwitchPush(Owner owner, bool receive, bool receiveNight, OnStatus done) {
    channel_.Call(Write, "push.switch", {{"receive", receive}, {"receive_night", receiveNight}},
                  Answer(owner, std::move(done)));
}

// An entry equal to the last unanswered write, with no other write between them, goes out under
// that one's id.
void BackendClient::WriteLog(Owner owner, Text table, Text entry, OnStatus done) {
    channel_.Call(Write, "log.write", {{"table", table}, {"entry", entry}}, Answer(owner, std::move(done)));
}

void BackendClient::LeaderboardInfo(Owner owner, Text table, OnReply<int> done) {
    channel_.Call(Read, "leaderboard.info", {{"table", table}},
                  Answer(owner, std::move(done), "RotationCount"));
}

void BackendClient::LeaderboardRange(Owner owner, Text table, std::optional<int> rotation, int from, int to,
                                     OnReply<std::vector<LeaderboardEntry>> done) {
    channel_.Call(Read, "leaderboard.range",
                  InRotation(rotation, {{"table", table}, {"from", from}, {"to", to}}),
                  Answer(owner, std::move(done), "Items"));
}

// The entry is the whole answer, so an ok answer without these fields gives a default entry and no
// error. The caller has to look at the fields to tell.
void BackendClient::LeaderboardShow(Owner owner, Text table, std::optional<int> rotation, Text recordId,
                                    OnReply<LeaderboardEntry> done) {
    channel_.Call(Read, "leaderboard.entry",
                  InRotation(rotation, {{"table", table}, {"record_id", recordId}}),
                  Answer(owner, std::move(done)));
}

void BackendClient::RecordScore(Owner owner, Text table, std::int64_t score, Text extra, OnStatus done) {
    channel_.Call(Write, "leaderboard.record", {{"table", table}, {"score", score}, {"extra", extra}},
                  Answer(owner, std::move(done)));
}

// The guild is named in the request, whereas AddGuildPoints sends only the points and the text.
void BackendClient::RecordGuildScore(Owner owner, Text table, Text guildId, std::int64_t score, Text extra,
                                     OnStatus done) {
    channel_.Call(Write, "leaderboard.recordGuild",
                  {{"table", table}, {"guild_id", guildId}, {"score", score}, {"extra", extra}},
                  Answer(owner, std::move(done)));
}

// As with LeaderboardShow, membership fields missing from an ok answer come out as defaults,
// GuildUid among them.
void BackendClient::OwnGuild(Owner owner, OnReply<GuildMembership> done) {
    channel_.Call(Read, "guild.membership", Json::object(), Answer(owner, std::move(done)));
}

// An empty "Items" is an ok answer with an empty list; an ok answer without "Items" becomes
// kNoAnswer.
void BackendClient::SearchGuilds(Owner owner, int limit, OnReply<std::vector<GuildEntry>> done) {
    channel_.Call(Read, "guild.search", {{"limit", limit}}, Answer(owner, std::move(done), "Items"));
}

void BackendClient::GuildMembers(Owner owner, Text guildId, OnReply<std::vector<GuildMember>> done) {
    channel_.Call(Read, "guild.members", {{"guild_id", guildId}}, Answer(owner, std::move(done), "Items"));
}

void BackendClient::CreateGuild(Owner owner, Text name, int memberLimit, Text extra,
                                OnReply<GuildEntry> done) {
    channel_.Call(Write, "guild.create", {{"name", name}, {"member_limit", memberLimit}, {"extra", extra}},
                  Answer(owner, std::move(done)));
}

void BackendClient::JoinGuild(Owner owner, Text guildId, Text extra, OnStatus done) {
    channel_.Call(Write, "guild.join", {{"guild_id", guildId}, {"extra", extra}},
                  Answer(owner, std::move(done)));
}

// The body is the same each time, so a leave made right after an unanswered one takes over its id.
void BackendClient::LeaveGuild(Owner owner, OnStatus done) {
    channel_.Call(Write, "guild.leave", Json::object(), Answer(owner, std::move(done)));
}

// Names neither guild nor member; besides `extra`, only the session's token tells the service
// whose entry is meant.
void BackendClient::EditGuildMember(Owner owner, Text extra, OnStatus done) {
    channel_.Call(Write, "guild.editMember", {{"extra", extra}}, Answer(owner, std::move(done)));
}

// This adds, so the id matters: 50 points sent again right after no answer, with the same `extra`,
// are the same request and not another 50. A different `extra` makes it a new one.
void BackendClient::AddGuildPoints(Owner owner, int points, Text extra, OnStatus done) {
    channel_.Call(Write, "guild.addPoints", {{"points", points}, {"extra", extra}},
                  Answer(owner, std::move(done)));
}

// Guild and user are both plain strings, so a swapped pair still compiles, here and in
// HandOverGuild.
void BackendClient::ExpelFromGuild(Owner owner, Text guildId, Text userId, OnStatus done) {
    channel_.Call(Write, "guild.expel", {{"guild_id", guildId}, {"user_id", userId}},
                  Answer(owner, std::move(done)));
}

void BackendClient::HandOverGuild(Owner owner, Text guildId, Text userId, OnStatus done) {
    channel_.Call(Write, "guild.handOver", {{"guild_id", guildId}, {"user_id", userId}},
                  Answer(owner, std::move(done)));
}

// Sends the name, the limit and the text every time; to change one of them, pass the others with
// their present values.
void BackendClient::EditGuild(Owner owner, Text guildId, Text name, int memberLimit, Text extra,
                              OnStatus done) {
    channel_.Call(Write, "guild.edit",
                  {{"guild_id", guildId}, {"name", name}, {"member_limit", memberLimit}, {"extra", extra}},
                  Answer(owner, std::move(done)));
}

void BackendClient::DeleteGuild(Owner owner, Text guildId, OnStatus done) {
    channel_.Call(Write, "guild.delete", {{"guild_id", guildId}}, Answer(owner, std::move(done)));
}

void BackendClient::CountMail(Owner owner, OnReply<int> done) {
    channel_.Call(Read, "inbox.count", Json::object(), Answer(owner, std::move(done), "Count"));
}

void BackendClient::ListMail(Owner owner, OnReply<std::vector<Mail>> done) {
    channel_.Call(Read, "inbox.list", Json::object(), Answer(owner, std::move(done), "Items"));
}

// The order of the keys is part of the body: asking for the same mails in another order after no
// answer counts as a new request.
void BackendClient::ConsumeMail(Owner owner, const std::vector<std::string>& keys,
                                OnReply<std::vector<MailItem>> done) {
    channel_.Call(Write, "inbox.consume", {{"keys", keys}}, Answer(owner, std::move(done), "Items"));
}

// The items are written with MailItem's field names as keys, the same ones that ConsumeMail reads
// back.
void BackendClient::SendMail(Owner owner, Text userId, const std::vector<MailItem>& items, Text title,
                             int days, OnStatus done) {
    channel_.Call(Write, "inbox.send",
                  {{"user_id", userId}, {"items", items}, {"title", title}, {"period", days}},
                  Answer(owner, std::move(done)));
}

void BackendClient::SendInvitation(Owner owner, Text userId, OnStatus done) {
    channel_.Call(Write, "inbox.invite", {{"user_id", userId}}, Answer(owner, std::move(done)));
}

// `from` and `to` have the same type, and swapping them would copy the record the wrong way.
void BackendClient::CopyRecord(Owner owner, Text adminKey, Text from, Text to, OnStatus done) {
    channel_.Call(Write, "admin.copyRecord", {{"admin_key", adminKey}, {"from", from}, {"to", to}},
                  Answer(owner, std::move(done)));
}

// Sending the same words right after no answer repeats the first request. Once a line has been
// answered, the same words get a new id and are a line of their own.
void BackendClient::SendChat(Owner owner, Text channel, Text message, OnReply<std::int64_t> done) {
    channel_.Call(Write, "chat.send", {{"channel", channel}, {"message", message}},
                  Answer(owner, std::move(done), "Id"));
}

void BackendClient::ReadChat(Owner owner, Text channel, std::optional<std::int64_t> after,
                             OnReply<ChatPage> done) {
    Json arguments = {{"channel", channel}};
    // Tests for presence, not for a number above zero, so an id of 0 is sent too.
    if (after) {
        arguments["after"] = *after;
    }
    channel_.Call(Read, "chat.read", arguments, Answer(owner, std::move(done)));
}

}  // namespace services
