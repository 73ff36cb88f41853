#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// What the service and its clients agree on. docs/server.md describes every call.
namespace backend {

// A moment in UTC.
using Time = std::chrono::sys_seconds;
using Clock = std::function<Time()>;

Time SystemTime();

// The time as "2025-03-01T12:00:00Z".
std::string FormatTime(Time time);

// One call to the service, the same whether it comes over HTTP or from inside the game's process.
struct Request {
    std::string call;   // such as "storage.write"
    std::string token;  // the access token; empty before sign-in
    std::string id;     // stays the same when a request is repeated, so that it takes effect once
    std::string body;   // a JSON object of arguments
    // Where the request came from, as an IP address; empty in the game's own process.
    std::string address = {};
};

// The service's answer to one request.
struct Response {
    int status = 0;    // an HTTP status
    std::string body;  // a JSON object: the values, with "ErrorCode" and "Message" on failure
};

inline constexpr int kStatusOk = 200;
inline constexpr std::size_t kMaxBodyBytes = std::size_t{4} << 20;

// A way in which a call fails: the code that clients act on, and the status it travels under.
struct Error {
    std::string_view code;
    int status;
};

namespace errors {
inline constexpr Error kBadRequest{"10001", 400};
inline constexpr Error kUnknownCall{"10002", 404};
inline constexpr Error kTooLarge{"10003", 413};
inline constexpr Error kForbidden{"10004", 403};
inline constexpr Error kNotFound{"10006", 404};
inline constexpr Error kTaken{"10008", 409};
inline constexpr Error kStaleWrite{"10009", 409};
inline constexpr Error kRequestReused{"10010", 422};
inline constexpr Error kGuildFull{"20001", 409};
inline constexpr Error kAlreadyInGuild{"20002", 409};
inline constexpr Error kNotInGuild{"20003", 404};
inline constexpr Error kScoreNotImproved{"27000", 409};
inline constexpr Error kUnavailable{"30000", 503};
inline constexpr Error kNoSession{"30001", 401};
inline constexpr Error kSessionReplaced{"30002", 401};
inline constexpr Error kTokenExpired{"30003", 401};
inline constexpr Error kBadCredential{"30004", 401};
inline constexpr Error kTooManyAttempts{"30005", 429};
inline constexpr Error kTooManySignUps{"30006", 429};
inline constexpr Error kWithdrawn{"30007", 403};
inline constexpr Error kBlocked{"70002", 403};
// A chat line under the spam rule, and one past the account's lines a minute.
inline constexpr Error kChatTooSoon{"40001", 429};
inline constexpr Error kChatTooMany{"40002", 429};
}  // namespace errors

// The SQLite file is cut short, garbled or no database at all.
struct DamagedDatabase : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Response FailureResponse(Error error, std::string_view message);

// What a nickname or extra data reads as before it is set.
inline constexpr std::string_view kUnset = "unknown";

inline constexpr int kMemberGrade = 1;
inline constexpr int kMasterGrade = 9;

// Lengths in characters.
inline constexpr int kMaxNameLength = 24;
inline constexpr int kMinPassphraseLength = 8;

}  // namespace backend
