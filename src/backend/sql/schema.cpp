#include "backend/sql/schema.h"

#include <iterator>
#include <span>
#include <stdexcept>

#include "backend/arguments.h"
#include "backend/sql/database.h"

namespace backend {
namespace {

// Times are seconds since 1970 in UTC. A "name_key" is a name folded for comparison.
constexpr Statement kFirstTables[] = {
    R"(CREATE TABLE config (
        name TEXT PRIMARY KEY,
        value TEXT NOT NULL))",

    R"(CREATE TABLE accounts (
        user_id TEXT PRIMARY KEY,
        nickname TEXT NOT NULL,
        name_key TEXT UNIQUE,
        last_sign_in BIGINT NOT NULL,
        block_reason TEXT,
        erase_at BIGINT))",
    "CREATE INDEX accounts_by_erasure ON accounts (erase_at)",
    "CREATE TABLE used_ids (user_id TEXT PRIMARY KEY)",

    R"(CREATE TABLE credentials (
        provider TEXT NOT NULL,
        subject TEXT NOT NULL,
        user_id TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
        PRIMARY KEY (provider, subject)))",
    "CREATE INDEX credentials_by_user ON credentials (user_id)",

    R"(CREATE TABLE sessions (
        user_id TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
        session_id TEXT NOT NULL,
        request_id TEXT NOT NULL,
        replaced INTEGER NOT NULL,
        started_at BIGINT NOT NULL,
        PRIMARY KEY (session_id),
        UNIQUE (user_id, request_id)))",

    R"(CREATE TABLE tokens (
        hash TEXT PRIMARY KEY,
        purpose TEXT NOT NULL,
        subject TEXT NOT NULL,
        expires_at BIGINT NOT NULL))",
    "CREATE INDEX tokens_by_subject ON tokens (subject, purpose)",

    R"(CREATE TABLE identities (
        identity_id TEXT PRIMARY KEY,
        name_key TEXT NOT NULL UNIQUE,
        passphrase_hash TEXT NOT NULL,
        attempts INTEGER NOT NULL,
        attempts_since BIGINT NOT NULL))",

    R"(CREATE TABLE answers (
        user_id TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
        request_id TEXT NOT NULL,
        call_name TEXT NOT NULL,
        body TEXT NOT NULL,
        answered_at BIGINT NOT NULL,
        PRIMARY KEY (user_id, request_id)))",

    R"(CREATE TABLE storage (
        user_id TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
        name TEXT NOT NULL,
        value TEXT NOT NULL,
        session_id TEXT NOT NULL,
        sequence BIGINT NOT NULL,
        PRIMARY KEY (user_id, name)))",

    R"(CREATE TABLE push_devices (
        user_id TEXT PRIMARY KEY REFERENCES accounts ON DELETE CASCADE,
        device_token TEXT NOT NULL,
        receive INTEGER NOT NULL,
        receive_night INTEGER NOT NULL))",

    R"(CREATE TABLE game_log (
        user_id TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
        table_code TEXT NOT NULL,
        entry TEXT NOT NULL,
        logged_at BIGINT NOT NULL))",
    "CREATE INDEX game_log_by_user ON game_log (user_id)",

    R"(CREATE TABLE scores (
        board TEXT NOT NULL,
        rotation BIGINT NOT NULL,
        record_id TEXT NOT NULL,
        score BIGINT NOT NULL,
        arrival BIGINT NOT NULL,
        extra TEXT NOT NULL,
        PRIMARY KEY (board, rotation, record_id)))",
    "CREATE INDEX scores_by_rank ON scores (board, rotation, score DESC, arrival)",
    "CREATE INDEX scores_by_record ON scores (record_id)",

    R"(CREATE TABLE guilds (
        guild_id TEXT PRIMARY KEY,
        name TEXT NOT NULL,
        name_key TEXT NOT NULL UNIQUE,
        member_limit INTEGER NOT NULL,
        points BIGINT NOT NULL,
        extra TEXT NOT NULL))",

    R"(CREATE TABLE members (
        user_id TEXT PRIMARY KEY REFERENCES accounts ON DELETE CASCADE,
        guild_id TEXT NOT NULL REFERENCES guilds ON DELETE CASCADE,
        grade INTEGER NOT NULL,
        points BIGINT NOT NULL,
        extra TEXT NOT NULL,
        joined_at BIGINT NOT NULL))",
    "CREATE INDEX members_by_guild ON members (guild_id)",

    R"(CREATE TABLE mail (
        mail_id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
        arrival BIGINT NOT NULL,
        title TEXT NOT NULL,
        items TEXT NOT NULL,
        expires_at BIGINT NOT NULL))",
    "CREATE INDEX mail_by_user ON mail (user_id, arrival)",
};

// Every write forgets its player's answers that are old enough, and a player who plays all day has thousands.
constexpr Statement kAnswersByAge[] = {
    "CREATE INDEX answers_by_age ON answers (user_id, answered_at)",
};

// The public chat. A line's user_id is empty for the operator's notices; an account that is erased leaves its
// lines, which the channel forgets soon enough.
constexpr Statement kChat[] = {
    R"(CREATE TABLE chat_lines (
        channel TEXT NOT NULL,
        line_id BIGINT NOT NULL,
        user_id TEXT NOT NULL,
        nickname TEXT NOT NULL,
        message TEXT NOT NULL,
        sent_at BIGINT NOT NULL,
        PRIMARY KEY (channel, line_id)))",
};

// What each account sent to the chat last, and how much more it may send now: its limits hold on every
// server. Times in milliseconds; the allowance in thousandths of a line.
constexpr Statement kChatSenders[] = {
    R"(CREATE TABLE chat_senders (
        user_id TEXT PRIMARY KEY,
        typed_at BIGINT NOT NULL,
        typed TEXT NOT NULL,
        allowance BIGINT NOT NULL,
        allowance_at BIGINT NOT NULL))",
};

// Names were once compared only without regard to ASCII case. Each stored key takes the fuller form, unless
// another name holds it already: two names that now clash both stay, and nobody can claim their key again.
void RekeyNames(Sql& sql, Statement rows, Statement taken, Statement update) {
    for (const auto& [id, oldKey] : sql.Rows<std::string, std::string>(rows)) {
        if (const std::string key = EarlierNameKey(oldKey); key != oldKey && !sql.Cell<int>(taken, key)) {
            sql.Execute(update, key, id);
        }
    }
}

void RekeyAllNames(Sql& sql) {
    RekeyNames(sql, "SELECT user_id, name_key FROM accounts WHERE name_key IS NOT NULL",
               "SELECT 1 FROM accounts WHERE name_key = ?",
               "UPDATE accounts SET name_key = ? WHERE user_id = ?");
    RekeyNames(sql, "SELECT identity_id, name_key FROM identities",
               "SELECT 1 FROM identities WHERE name_key = ?",
               "UPDATE identities SET name_key = ? WHERE identity_id = ?");
    RekeyNames(sql, "SELECT guild_id, name_key FROM guilds", "SELECT 1 FROM guilds WHERE name_key = ?",
               "UPDATE guilds SET name_key = ? WHERE guild_id = ?");
}

// So that a request id given again with other arguments is told from a repetition.
constexpr Statement kAnswerDigests[] = {
    "ALTER TABLE answers ADD COLUMN request_digest TEXT NOT NULL DEFAULT ''",
};

// Names are compared by what they draw like, and keep their marks. Nicknames and guild names are keyed again
// from the names themselves; an identity keeps only its key, which is keyed again as it stands. A name whose
// new key another holds keeps its old one: both keep their names, and nobody can claim either key. Keys that
// come free as others move are taken on the next pass.
void RekeyByLooks(Sql& sql, Statement rows, Statement taken, Statement update) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [id, name, oldKey] : sql.Rows<std::string, std::string, std::string>(rows)) {
            if (const std::string key = NameKey(name); key != oldKey && !sql.Cell<int>(taken, key)) {
                sql.Execute(update, key, id);
                moved = true;
            }
        }
    }
}

void RekeyAllByLooks(Sql& sql) {
    RekeyByLooks(sql, "SELECT user_id, nickname, name_key FROM accounts WHERE name_key IS NOT NULL",
                 "SELECT 1 FROM accounts WHERE name_key = ?",
                 "UPDATE accounts SET name_key = ? WHERE user_id = ?");
    RekeyByLooks(sql, "SELECT identity_id, name_key, name_key FROM identities",
                 "SELECT 1 FROM identities WHERE name_key = ?",
                 "UPDATE identities SET name_key = ? WHERE identity_id = ?");
    RekeyByLooks(sql, "SELECT guild_id, name, name_key FROM guilds",
                 "SELECT 1 FROM guilds WHERE name_key = ?",
                 "UPDATE guilds SET name_key = ? WHERE guild_id = ?");
}

// The new accounts of each address in the last hour, so that one address cannot make them without end.
constexpr Statement kSignUps[] = {
    R"(CREATE TABLE sign_ups (
        address TEXT NOT NULL,
        signed_up_at BIGINT NOT NULL))",
    "CREATE INDEX sign_ups_by_address ON sign_ups (address, signed_up_at)",
};

// Where the servers of one database meet their co-op players: each server's lease and its last renewal, the
// rooms that wait for a random partner (with the player who has been sent to one from another server), the
// codes of open rooms, unique over all servers, and the tries at codes that each account and address has
// left, in thousandths. Times in milliseconds of the database's clock. The rooms once lived in one server,
// which held the lock of `live_keeper`: nothing reads that table any more.
constexpr Statement kLiveMeeting[] = {
    R"(CREATE TABLE live_servers (
        instance TEXT PRIMARY KEY,
        address TEXT NOT NULL,
        lease_until BIGINT NOT NULL,
        renewed_at BIGINT NOT NULL))",
    R"(CREATE TABLE live_waiting (
        instance TEXT NOT NULL,
        room BIGINT NOT NULL,
        user_id TEXT NOT NULL,
        since BIGINT NOT NULL,
        promised_to TEXT,
        promised_until BIGINT NOT NULL,
        PRIMARY KEY (instance, room)))",    "CREATE INDEX live_waiting_by_age ON live_waiting (since)",
    R"(CREATE TABLE live_codes (
        code TEXT PRIMARY KEY,
        instance TEXT NOT NULL,
        room BIGINT NOT NULL,
        user_id TEXT NOT NULL))",
    R"(CREATE TABLE live_code_tries (
        holder TEXT PRIMARY KEY,
        allowance BIGINT NOT NULL,
        allowance_at BIGINT NOT NULL))", "DROP TABLE IF EXISTS live_keeper",
};

struct Migration {
    std::span<const Statement> statements;
    // Work that SQL cannot do, after the statements.
    void (*code)(Sql&) = nullptr;
};

// A released migration never changes: add another. Each must run on both SQLite and PostgreSQL.
const Migration kMigrations[] = {{kFirstTables},      {kAnswersByAge},  {kChat},
                                 {{}, RekeyAllNames}, {kAnswerDigests}, {{}, RekeyAllByLooks},
                                 {kSignUps},          {kChatSenders},   {kLiveMeeting}};

}  // namespace

void ApplyMigrations(Sql& sql) {
    sql.Execute("CREATE TABLE IF NOT EXISTS migrations (version INTEGER PRIMARY KEY)");
    const int applied = *sql.Cell<int>("SELECT COALESCE(MAX(version), 0) FROM migrations");
    if (applied > std::ssize(kMigrations)) {
        throw std::runtime_error("the database was written by a newer version of Gladeward");
    }
    // Each that is missing, in order: a database has them all up to its newest, but for those that were taken
    // back by hand so that they run again, as when keys are to be made afresh.
    for (int version = 1; version <= std::ssize(kMigrations); ++version) {
        if (sql.Cell<int>("SELECT 1 FROM migrations WHERE version = ?", std::int64_t{version})) {
            continue;
        }
        const Migration& migration = kMigrations[version - 1];
        for (const Statement statement : migration.statements) {
            sql.Execute(statement);
        }
        if (migration.code) {
            migration.code(sql);
        }
        sql.Execute("INSERT INTO migrations VALUES (?)", version);
    }
}

}  // namespace backend
