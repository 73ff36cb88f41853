#include "backend/service.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <variant>

#include "backend/rules/accounts.h"
#include "backend/rules/chat.h"
#include "backend/rules/config.h"
#include "backend/rules/guilds.h"
#include "backend/rules/identities.h"
#include "backend/rules/inbox.h"
#include "backend/rules/leaderboards.h"
#include "backend/rules/sessions.h"
#include "backend/rules/storage.h"
#include "backend/secrets.h"

namespace backend {
namespace {

using enum Database::Access;

// A Reader is a player whose call checks its caller itself, in the statement that reads.
enum class Caller { Anyone, Player, Reader };
using enum Caller;

struct Call {
    std::string_view name;
    Caller caller;
    Database::Access access;
    Values (*rule)(Context&);
};

constexpr Call kCalls[] = {
    {"time", Anyone, Read, config::ServerTime},
    {"config", Anyone, Read, config::Read},

    {"identity.renew", Anyone, Write, identities::Renew},
    {"identity.check", Anyone, Read, identities::Check},
    {"identity.signOut", Anyone, Write, identities::SignOut},

    {"account.guestSignIn", Anyone, Write, accounts::SignInAsGuest},
    {"account.providerSignIn", Anyone, Write, accounts::SignInWithProvider},
    {"account.restore", Anyone, Write, accounts::Restore},
    {"account.blockReason", Anyone, Read, accounts::BlockReason},
    {"account.link", Player, Write, accounts::Link},
    {"account.nickname", Player, Write, accounts::SetNickname},
    {"account.withdraw", Player, Write, accounts::Withdraw},

    // A refresh proves its session with the refresh token among its arguments.
    {"session.refresh", Anyone, Write, sessions::Refresh},
    {"session.check", Player, Read, sessions::Check},

    // Signing out ends the session that asks.
    {"session.end", Player, Write, sessions::End},

    // These read or write only the caller's own rows, each by its key (a record, the push token, a log line),
    // and collide with no other player's (Database::Access says how).
    {"storage.read", Reader, ReadOwn, storage::Read},
    {"storage.write", Player, WriteOwn, storage::Write},
    {"push.register", Player, WriteOwn, storage::RegisterPush},
    {"push.switch", Player, WriteOwn, storage::SwitchPush},
    {"log.write", Player, WriteOwn, storage::Log},

    {"leaderboard.info", Player, Read, leaderboards::Info},
    {"leaderboard.range", Player, Read, leaderboards::Range},
    {"leaderboard.entry", Player, Read, leaderboards::Entry},
    {"leaderboard.record", Player, Write, leaderboards::RecordOwn},
    {"leaderboard.recordGuild", Player, Write, leaderboards::RecordForGuild},

    {"guild.membership", Player, Read, guilds::Membership},
    {"guild.search", Player, Browse, guilds::Search},
    {"guild.members", Player, Read, guilds::Members},
    {"guild.create", Player, Write, guilds::Create},
    {"guild.join", Player, Write, guilds::Join},
    {"guild.leave", Player, Write, guilds::Leave},
    {"guild.editMember", Player, Write, guilds::EditMember},
    {"guild.addPoints", Player, Write, guilds::AddPoints},
    {"guild.expel", Player, Write, guilds::Expel},
    {"guild.handOver", Player, Write, guilds::HandOver},
    {"guild.edit", Player, Write, guilds::Edit},
    {"guild.delete", Player, Write, guilds::Delete},

    {"inbox.count", Player, Read, inbox::Count},
    {"inbox.list", Player, Read, inbox::List},
    {"inbox.consume", Player, Write, inbox::Consume},
    {"inbox.send", Player, Write, inbox::Send},
    {"inbox.invite", Player, Write, inbox::Invite},

    {"chat.send", Player, Write, chat::Send},
    {"chat.read", Player, Read, chat::Read},
};

// Far longer than the access token of a straggling copy of the request stays valid.
constexpr auto kAnswersKept = std::chrono::days(1);
constexpr std::size_t kMaxRequestIdBytes = 64;
constexpr int kStatusRefused = 403;
constexpr std::size_t kMaxAdminKeyBytes = 256;

bool Writes(Database::Access access) {
    return access == Write || access == WriteOwn;
}

void RequireRequestId(std::string_view id) {
    const auto isPlain = [](unsigned char letter) { return letter > ' ' && letter <= '~'; };
    if (id.empty() || id.size() > kMaxRequestIdBytes || !std::ranges::all_of(id, isPlain)) {
        throw CallError(errors::kBadRequest, "a call that writes needs a request id");
    }
}

// The operator's texts come from a command line, and need not be valid UTF-8.
void AppendJson(std::string& json, const Values& value) {
    json += value.dump(-1, ' ', false, Values::error_handler_t::replace);
}

// A record is a long text, nearly all of it plain, and most answers carry one: it is copied in runs between
// the letters that need escaping. Any other letter leaves the text to the general writer.
void AppendText(std::string& json, const std::string& text) {
    if (std::ranges::any_of(text, [](unsigned char letter) { return letter >= 0x80; })) {
        AppendJson(json, text);
        return;
    }
    json += '"';
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto letter = static_cast<unsigned char>(text[at]);
        if (letter >= ' ' && letter != '"' && letter != '\\') {
            continue;
        }
        json.append(text, run, at - run);
        run = at + 1;
        switch (letter) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        default:
            json += fmt::format("\\u{:04x}", letter);
        }
    }
    json.append(text, run);
    json += '"';
}

Response Answer(const Values& values) {
    if (!values.is_object()) {
        std::string json;
        AppendJson(json, values);
        return {kStatusOk, json};
    }
    std::string json = "{";
    for (auto field = values.begin(); field != values.end(); ++field) {
        if (field != values.begin()) {
            json += ',';
        }
        AppendText(json, field.key());
        json += ':';
        if (field->is_string()) {
            AppendText(json, field->get_ref<const std::string&>());
        } else {
            AppendJson(json, *field);
        }
    }
    json += '}';
    return {values.contains("ErrorCode") ? kStatusRefused : kStatusOk, std::move(json)};
}

// A repeated request is the same call with the same arguments, byte for byte, as the client sends it again.
std::string DigestOf(const Request& request) {
    return Sha256(request.call + '\n' + request.body);
}

// Answers kept from before the digest was kept have an empty one, and are told apart by the call alone.
Response Recalled(const Call& call, std::string_view digest, const sessions::Remembered& earlier) {
    if (earlier.call != call.name || (!earlier.digest.empty() && earlier.digest != digest)) {
        throw CallError(errors::kRequestReused, "that request id was used for another request");
    }
    return {kStatusOk, earlier.body};
}

std::optional<Response> RecallAnswer(Context& context, const Call& call, std::string_view digest) {
    auto row = context.sql.Row<std::string, std::string, std::string>(
        "SELECT call_name, request_digest, body FROM answers WHERE user_id = ? AND request_id = ?",
        context.userId, context.requestId);
    if (!row) {
        return std::nullopt;
    }
    auto& [name, earlierDigest, body] = *row;
    return Recalled(call, digest, {std::move(name), std::move(earlierDigest), std::move(body)});
}

// The player's answers that are old enough are forgotten on the way, in the same statement where the database
// allows it, which goes with the commit. Should a copy of the request have been answered meanwhile, the key
// of the answers refuses this one, and the transaction runs again and finds it.
void RememberAnswer(Context& context, const Call& call, std::string_view digest, const Response& response) {
    const Time forgotten = context.now - kAnswersKept;
    if (context.sql.postgres()) {
        context.sql.ExecuteWithCommit(
            R"(WITH old AS (DELETE FROM answers WHERE user_id = ? AND answered_at < ?)
               INSERT INTO answers (user_id, request_id, call_name, body, answered_at, request_digest)
               VALUES (?, ?, ?, ?, ?, ?))",
            context.userId, forgotten, context.userId, context.requestId, call.name, response.body,
            context.now, digest);
        return;
    }
    context.sql.Execute("DELETE FROM answers WHERE user_id = ? AND answered_at < ?", context.userId,
                        forgotten);
    context.sql.Execute(
        "INSERT INTO answers (user_id, request_id, call_name, body, answered_at, request_digest) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        context.userId, context.requestId, call.name, response.body, context.now, digest);
}

// A copy of the request was answered while this one ran: its answer is given, and nothing of this one kept.
struct Answered {
    Response response;
};

// What a call comes to inside its transaction: a write's answer, which is committed together with its effect,
// or the values of a call that remembers nothing, which are written out once the transaction has ended, so
// that the next one gets in sooner.
using Outcome = std::variant<Response, Values>;

// A write's answer is committed together with its effect, so repeating the request only repeats the answer.
// The caller and the answer kept for the request are read in one statement. A write of the caller's own rows
// holds the caller's session first, so that two copies of one request take turns; the second may have
// looked for the answer before the first was done, and finds it after all when the call refuses it, or
// when the answer cannot be kept twice.
Outcome RunForPlayer(Context& context, const Call& call, const Request& request, std::string_view digest) {
    if (!Writes(call.access)) {
        const sessions::Session session = sessions::Authenticate(context.sql, request.token, context.now);
        context.userId = session.userId;
        context.sessionId = session.id;
        session.RequireActive();
        return call.rule(context);
    }
    const sessions::Caller caller = sessions::AuthenticateRequest(
        context.sql, request.token, context.now,
        call.access == WriteOwn ? sessions::Hold::Session : sessions::Hold::Nothing, context.requestId);
    context.userId = caller.session.userId;
    context.sessionId = caller.session.id;
    if (caller.earlier) {
        return Recalled(call, digest, *caller.earlier);
    }
    caller.session.RequireActive();
    Response response;
    try {
        response = Answer(call.rule(context));
    } catch (const CallError&) {
        // Thrown, so that what the call did before it refused is taken back.
        if (auto earlier = RecallAnswer(context, call, digest)) {
            throw Answered{std::move(*earlier)};
        }
        throw;
    }
    RememberAnswer(context, call, digest, response);
    return response;
}

void RequireAccount(bool found, std::string_view userId) {
    if (!found) {
        throw std::invalid_argument(fmt::format("there is no account \"{}\"", userId));
    }
}

}  // namespace

Service::Service(Options options)
    : options_(std::move(options)), database_(std::make_unique<Database>(options_.database)) {
    if (!options_.verifier) {
        options_.verifier = std::make_shared<LocalTokenVerifier>();
    }
}

Service::~Service() = default;

Response Service::Handle(const Request& request) {
    if (damaged_) {
        return FailureResponse(errors::kUnavailable, "the service is not available; try again");
    }
    try {
        return Dispatch(request);
    } catch (const CallError& refusal) {
        // A damaged index finds nothing rather than failing, and the client would sign in again, and on
        // and on, instead of waiting for the file to be restored.
        if ((refusal.error().code == errors::kNoSession.code ||
             refusal.error().code == errors::kBadCredential.code) &&
            TokensDamaged()) {
            damaged_ = true;
            ReportFault(fmt::format("{} found the tokens damaged", request.call));
            return FailureResponse(errors::kUnavailable, "the service is not available; try again");
        }
        return FailureResponse(refusal.error(), refusal.what());
    } catch (const DamagedDatabase& damage) {
        damaged_ = true;
        ReportFault(fmt::format("{} found the database damaged: {}", request.call, damage.what()));
        return FailureResponse(errors::kUnavailable, "the service is not available; try again");
    } catch (const std::exception& fault) {
        ReportFault(fmt::format("{} failed: {}", request.call, fault.what()));
        return FailureResponse(errors::kUnavailable, "the service is not available; try again");
    }
}

Response Service::Dispatch(const Request& request) {
    const Arguments arguments = Arguments::Parse(request.body);
    const Time now = options_.clock();
    const auto moment = options_.preciseClock
                            ? options_.preciseClock()
                            : std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    if (request.call == "identity.register") {
        return Answer(
            identities::Register(*database_, arguments, now, request.address, options_.signUpsPerHour));
    }
    if (request.call == "identity.signIn") {
        return Answer(identities::SignIn(*database_, arguments, now));
    }
    if (request.call == "admin.copyRecord") {
        RequireAdministrator(arguments);
        const std::string from = arguments.Id("from");
        const std::string to = arguments.Id("to");
        database_->Transact(Write, [&](Sql& sql) {
            if (!storage::Copy(sql, from, to)) {
                throw CallError(errors::kNotFound, "there is no such player");
            }
        });
        return Answer(Values::object());
    }

    const Call* const call = std::ranges::find(kCalls, request.call, &Call::name);
    if (call == std::end(kCalls)) {
        throw CallError(errors::kUnknownCall, "there is no such call");
    }
    if (Writes(call->access)) {
        RequireRequestId(request.id);
    }
    // Digested before the transaction, which on SQLite other writers wait for.
    const std::string digest = call->caller == Player && Writes(call->access) ? DigestOf(request) : "";
    Outcome outcome;
    try {
        database_->Transact(call->access, [&](Sql& sql) {
            Context context{sql,
                            arguments,
                            now,
                            *options_.verifier,
                            request.id,
                            {},
                            {},
                            request.address,
                            options_.signUpsPerHour,
                            moment,
                            &options_.chat};
            if (call->caller == Reader) {
                context.accessToken = request.token;
            }
            outcome = call->caller == Player ? RunForPlayer(context, *call, request, digest)
                                             : Outcome(call->rule(context));
        });
    } catch (Answered& answered) {
        return std::move(answered.response);
    }
    Response response = std::holds_alternative<Response>(outcome) ? std::move(std::get<Response>(outcome))
                                                                  : Answer(std::get<Values>(outcome));
    if (call->rule == chat::Send && response.status == kStatusOk && chatWritten_) {
        chatWritten_();
    }
    return response;
}

// The operator's calls give the administrator's key, which no player has: a server started without one takes
// none of them.
void Service::RequireAdministrator(const Arguments& arguments) const {
    const std::string key = arguments.Text("admin_key", kMaxAdminKeyBytes);
    if (options_.adminKey.empty() || Sha256(key) != Sha256(options_.adminKey)) {
        throw CallError(errors::kForbidden, "only the operator may do that");
    }
}

bool Service::TokensDamaged() {
    // PostgreSQL reports what it cannot read.
    if (options_.database.starts_with("postgresql://")) {
        return false;
    }
    // The check reads the whole table, so a crowd of unknown tokens costs one a second at most; a token that
    // is missing meanwhile is taken to be missing.
    const auto now = std::chrono::steady_clock::now();
    {
        const std::scoped_lock lock(checkMutex_);
        if (now - lastCheck_ < kCheckEvery) {
            return false;
        }
        lastCheck_ = now;
    }
    try {
        bool intact = false;
        // On the reader of slow reads, so that the loads of others never wait behind it.
        database_->Transact(Browse, [&](Sql& sql) {
            const auto found = sql.Rows<std::string>("PRAGMA integrity_check(tokens)");
            intact = found.size() == 1 && std::get<0>(found.front()) == "ok";
        });
        return !intact;
    } catch (const DamagedDatabase&) {
        return true;
    }
}

std::string Service::Trouble() {
    if (damaged_) {
        return "the database is damaged";
    }
    try {
        // A write, so that a database that others hold locked is found out too.
        database_->Transact(Write, [](Sql& sql) {
            sql.Cell<int>("SELECT COUNT(*) FROM migrations");
            sql.Execute("DELETE FROM config WHERE name = ''");
        });
        return {};
    } catch (const DamagedDatabase& damage) {
        damaged_ = true;
        ReportFault(fmt::format("the health check found the database damaged: {}", damage.what()));
        return "the database is damaged";
    } catch (const std::exception& fault) {
        ReportFault(fmt::format("the health check failed: {}", fault.what()));
        const std::string_view what = fault.what();
        return what.find("lock") != std::string_view::npos ||
                       what.find("took too long") != std::string_view::npos
                   ? "the database is locked"
                   : "the database does not answer";
    }
}

std::int64_t Service::collisions() const {
    return database_->collisions();
}

std::optional<std::string> Service::AccountOf(std::string_view accessToken) {
    auto caller = LiveCallerOf(accessToken);
    return caller ? std::optional(std::move(caller->account)) : std::nullopt;
}

std::optional<Service::LiveCaller> Service::LiveCallerOf(std::string_view accessToken) {
    std::optional<LiveCaller> caller;
    try {
        database_->Transact(Read, [&](Sql& sql) {
            const sessions::Session session = sessions::Authenticate(sql, accessToken, options_.clock());
            session.RequireActive();
            caller = LiveCaller{session.userId, session.id};
        });
    } catch (const CallError&) {
        return std::nullopt;
    } catch (const std::exception& fault) {
        ReportFault(fmt::format("checking a live link failed: {}", fault.what()));
        return std::nullopt;
    }
    return caller;
}

std::vector<std::string> Service::StillActive(const std::vector<std::string>& sessionIds) {
    std::vector<std::string> active;
    database_->Transact(Read, [&](Sql& sql) { active = sessions::StillActive(sql, sessionIds); });
    return active;
}

void Service::SetConfig(std::string_view key, std::string_view value) {
    database_->Transact(Write, [&](Sql& sql) { config::Set(sql, key, value); });
}

void Service::Block(std::string_view userId, std::string_view reason) {
    database_->Transact(Write,
                        [&](Sql& sql) { RequireAccount(accounts::Block(sql, userId, reason), userId); });
}

void Service::Unblock(std::string_view userId) {
    database_->Transact(Write, [&](Sql& sql) { RequireAccount(accounts::Unblock(sql, userId), userId); });
}

void Service::CopyRecord(std::string_view from, std::string_view to) {
    database_->Transact(Write, [&](Sql& sql) {
        if (!storage::Copy(sql, from, to)) {
            throw std::invalid_argument(fmt::format("there is no account \"{}\" or \"{}\"", from, to));
        }
    });
}

void Service::SendMail(std::string_view userId, std::string_view itemCode, int count, std::string_view title,
                       int days) {
    if (itemCode.empty() || count < 1 || days < 1) {
        throw std::invalid_argument("a mail needs an item code, a count and days above 0");
    }
    const Values items = Values::array({{{"item_code", itemCode}, {"item_count", count}}});
    const Time now = options_.clock();
    database_->Transact(Write, [&](Sql& sql) {
        const auto exists = sql.Cell<int>("SELECT 1 FROM accounts WHERE user_id = ?", userId);
        RequireAccount(exists.has_value(), userId);
        inbox::Deliver(sql, userId, items, title, std::chrono::days(days), now);
    });
}

void Service::PostChatNotice(std::string_view channel, std::string_view text) {
    const Time now = options_.clock();
    database_->Transact(Write, [&](Sql& sql) { chat::PostNotice(sql, channel, text, now); });
    if (chatWritten_) {
        chatWritten_();
    }
}

std::string Service::ReadChat(std::string_view channel, std::optional<std::int64_t> after) {
    Values page;
    database_->Transact(Read, [&](Sql& sql) { page = chat::Page(sql, channel, after); });
    return Answer(page).body;
}

void Service::ReportFault(const std::string& message) const {
    if (options_.reportFault) {
        options_.reportFault(message);
    }
}

}  // namespace backend
