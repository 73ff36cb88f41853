#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/driver.h"

namespace soak {

// More than this after the fiftieth battle than after the fifth is a leak.
inline constexpr double kMostMemoryGrowth = 1.10;

// Plays fifty short battles from the lobby and back, as a player would, and prints the memory in use after
// the fifth and after the fiftieth: `battle_memory_growth` is the second over the first. Returns the exit
// code.
int BattleMemory(const driver::Driver::Options& options);

// The figures that a round of BattleMemory printed, one to a line.
std::string MemoryLinesIn(std::string_view log);
// The growth among them, if it printed one.
std::optional<double> MemoryGrowthIn(std::string_view log);

}  // namespace soak
