#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Rounds of the soak that play against a real gladeward-server process, which sits beside the soak's own
// program. Each returns what went wrong, if anything.
namespace soak {

// Kills the game, the server or both at random moments while the game plays and saves against the server,
// then starts what was killed again: the game must come back, holding every save that it was told was
// stored.
std::optional<std::string> KillGameAndServer(const std::filesystem::path& program, std::int64_t seed);

// Sends the server requests spoilt in many ways: each must get a clear refusal or a closed connection, the
// server must stay up and answer at once, and no player's record may change but by a save that it accepted.
std::optional<std::string> SpoilRequests(const std::filesystem::path& program, std::int64_t seed);

}  // namespace soak
