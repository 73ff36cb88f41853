#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/rules/context.h"

// A session lasts from a sign-in until the account's next one. Calls carry its short-lived access token,
// which its refresh token renews.
namespace backend::sessions {

struct Session {
    std::string id;
    std::string userId;
    bool replaced = false;
    bool blocked = false;
    bool withdrawn = false;

    // Throws unless the session may still act.
    void RequireActive() const;
};

// Starts a session in place of the account's others. Answers "access_token" and "refresh_token".
Values Start(Context& context, std::string_view userId);

// Throws when the token is unknown or has expired.
Session Authenticate(Sql& sql, std::string_view accessToken, Time now);

// The caller together with the text stored under a key of theirs, in one statement, so that a load is one.
struct Loaded {
    Session session;
    std::optional<std::string> value;
};
Loaded AuthenticateAndLoad(Sql& sql, std::string_view accessToken, Time now, std::string_view key);

// Whether the caller's session row is locked until the transaction ends, so that the calls of one player
// that write only that player's rows take turns, and a sign-in elsewhere waits for the one under way (or
// goes first, and the call then finds its session replaced).
enum class Hold { Nothing, Session };

// The answer kept for a request of the caller's, which a call that writes gives again to a repetition.
struct Remembered {
    std::string call;
    // Empty for answers kept before digests were.
    std::string digest;
    std::string body;
};

struct Caller {
    Session session;
    std::optional<Remembered> earlier;
};

// The same, with the answer kept under the caller's request id, in the same statement. A held session may
// have been waited for, while another copy of the request held it: what that copy did is seen only by the
// statements after this one.
Caller AuthenticateRequest(Sql& sql, std::string_view accessToken, Time now, Hold hold,
                           std::string_view requestId);

void EraseAll(Sql& sql, std::string_view userId);

// Of these sessions, those that may still act: neither ended nor replaced, of an account neither blocked nor
// withdrawn.
std::vector<std::string> StillActive(Sql& sql, const std::vector<std::string>& sessionIds);

Values Refresh(Context& context);

// Does nothing, but like any call it fails once another device has signed in.
Values Check(Context& context);

// Signing out: the caller's access and refresh tokens stop working at once.
Values End(Context& context);

}  // namespace backend::sessions
