#include "game/progression/ranking/ranking_display.h"

#include "game/foundation/lan.h"

namespace game {

namespace {

// From Challenger down.
constexpr const char* kTierNameKeys[] = {
    "Str_Challenger", "Str_Master",   "Str_Dia",    "Str_Platinum", "Str_Gold",   "Str_Silver",  "Str_Bronze",
    "Str_Iron",       "Str_Copper",   "Str_Nickel", "Str_Chrome",   "Str_Carbon", "Str_Amalgam", "Str_Tin",
    "Str_Titanium",   "Str_Tungsten", "Str_Cobalt", "Str_Lithium",  "Str_Iridium"};

}  // namespace

std::string RankingDisplay::GetRankTierName(RankTier rankTier) {
    if (rankTier < RankTier::Challenger || rankTier >= RankTier::Max) {
        return "-";
    }
    return Lan::Get(kTierNameKeys[ToInt(rankTier) - ToInt(RankTier::Challenger)]);
}

}  // namespace game
