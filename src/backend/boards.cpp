#include "backend/boards.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace backend {
namespace {

using namespace std::chrono;
using enum BoardFamily::Rotation;
using enum BoardFamily::Entrants;

constexpr int kTiers = 19;

// Numbered as the game numbers its kinds of ranking.
constexpr BoardFamily kFamilies[] = {
    {0, 1, kTiers, Never},                  // normal stages
    {2, 1, kTiers, Weekly},                 // four ways
    {3, 1, kTiers, Weekly},                 // boss damage
    {4, 1, kTiers, Weekly, Players, true},  // co-op
    {5, 1, kTiers, Weekly},                 // auto-chess
    {6, 1, kTiers, Weekly},                 // top to bottom
    {7, 1, kTiers, Never, Players, true},   // normal stages, all leagues
    {8, 1, kTiers, Weekly},                 // Medusa
    {9, 1, kTiers, Weekly},                 // ice
    {10, 1, 1, Daily},                      // daily dungeon
    {100, 0, 0, Never, Guilds},             // guild level
    {101, 0, 0, Never, Guilds},             // first guild dungeon, average
    {102, 0, 0, Never, Guilds},             // first guild dungeon, best
    {103, 0, 0, Never, Guilds},             // second guild dungeon, average
};

// A Monday's first moment in UTC+9. Records remember season numbers, so this must never move.
constexpr Time kFirstSeasonStart = sys_days(2020y / January / 6) - 9h;

std::string Code(const BoardFamily& family, int tier) {
    return fmt::format("kestrovia-leaderboard-{:08x}-{:08x}", family.number,
                       family.sharedByTiers ? family.firstTier : tier);
}

}  // namespace

std::int64_t BoardFamily::RotationAt(Time now) const {
    if (rotation == Never || now < kFirstSeasonStart) {
        return 1;
    }
    return 1 + (now - kFirstSeasonStart) / days(rotation == Weekly ? 7 : 1);
}

std::optional<std::string> LeaderboardCode(int family, int tier) {
    const auto* const found = std::ranges::find(kFamilies, family, &BoardFamily::number);
    if (found == std::end(kFamilies) || tier < found->firstTier || tier > found->lastTier) {
        return std::nullopt;
    }
    return Code(*found, tier);
}

std::optional<BoardFamily> FindBoardFamily(std::string_view code) {
    static const auto byCode = [] {
        std::map<std::string, BoardFamily, std::less<>> families;
        for (const BoardFamily& family : kFamilies) {
            for (int tier = family.firstTier; tier <= family.lastTier; ++tier) {
                families.emplace(Code(family, tier), family);
            }
        }
        return families;
    }();
    const auto found = byCode.find(code);
    return found == byCode.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace backend
