/*
 * Gives the service its clock in whole seconds, its UTC time text and its JSON failure answers.
 */
#include "backend/protocol.h"

#include <fmt/chrono.h>

#include <nlohmann/json.hpp>

namespace backend {

Time SystemTime() {
    // Rounded down: 12:00:00.9 reads as 12:00:00, never a second ahead.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::string FormatTime(Time time) {
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(time.time_since_epoch().count()));
}

Response FailureResponse(Error error, std::string_view message) {
    const nlohmann::json body = {{"ErrorCode", error.code}, {"Message", message}};
    return {error.status, body.dump()};
}

}  // namespace backend
