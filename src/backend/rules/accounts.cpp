/*
 * Signs players in, links and restores their accounts, and handles nicknames, withdrawal, blocks
 * and the limit on new accounts. Guest and provider sign-ins both come down to one credential,
 * which SignIn turns into an owner, creating the account when there is none, and then into a
 * session or a refusal. A refusal carries a key that Restore or BlockReason later takes.
 * Withdrawal only sets a date; the rows go when a later sign-in or link finds that date reached.
 */
#include "backend/rules/accounts.h"

#include <nlohmann/json.hpp>

#include "backend/rules/guilds.h"
#include "backend/rules/identities.h"
#include "backend/rules/sessions.h"
#include "backend/rules/tokens.h"
#include "backend/secrets.h"

namespace backend::accounts {
namespace {

constexpr TokenKind kWithdrawalKey{"withdrawal", std::chrono::days(1)};
constexpr TokenKind kBlockKey{"block", std::chrono::hours(1)};

constexpr std::string_view kGuest = "guest";
constexpr std::size_t kMinDeviceSecretBytes = 32;
constexpr std::size_t kMaxProviderTokenBytes = 8192;
constexpr int kMaxWithdrawalDays = 30;
// Players type it as a friend code, so it is short.
constexpr std::size_t kUserIdBytes = 6;

struct Credential {
    std::string provider;
    std::string subject;
};

Credential VerifiedCredential(Context& context) {
    const std::string provider = context.arguments.Id("provider");
    if (provider != "google" && provider != "apple" && provider != "peerloom") {
        throw CallError(errors::kBadRequest, "there is no such provider");
    }
    const std::string token = context.arguments.Text("token", kMaxProviderTokenBytes);
    return {provider, context.verifier.Verify(context, provider, token)};
}

std::optional<std::string> FindOwner(Sql& sql, const Credential& credential) {
    return sql.Cell<std::string>("SELECT user_id FROM credentials WHERE provider = ? AND subject = ?",
                                 credential.provider, credential.subject);
}

void Attach(Sql& sql, const Credential& credential, std::string_view userId) {
    sql.Execute("INSERT INTO credentials VALUES (?, ?, ?)", credential.provider, credential.subject, userId);
}

// The first choice follows from the credential. Should the database ever be lost, a guest so gets the same id
// again, and with it the copy of the record on the device. An erased account's id is never given out again.
std::string NewUserId(Sql& sql, const Credential& credential) {
    std::string userId = Sha256("user id of " + credential.subject).substr(0, kUserIdBytes * 2);
    // The insert both tests and claims the id: it changes no row when the id is in used_ids, and
    // random ones are then tried until an insert succeeds.
    while (sql.Execute("INSERT INTO used_ids VALUES (?) ON CONFLICT DO NOTHING", userId) == 0) {
        userId = RandomHex(kUserIdBytes);
    }
    return userId;
}

std::string CreateAccount(Context& context, const Credential& credential) {
    // Counted first, so a refused sign-up stops before it claims an id.
    CountSignUp(context.sql, context.address, context.signUpsPerHour, context.now);
    std::string userId = NewUserId(context.sql, credential);
    context.sql.Execute("INSERT INTO accounts (user_id, nickname, last_sign_in) VALUES (?, ?, ?)", userId,
                        kUnset, context.now);
    Attach(context.sql, credential, userId);
    return userId;
}

void EraseWithdrawn(Sql& sql, Time now) {
    // An account that is not withdrawn has NULL in erase_at, which the comparison never matches. A
    // date equal to now is already due, just as Restore refuses it.
    for (const auto& [userId] :
         sql.Rows<std::string>("SELECT user_id FROM accounts WHERE erase_at <= ?", now)) {
        guilds::RemoveForGood(sql, userId);
        sessions::EraseAll(sql, userId);
        sql.Execute("DELETE FROM scores WHERE record_id = ?", userId);
        sql.Execute("DELETE FROM tokens WHERE subject = ?", userId);
        sql.Execute("DELETE FROM accounts WHERE user_id = ?", userId);
    }
}

std::optional<std::string> FindBlockReason(Sql& sql, std::string_view userId) {
    return sql.Cell<std::string>(
        "SELECT block_reason FROM accounts WHERE user_id = ? AND block_reason IS NOT NULL", userId);
}

Values SignIn(Context& context, const Credential& credential) {
    Sql& sql = context.sql;
    EraseWithdrawn(sql, context.now);
    const auto owner = FindOwner(sql, credential);
    const std::string userId = owner ? *owner : CreateAccount(context, credential);

    // These two refusals are returned rather than thrown, because their keys have to be committed.
    if (FindBlockReason(sql, userId)) {
        // Decided before withdrawal, so an account that is both gets the block's answer and no
        // withdrawal key.
        return {{"ErrorCode", errors::kBlocked.code},
                {"Message", "the account is blocked"},
                {"BlockKey", kBlockKey.Issue(sql, userId, context.now)}};
    }
    // Dates already reached were erased above, so one found here still lies ahead and the account
    // can be restored.
    if (sql.Cell<int>("SELECT 1 FROM accounts WHERE user_id = ? AND erase_at IS NOT NULL", userId)) {
        return {{"ErrorCode", errors::kWithdrawn.code},
                {"Message", "the account is withdrawn"},
                {"WithdrawalKey", kWithdrawalKey.Issue(sql, userId, context.now)}};
    }

    sql.Execute("UPDATE accounts SET last_sign_in = ? WHERE user_id = ?", context.now, userId);
    Values values = sessions::Start(context, userId);
    values["uuid"] = userId;
    values["nickname"] = *sql.Cell<std::string>("SELECT nickname FROM accounts WHERE user_id = ?", userId);
    return values;
}

}  // namespace

Values SignInAsGuest(Context& context) {
    const std::string secret = context.arguments.Id("secret");
    if (secret.size() < kMinDeviceSecretBytes) {
        throw CallError(errors::kBadRequest, "the device's secret is too short");
    }
    // The subject is the hash, so the credential does not hold the secret itself; the same secret
    // finds the same account again.
    return SignIn(context, {std::string(kGuest), Sha256(secret)});
}

Values SignInWithProvider(Context& context) {
    return SignIn(context, VerifiedCredential(context));
}

// Linking ends guest sign-in for this account: the old device secret then finds no owner, and
// using it again makes a new account under another id, as used_ids still holds the first.
Values Link(Context& context) {
    const Credential credential = VerifiedCredential(context);
    EraseWithdrawn(context.sql, context.now);
    const auto owner = FindOwner(context.sql, credential);
    if (!owner) {
        Attach(context.sql, credential, context.userId);
    } else if (*owner != context.userId) {
        throw CallError(errors::kTaken, "that sign-in belongs to another account");
    }
    // Otherwise signing out would leave the account open to whoever holds the device.
    context.sql.Execute("DELETE FROM credentials WHERE user_id = ? AND provider = ?", context.userId, kGuest);
    return Values::object();
}

Values SetNickname(Context& context) {
    const std::string nickname = context.arguments.Name("nickname");
    // Accounts clash on this key rather than on the spelling, and the key of the default nickname
    // is refused before the table is asked.
    const std::string key = NameKey(nickname);
    // The holder may change the capitals of a name, but taking it again unchanged is no change.
    if (key == kUnset ||
        context.sql.Cell<int>("SELECT 1 FROM accounts WHERE name_key = ? AND (user_id <> ? OR nickname = ?)",
                              key, context.userId, nickname)) {
        throw CallError(errors::kTaken, "that nickname is taken");
    }
    context.sql.Execute("UPDATE accounts SET nickname = ?, name_key = ? WHERE user_id = ?", nickname, key,
                        context.userId);
    return Values::object();
}

Values Withdraw(Context& context) {
    const std::chrono::days period(context.arguments.Integer("period", 1, kMaxWithdrawalDays));
    kWithdrawalKey.RevokeAll(context.sql, context.userId);
    // With a period of 7, a withdrawal at noon on 1 March falls due at noon on 8 March. Calling
    // again replaces the date.
    context.sql.Execute("UPDATE accounts SET erase_at = ? WHERE user_id = ?", context.now + period,
                        context.userId);
    return Values::object();
}

Values Restore(Context& context) {
    const std::string userId =
        kWithdrawalKey.Require(context.sql, context.arguments.Id("key"), context.now, errors::kBadCredential);
    // The row can outlast its date, as erasing waits for a sign-in or link, so the date is
    // compared here too. NULL is accepted, so an account already restored is no error.
    if (context.sql.Execute(
            "UPDATE accounts SET erase_at = NULL WHERE user_id = ? AND (erase_at IS NULL OR erase_at > ?)",
            userId, context.now) == 0) {
        throw CallError(errors::kNotFound, "the time for restoring the account has passed");
    }
    return {{"Status", "restored"}};
}

Values BlockReason(Context& context) {
    const std::string userId =
        kBlockKey.Require(context.sql, context.arguments.Id("key"), context.now, errors::kBadCredential);
    // Stays empty when the account was unblocked after the key was issued.
    Values items = Values::array();
    if (const auto reason = FindBlockReason(context.sql, userId)) {
        items.push_back({{"Reason", *reason}, {"Services", Values::array({"Gladeward"})}});
    }
    return {{"Items", items}};
}

void CountSignUp(Sql& sql, std::string_view address, int perHour, Time now) {
    if (address.empty() || perHour <= 0) {
        return;
    }
    const Time hourAgo = now - std::chrono::hours(1);
    // With perHour 3 and sign-ups at 10:00, 10:20 and 10:50, a try at 10:59 counts three and is
    // refused. At 11:00 the first row is exactly an hour old and is deleted, so two remain and the
    // try passes. A refused try adds no row and so does not lengthen the wait.
    sql.Execute("DELETE FROM sign_ups WHERE address = ? AND signed_up_at <= ?", address, hourAgo);
    if (*sql.Cell<std::int64_t>("SELECT COUNT(*) FROM sign_ups WHERE address = ?", address) >= perHour) {
        throw CallError(errors::kTooManySignUps, "too many new accounts from this address; try again later");
    }
    sql.Execute("INSERT INTO sign_ups VALUES (?, ?)", address, now);
}

// False when no account has this id. Blocking again replaces the reason.
bool Block(Sql& sql, std::string_view userId, std::string_view reason) {
    return sql.Execute("UPDATE accounts SET block_reason = ? WHERE user_id = ?", reason, userId) > 0;
}

// True for an existing account even if it was not blocked, as its row is updated either way.
bool Unblock(Sql& sql, std::string_view userId) {
    return sql.Execute("UPDATE accounts SET block_reason = NULL WHERE user_id = ?", userId) > 0;
}

}  // namespace backend::accounts
