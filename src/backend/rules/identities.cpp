#include "backend/rules/identities.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <semaphore>

#include "backend/rules/accounts.h"
#include "backend/rules/tokens.h"
#include "backend/secrets.h"

namespace backend {
namespace {

constexpr TokenKind kIdentityToken{"identity", std::chrono::minutes(10)};
constexpr TokenKind kDeviceKey{"device", std::chrono::days(365)};

constexpr int kMaxAttempts = 5;
constexpr auto kAttemptWindow = std::chrono::minutes(15);
constexpr std::size_t kMaxPassphraseBytes = 256;

// Each passphrase hash takes 64 MiB while it runs, so only a few run at once; a sign-in beyond them is
// answered "try again" before it counts as an attempt.
constexpr std::ptrdiff_t kHashesAtOnce = 4;
std::counting_semaphore<kHashesAtOnce> hashSlots{kHashesAtOnce};

class HashSlot {
public:
    HashSlot() {
        if (!hashSlots.try_acquire()) {
            throw CallError(errors::kUnavailable, "too many sign-ins at once; try again");
        }
    }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;
    ~HashSlot() { hashSlots.release(); }
};

struct Identity {
    std::string id;
    std::string passphraseHash;
};

// Counts the attempt before the passphrase is looked at, so that guessing in parallel gains nothing.
std::optional<Identity> BeginAttempt(Database& database, const std::string& nameKey, Time now) {
    std::optional<Identity> identity;
    database.Transact(Database::Access::Write, [&](Sql& sql) {
        sql.Execute(
            "UPDATE identities SET attempts = 0, attempts_since = ? "
            "WHERE name_key = ? AND (attempts = 0 OR attempts_since <= ?)",
            now, nameKey, now - kAttemptWindow);
        const auto row = sql.Row<std::string, std::string, int>(
            "SELECT identity_id, passphrase_hash, attempts FROM identities WHERE name_key = ?", nameKey);
        if (!row) {
            return;
        }
        const auto& [id, hash, attempts] = *row;
        if (attempts >= kMaxAttempts) {
            throw CallError(errors::kTooManyAttempts, "too many wrong passphrases; try again later");
        }
        sql.Execute("UPDATE identities SET attempts = attempts + 1 WHERE identity_id = ?", id);
        identity = Identity{id, hash};
    });
    return identity;
}

// Names were once folded only in their ASCII letters, and then without regard to what they draw like. A name
// that came to clash with another under a later key kept its earlier one, and is found by it, the earliest
// first.
std::string StoredKey(Database& database, const std::string& name) {
    std::string first = name;
    std::ranges::transform(first, first.begin(), [](char letter) {
        return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    });
    const std::string keys[] = {first, EarlierNameKey(name), NameKey(name)};
    std::string found = keys[2];
    database.Transact(Database::Access::Read, [&](Sql& sql) {
        for (const std::string& key : keys) {
            if (key != keys[2] && sql.Cell<int>("SELECT 1 FROM identities WHERE name_key = ?", key)) {
                found = key;
                return;
            }
        }
    });
    return found;
}

Values Admit(Database& database, const Arguments& arguments, Time now, const CallError& refusal) {
    const std::string passphrase = arguments.Text("passphrase", kMaxPassphraseBytes);
    const auto identity = BeginAttempt(database, StoredKey(database, arguments.Name("name")), now);
    if (!identity || !VerifyPassphrase(identity->passphraseHash, passphrase)) {
        throw refusal;
    }
    Values values;
    database.Transact(Database::Access::Write, [&](Sql& sql) {
        sql.Execute("UPDATE identities SET attempts = 0 WHERE identity_id = ?", identity->id);
        values = {{"id", identity->id},
                  {"token", kIdentityToken.Issue(sql, identity->id, now)},
                  {"device_key", kDeviceKey.Issue(sql, identity->id, now)}};
    });
    return values;
}

}  // namespace

std::string LocalTokenVerifier::Verify(Context& context, std::string_view, std::string_view token) const {
    return kIdentityToken.Require(context.sql, token, context.now, errors::kBadCredential);
}

namespace identities {

Values Register(Database& database, const Arguments& arguments, Time now, std::string_view address,
                int signUpsPerHour) {
    const HashSlot slot;
    const std::string nameKey = NameKey(arguments.Name("name"));
    const std::string passphrase = arguments.Text("passphrase", kMaxPassphraseBytes);
    if (CountCharacters(passphrase) < kMinPassphraseLength) {
        throw CallError(errors::kBadRequest,
                        fmt::format("a passphrase needs at least {} characters", kMinPassphraseLength));
    }
    const std::string hash = HashPassphrase(passphrase);
    database.Transact(Database::Access::Write, [&](Sql& sql) {
        if (sql.Execute("INSERT INTO identities VALUES (?, ?, ?, 0, 0) ON CONFLICT (name_key) DO NOTHING",
                        RandomHex(16), nameKey, hash) > 0) {
            accounts::CountSignUp(sql, address, signUpsPerHour, now);
        }
    });
    // The passphrase tells a repeated request from someone else who wants the same name.
    return Admit(database, arguments, now, CallError(errors::kTaken, "that name is taken"));
}

Values SignIn(Database& database, const Arguments& arguments, Time now) {
    const HashSlot slot;
    return Admit(database, arguments, now, CallError(errors::kBadCredential, "wrong name or passphrase"));
}

Values Renew(Context& context) {
    const std::string key = context.arguments.Id("device_key");
    const std::string id = kDeviceKey.Require(context.sql, key, context.now, errors::kBadCredential);
    kDeviceKey.Prolong(context.sql, key, context.now);
    return {{"id", id}, {"token", kIdentityToken.Issue(context.sql, id, context.now)}, {"device_key", key}};
}

Values Check(Context& context) {
    kIdentityToken.Require(context.sql, context.arguments.Id("token"), context.now, errors::kBadCredential);
    return Values::object();
}

Values SignOut(Context& context) {
    const std::string key = context.arguments.Id("device_key");
    // An identity token that is still fresh would open a session for whoever holds it: signing out ends
    // those of the identity too. Its other devices get new ones with their own keys.
    if (const auto found = kDeviceKey.Find(context.sql, key, context.now)) {
        kIdentityToken.RevokeAll(context.sql, found->subject);
    }
    kDeviceKey.Revoke(context.sql, key);
    return Values::object();
}

}  // namespace identities
}  // namespace backend
