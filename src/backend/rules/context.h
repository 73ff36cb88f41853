#pragma once

#include <chrono>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "backend/arguments.h"
#include "backend/sql/database.h"

namespace backend {

class TokenVerifier;
namespace chat {
struct Limits;
}

// The answer of a call.
using Values = nlohmann::json;

// Extra data is the game's own JSON text, which the service keeps without reading it.
inline constexpr std::size_t kMaxExtraBytes = std::size_t{64} << 10;

// What a rule works with: one transaction, one moment, and a caller whose session has been checked.
struct Context {
    Sql& sql;
    const Arguments& arguments;
    Time now;
    const TokenVerifier& verifier;
    std::string requestId;
    // Both are empty in a call that needs no session.
    std::string userId;
    std::string sessionId;
    // Where the call came from, and how many new accounts that address may make in an hour (0: any number).
    std::string address = {};
    int signUpsPerHour = 0;
    // The same moment to the millisecond, for the limits that count shorter spans.
    std::chrono::sys_time<std::chrono::milliseconds> moment{};
    const chat::Limits* chatLimits = nullptr;
    // The caller's access token, for a rule that checks its caller itself in the statement that reads: the
    // ids above are empty then.
    std::string_view accessToken = {};
};

}  // namespace backend
