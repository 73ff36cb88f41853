/*
 * Issues, looks up and ends tokens in one table shared by all kinds. Each lookup digests the token
 * it is given and matches the purpose as well.
 */
#include "backend/rules/tokens.h"

#include <fmt/format.h>

#include "backend/arguments.h"
#include "backend/secrets.h"
#include "backend/sql/database.h"

namespace backend {

// Clears only the subject's expired tokens of this kind; live ones stay valid beside the new one.
// The plain token exists only in the return value and can't be read back from the table.
std::string TokenKind::Issue(Sql& sql, std::string_view subject, Time now) const {
    sql.Execute("DELETE FROM tokens WHERE subject = ? AND purpose = ? AND expires_at <= ?", subject, purpose,
                now);
    std::string token = NewSecret();
    sql.Execute("INSERT INTO tokens VALUES (?, ?, ?, ?)", Sha256(token), purpose, subject, now + lifetime);
    return token;
}

std::optional<TokenKind::Found> TokenKind::Find(Sql& sql, std::string_view token, Time now) const {
    const auto row = sql.Row<std::string, Time>(
        "SELECT subject, expires_at FROM tokens WHERE hash = ? AND purpose = ?", Sha256(token), purpose);
    if (!row) {
        return std::nullopt;
    }
    const auto& [subject, expiry] = *row;
    // The last moment is already too late: issued at second 1000 for 60 seconds, a token is good
    // at 1059 and expired at 1060.
    return Found{subject, expiry <= now};
}

std::string TokenKind::Require(Sql& sql, std::string_view token, Time now, Error error) const {
    const auto found = Find(sql, token, now);
    if (!found || found->expired) {
        throw CallError(error, fmt::format("the {} token is not valid", purpose));
    }
    return found->subject;
}

// Counts from now, without looking at the old expiry: the caller settles first whether the token
// is still valid.
void TokenKind::Prolong(Sql& sql, std::string_view token, Time now) const {
    sql.Execute("UPDATE tokens SET expires_at = ? WHERE hash = ? AND purpose = ?", now + lifetime,
                Sha256(token), purpose);
}

void TokenKind::Revoke(Sql& sql, std::string_view token) const {
    sql.Execute("DELETE FROM tokens WHERE hash = ? AND purpose = ?", Sha256(token), purpose);
}

void TokenKind::RevokeAll(Sql& sql, std::string_view subject) const {
    sql.Execute("DELETE FROM tokens WHERE subject = ? AND purpose = ?", subject, purpose);
}

}  // namespace backend
