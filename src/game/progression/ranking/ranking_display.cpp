/*
 * Turns tiers and kinds of ranked play into localised text for the leaderboards. Both functions
 * are stateless lookups, with a fallback for values they have no text for.
 */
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

// The table is indexed by distance from Challenger, so its order must match the enum: two steps
// after Challenger gives "Str_Dia". Max is an end mark, not a tier, and reads "-". A new tier
// needs its key at the same place in the table.
std::string RankingDisplay::GetRankTierName(RankTier rankTier) {
    if (rankTier < RankTier::Challenger || rankTier >= RankTier::Max) {
        return "-";
    }
    return Lan::Get(kTierNameKeys[ToInt(rankTier) - ToInt(RankTier::Challenger)]);
}

// Most kinds put the name of their tab into one shared sentence, while the stage boards have a
// sentence of their own. A kind not listed gives an empty string.
std::string RankingDisplay::GetJoinHint(RankType rankType) {
    using enum RankType;
    switch (rankType) {
    case Stage_Normal_1:
    case Stage_Normal_All:
        return Lan::Get("Str_RankJoin_Stage");
    case Rank_4Way:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_4Way"));
    case Rank_BossDeal:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_BossDeal"));
    case Multi_1:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_Multi"));
    case AutoChess:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_Auto"));
    case TopToBottom:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_TopToBottom"));
    case Medusa:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_Medusa"));
    case Ice:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_Ice"));
    case Daily:
        return Lan::Format("Str_RankJoin", Lan::Get("Str_RankTab_Daily"));
    default:
        return "";
    }
}

}  // namespace game
