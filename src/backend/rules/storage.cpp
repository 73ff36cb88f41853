/*
 * Serves the player's own rows in three tables: stored texts, a push token and a log. Read is
 * given no user id and finds its caller from the access token; the other calls trust
 * `context.userId` and `context.sessionId`, which must be set before they run. Write and Copy
 * share the session and sequence columns, by which a late write is told from a newer one.
 */
#include "backend/rules/storage.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "backend/rules/sessions.h"

namespace backend::storage {
namespace {

// 2 shifted left by 20 bits: 2,097,152 bytes, or 2 MiB.
constexpr std::size_t kMaxValueBytes = std::size_t{2} << 20;
constexpr std::size_t kMaxDeviceTokenBytes = 4096;
constexpr int kMaxKeysPerPlayer = 16;

}  // namespace

// The caller is checked in the statement that loads. A key that is not one is refused only once the caller
// has been found to be somebody, as any call's arguments are.
Values Read(Context& context) {
    std::string key;
    try {
        key = context.arguments.Id("key");
    } catch (const CallError&) {
        sessions::Authenticate(context.sql, context.accessToken, context.now).RequireActive();
        throw;
    }
    auto [session, value] = sessions::AuthenticateAndLoad(context.sql, context.accessToken, context.now, key);
    // Comes before the look at the value, so that a replaced or blocked session learns that, and
    // not whether the key holds anything.
    session.RequireActive();
    if (!value) {
        throw CallError(errors::kNotFound, "nothing is stored under that key");
    }
    return {{"StorageValue", std::move(*value)}};
}

// Only other keys are counted: with 16 in use, any of them can still be overwritten (15 others),
// but a 17th is refused. If this session last stored sequence 5, its 4 or a second 5 changes
// nothing and 6 is taken; another session's write is taken whatever its number.
Values Write(Context& context) {
    const std::string key = context.arguments.Id("key");
    const std::string value = context.arguments.Text("value", kMaxValueBytes);
    const auto sequence = context.arguments.Integer("sequence", 1, std::numeric_limits<std::int64_t>::max());
    // One statement: the count of the player's other keys guards the insert, and the update is taken only
    // by a write of another session or a later one of the same. Nothing is written when either fails.
    const auto written = context.sql.Execute(
        R"(INSERT INTO storage
           SELECT ?, ?, ?, ?, CAST(? AS BIGINT)
           WHERE (SELECT COUNT(*) FROM storage WHERE user_id = ? AND name <> ?) < ?
           ON CONFLICT (user_id, name) DO UPDATE
           SET value = excluded.value, session_id = excluded.session_id, sequence = excluded.sequence
           WHERE storage.session_id <> excluded.session_id OR storage.sequence < excluded.sequence)",
        context.userId, key, value, context.sessionId, sequence, context.userId, key,
        std::int64_t{kMaxKeysPerPlayer});
    // The statement doesn't say which guard stopped it, so the count is taken again: below the
    // limit, only the order of writes can have been the reason.
    if (written == 0) {
        if (context.sql.Cell<int>("SELECT COUNT(*) FROM storage WHERE user_id = ? AND name <> ?",
                                  context.userId, key) >= kMaxKeysPerPlayer) {
            throw CallError(errors::kTooLarge, "too many keys are in use");
        }
        throw CallError(errors::kStaleWrite, "a later write has already been stored");
    }
    return Values::object();
}

bool Copy(Sql& sql, std::string_view from, std::string_view to) {
    for (const std::string_view userId : {from, to}) {
        // Both accounts are looked up before anything is deleted, so a false answer leaves the
        // receiver's texts as they were.
        if (!sql.Cell<int>("SELECT 1 FROM accounts WHERE user_id = ?", userId)) {
            return false;
        }
    }
    sql.Execute("DELETE FROM storage WHERE user_id = ?", to);
    for (const auto& [name, value] :
         sql.Rows<std::string, std::string>("SELECT name, value FROM storage WHERE user_id = ?", from)) {
        // Sequence 0 lies below the lowest that Write accepts, 1, so any later write gets past the
        // copy.
        sql.Execute("INSERT INTO storage VALUES (?, ?, ?, '', 0)", to, name, value);
    }
    return true;
}

// A player has one push row, so the old one goes first. The zeros last only until SwitchPush sets
// both flags from the same arguments, which is why this call needs them too.
Values RegisterPush(Context& context) {
    const std::string token = context.arguments.Text("device_token", kMaxDeviceTokenBytes);
    context.sql.Execute("DELETE FROM push_devices WHERE user_id = ?", context.userId);
    context.sql.Execute("INSERT INTO push_devices VALUES (?, ?, 0, 0)", context.userId, token);
    return SwitchPush(context);
}

Values SwitchPush(Context& context) {
    if (context.sql.Execute("UPDATE push_devices SET receive = ?, receive_night = ? WHERE user_id = ?",
                            context.arguments.Flag("receive"), context.arguments.Flag("receive_night"),
                            context.userId) == 0) {
        throw CallError(errors::kNotFound, "no push token is registered");
    }
    return Values::object();
}

Values Log(Context& context) {
    context.sql.Execute("INSERT INTO game_log VALUES (?, ?, ?, ?)", context.userId,
                        context.arguments.Id("table"), context.arguments.Text("entry", kMaxExtraBytes),
                        context.now);
    return Values::object();
}

}  // namespace backend::storage
