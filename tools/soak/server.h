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

// Tries names that draw like one already taken, for a player and for a guild: each must be refused, and so
// must a name of nothing but marks and blank patterns.
std::optional<std::string> LookAlikeNames(const std::filesystem::path& program, std::int64_t seed);

// Garbles the file under a running server: the next load must be answered 503, the health must say that
// the database is damaged, and the log must tell of it.
std::optional<std::string> DamageAfterOpening(const std::filesystem::path& program, std::int64_t seed);

// Forty players search 20,000 guilds without pause while one loads its record: no search and no load may
// be refused, and loads must not wait behind the searches.
std::optional<std::string> SearchesUnderLoad(const std::filesystem::path& program, std::int64_t seed);

// Three hundred connections hold almost-complete 4 MB bodies while 64 players sign up at once: the server
// must stay under its memory bound, answer the time at once, and tell the sign-ups it cannot take to try
// again.
std::optional<std::string> HeldBodiesAndSignUps(const std::filesystem::path& program, std::int64_t seed);

}  // namespace soak
