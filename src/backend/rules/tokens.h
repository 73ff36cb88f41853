#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "backend/protocol.h"

namespace backend {

class Sql;

// A kind of random, expiring secret that stands for a subject: a session, an account or an identity.
// The database holds only digests, and a token of one kind is worthless as another.
struct TokenKind {
    struct Found {
        std::string subject;
        bool expired = false;
    };

    std::string Issue(Sql& sql, std::string_view subject, Time now) const;
    std::optional<Found> Find(Sql& sql, std::string_view token, Time now) const;

    // The subject of a valid token. Throws a CallError with `error` for any other.
    std::string Require(Sql& sql, std::string_view token, Time now, Error error) const;

    // Gives the token its full lifetime again.
    void Prolong(Sql& sql, std::string_view token, Time now) const;
    void Revoke(Sql& sql, std::string_view token) const;
    void RevokeAll(Sql& sql, std::string_view subject) const;

    std::string_view purpose;
    std::chrono::seconds lifetime;
};

}  // namespace backend
