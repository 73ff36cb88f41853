/*
 * Starts, authenticates, refreshes and ends sessions. A session is a row of sessions, and its
 * access and refresh tokens are rows of tokens whose subject is the session id. Start marks the
 * account's earlier sessions replaced, so the newest one is left in force. The authenticating
 * functions look a token up by hash and purpose, join it to session and account, and pass the row
 * through Checked, which refuses a missing or expired token. They only report a session as
 * replaced, blocked or withdrawn; the refusal is up to Session::RequireActive, which Refresh calls
 * itself.
 */
#include "backend/rules/sessions.h"

#include <nlohmann/json.hpp>

#include <array>
#include <tuple>

#include "backend/rules/tokens.h"
#include "backend/secrets.h"

namespace backend::sessions {
namespace {

constexpr TokenKind kAccessToken{"access", std::chrono::hours(1)};
// This lifetime also sets how long Start keeps the rows of replaced sessions.
constexpr TokenKind kRefreshToken{"refresh", std::chrono::days(90)};

// Meant for a session id that a token has just yielded: value() throws std::bad_optional_access
// when the session or its account has no row.
Session Load(Sql& sql, const std::string& sessionId) {
    const auto row = sql.Row<std::string, bool, bool, bool>(
        R"(SELECT user_id, replaced,
                  CASE WHEN block_reason IS NULL THEN 0 ELSE 1 END,
                  CASE WHEN erase_at IS NULL THEN 0 ELSE 1 END
           FROM sessions JOIN accounts USING (user_id) WHERE session_id = ?)",
        sessionId);
    const auto& [userId, replaced, blocked, withdrawn] = row.value();
    return {sessionId, userId, replaced, blocked, withdrawn};
}

// The tokens must go first, since they are found through the session rows; the other way round
// they would be left behind with no session. A session started exactly at the limit is kept.
void EraseStartedBefore(Sql& sql, std::string_view userId, Time limit) {
    sql.Execute(
        "DELETE FROM tokens WHERE subject IN "
        "(SELECT session_id FROM sessions WHERE user_id = ? AND started_at < ?)",
        userId, limit);
    sql.Execute("DELETE FROM sessions WHERE user_id = ? AND started_at < ?", userId, limit);
}

}  // namespace

// The order decides which error is seen: a replaced session of a blocked account is told that it
// was replaced.
void Session::RequireActive() const {
    if (replaced) {
        throw CallError(errors::kSessionReplaced, "the account has signed in again elsewhere");
    }
    if (blocked) {
        throw CallError(errors::kBlocked, "the account is blocked");
    }
    if (withdrawn) {
        throw CallError(errors::kWithdrawn, "the account is withdrawn");
    }
}

Values Start(Context& context, std::string_view userId) {
    Sql& sql = context.sql;
    // A repeated sign-in rejoins the session that it started, so a late copy cannot end a newer session.
    auto sessionId = sql.Cell<std::string>(
        "SELECT session_id FROM sessions WHERE user_id = ? AND request_id = ?", userId, context.requestId);
    // When the request already has a session, nothing is erased or marked. That session may itself
    // have been replaced since: it still gets tokens below, but stays replaced.
    if (!sessionId) {
        sessionId = NewSecret();
        // Sessions that started longer ago than a refresh token lasts are erased with their
        // tokens, and their holders then get kNoSession. Younger ones are only marked, so that
        // RequireActive can tell their holders why they were cut off.
        EraseStartedBefore(sql, userId, context.now - kRefreshToken.lifetime);
        // Has to come before the insert, or the new session would be marked replaced as well.
        sql.Execute("UPDATE sessions SET replaced = 1 WHERE user_id = ? AND replaced = 0", userId);
        sql.Execute("INSERT INTO sessions VALUES (?, ?, ?, 0, ?)", userId, *sessionId, context.requestId,
                    context.now);
    }
    return {{"access_token", kAccessToken.Issue(sql, *sessionId, context.now)},
            {"refresh_token", kRefreshToken.Issue(sql, *sessionId, context.now)}};
}

namespace {

using CallerRow = std::tuple<std::string, std::string, bool, bool, bool, Time>;

// The caller, its session and account, and the answer remembered under the request's id, in one statement.
constexpr char kCallerQuery[] = R"(SELECT s.session_id, s.user_id, s.replaced,
           CASE WHEN a.block_reason IS NULL THEN 0 ELSE 1 END,
           CASE WHEN a.erase_at IS NULL THEN 0 ELSE 1 END, t.expires_at,
           COALESCE(r.call_name, ''), COALESCE(r.request_digest, ''), COALESCE(r.body, ''),
           CASE WHEN r.call_name IS NULL THEN 0 ELSE 1 END
    FROM tokens t JOIN sessions s ON s.session_id = t.subject
         JOIN accounts a ON a.user_id = s.user_id
         LEFT JOIN answers r ON r.user_id = s.user_id AND r.request_id = ?
    WHERE t.hash = ? AND t.purpose = ?)";

// Two literals joined while compiling, as statements are made of literals only.
template <std::size_t First, std::size_t Second>
consteval std::array<char, First + Second - 1> Joined(const char (&first)[First],
                                                      const char (&second)[Second]) {
    // Both sizes count a terminating zero and the result needs just one: "ab" and "cd" have size 3
    // each and make an array of 5.
    std::array<char, First + Second - 1> joined{};
    for (std::size_t i = 0; i + 1 < First; ++i) {
        joined[i] = first[i];
    }
    // Starts where the first literal's terminator would have been and copies the second's own, so
    // that data() can be used as a C string.
    for (std::size_t i = 0; i < Second; ++i) {
        joined[First - 1 + i] = second[i];
    }
    return joined;
}

// The same, with the session locked for an update of anything but its key.
constexpr auto kHeldCallerQuery = Joined(kCallerQuery, " FOR NO KEY UPDATE OF s");

// Turns a missing row into kNoSession and an old one into kTokenExpired, so a client can tell when
// a refresh is worth trying. A token that expires exactly now counts as expired.
Session Checked(const std::optional<CallerRow>& row, Time now) {
    if (!row) {
        throw CallError(errors::kNoSession, "this call needs a valid access token");
    }
    const auto& [sessionId, userId, replaced, blocked, withdrawn, expiry] = *row;
    if (expiry <= now) {
        throw CallError(errors::kTokenExpired, "the access token has expired");
    }
    return {sessionId, userId, replaced, blocked, withdrawn};
}

}  // namespace

// The token, its session and its account in one statement.
Session Authenticate(Sql& sql, std::string_view accessToken, Time now) {
    // The table holds hashes of tokens, so the token is hashed before the lookup. Matching the
    // purpose as well keeps a refresh token from passing as an access token.
    return Checked(sql.Row<std::string, std::string, bool, bool, bool, Time>(
                       R"(SELECT s.session_id, s.user_id, s.replaced,
                                 CASE WHEN a.block_reason IS NULL THEN 0 ELSE 1 END,
                                 CASE WHEN a.erase_at IS NULL THEN 0 ELSE 1 END, t.expires_at
                          FROM tokens t JOIN sessions s ON s.session_id = t.subject
                               JOIN accounts a ON a.user_id = s.user_id
                          WHERE t.hash = ? AND t.purpose = ?)",
                       Sha256(accessToken), kAccessToken.purpose),
                   now);
}

// Authenticates and reads one stored value of the caller in a single query. The left join keeps
// the caller's row when nothing is stored under the key, which would otherwise look like a bad
// token. The key is bound first because its placeholder, in the join, precedes those of the WHERE
// clause.
Loaded AuthenticateAndLoad(Sql& sql, std::string_view accessToken, Time now, std::string_view key) {
    auto row = sql.Row<std::string, std::string, bool, bool, bool, Time, std::string, bool>(
        R"(SELECT s.session_id, s.user_id, s.replaced,
                  CASE WHEN a.block_reason IS NULL THEN 0 ELSE 1 END,
                  CASE WHEN a.erase_at IS NULL THEN 0 ELSE 1 END, t.expires_at,
                  COALESCE(v.value, ''), CASE WHEN v.value IS NULL THEN 0 ELSE 1 END
           FROM tokens t JOIN sessions s ON s.session_id = t.subject
                JOIN accounts a ON a.user_id = s.user_id
                LEFT JOIN storage v ON v.user_id = s.user_id AND v.name = ?
           WHERE t.hash = ? AND t.purpose = ?)",
        key, Sha256(accessToken), kAccessToken.purpose);
    // Checked throws on an empty row, so this return never completes.
    if (!row) {
        return {Checked(std::nullopt, now), std::nullopt};
    }
    auto& [sessionId, userId, replaced, blocked, withdrawn, expiry, value, stored] = *row;
    Loaded loaded{Checked(CallerRow{sessionId, userId, replaced, blocked, withdrawn, expiry}, now),
                  std::nullopt};
    // The flag tells a stored empty value from none at all, as COALESCE turns both into an empty
    // string.
    if (stored) {
        loaded.value = std::move(value);
    }
    return loaded;
}

// A held session is locked for an update of anything but its key: a sign-in elsewhere, which marks it
// replaced, waits for this transaction, and were the sign-in first, the lock waits for it and reads the
// session as it left it.
Caller AuthenticateRequest(Sql& sql, std::string_view accessToken, Time now, Hold hold,
                           std::string_view requestId) {
    using Row = std::tuple<std::string, std::string, bool, bool, bool, Time, std::string, std::string,
                           std::string, bool>;
    const std::string hash = Sha256(accessToken);
    // One reader serves both statements, so they must keep the same columns and the same order of
    // placeholders: request id, hash, purpose.
    const auto read = [&](Statement statement) {
        return sql.Row<std::string, std::string, bool, bool, bool, Time, std::string, std::string,
                       std::string, bool>(statement, requestId, hash, kAccessToken.purpose);
    };
    // The locking clause is used on PostgreSQL only; with any other database a held session is
    // read by the plain query. The clause names s alone, so the token, account and remembered
    // answer are not locked.
    std::optional<Row> row =
        hold == Hold::Session && sql.postgres() ? read(kHeldCallerQuery.data()) : read(kCallerQuery);
    if (!row) {
        return {Checked(std::nullopt, now), std::nullopt};
    }
    auto& [sessionId, userId, replaced, blocked, withdrawn, expiry, call, digest, body, remembered] = *row;
    // Runs before the remembered answer is handed out, so an expired token throws even when the
    // request was answered earlier.
    Caller caller{Checked(CallerRow{sessionId, userId, replaced, blocked, withdrawn, expiry}, now),
                  std::nullopt};
    if (remembered) {
        caller.earlier = Remembered{std::move(call), std::move(digest), std::move(body)};
    }
    return caller;
}

// No start time reaches the limit, so every session of the account goes, along with its tokens.
void EraseAll(Sql& sql, std::string_view userId) {
    EraseStartedBefore(sql, userId, Time::max());
}

// Returns those of the given sessions that are still in force, in whatever order the database
// yields them, not that of the input.
std::vector<std::string> StillActive(Sql& sql, const std::vector<std::string>& sessionIds) {
    // A session that was ended has no refresh token left, and one whose refresh token lapsed can do nothing.
    constexpr std::size_t kAtOnce = 16;
    // The statement is a literal with a fixed number of placeholders, so the ids go in batches of
    // 16. Twenty ids take two queries, the second with 4 ids and 12 places left empty; an empty
    // input takes none.
    std::vector<std::string> active;
    for (std::size_t first = 0; first < sessionIds.size(); first += kAtOnce) {
        std::array<std::string_view, kAtOnce> ids{};
        for (std::size_t i = 0; i < kAtOnce && first + i < sessionIds.size(); ++i) {
            ids[i] = sessionIds[first + i];
        }
        // Spreads the array into one argument per placeholder. kAtOnce must therefore equal the
        // number of question marks in the statement, and the purpose written there must match that
        // of kRefreshToken.
        const auto rows = std::apply(
            [&](const auto&... id) {
                return sql.Rows<std::string>(
                    R"(SELECT session_id FROM sessions JOIN accounts USING (user_id)
                       WHERE session_id IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
                         AND replaced = 0 AND block_reason IS NULL AND erase_at IS NULL
                         AND EXISTS (SELECT 1 FROM tokens WHERE subject = session_id AND purpose = 'refresh'))",
                    id...);
            },
            ids);
        for (const auto& [id] : rows) {
            active.push_back(id);
        }
    }
    return active;
}

// Gives out a new access token and extends the refresh token, which stays the same, so the client
// keeps the one it has.
Values Refresh(Context& context) {
    const std::string token = context.arguments.Id("refresh_token");
    const std::string sessionId = kRefreshToken.Require(context.sql, token, context.now, errors::kNoSession);
    // Checked before anything is prolonged or issued, so a replaced, blocked or withdrawn session
    // gains no further time.
    Load(context.sql, sessionId).RequireActive();
    kRefreshToken.Prolong(context.sql, token, context.now);
    return {{"access_token", kAccessToken.Issue(context.sql, sessionId, context.now)}};
}

Values Check(Context&) {
    return Values::object();
}

// Only the tokens go. The session row stays, not marked replaced, which is why StillActive also
// asks for a refresh token; Start clears or marks the row at a later sign-in.
Values End(Context& context) {
    kAccessToken.RevokeAll(context.sql, context.sessionId);
    kRefreshToken.RevokeAll(context.sql, context.sessionId);
    return Values::object();
}

}  // namespace backend::sessions
