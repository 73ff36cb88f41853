/*
 * Asks the server for the player's placings and answers through callbacks. CheckRankTier chains
 * two requests: the first gives the board's current season, the second the placing in the season
 * before.
 */
#include "game/player/ranking_rules.h"

#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"

namespace game {

namespace {

using Entry = std::optional<ServerManager::Entry>;

}  // namespace

void RankingRules::GetMyRank(const Tracked* owner, RankType rankType, RankTier rankTier,
                             RankCallBack callback) {
    ServerManager::instance().LeaderboardPlayerRecord(
        rankType, rankTier, ServerManager::UserUniqueID(), owner,
        [callback = std::move(callback)](const Entry& entry) {
            callback(entry ? entry->Rank : -1, entry ? entry->RotationCount : -1);
        });
}

void RankingRules::CheckRankTier(const Tracked* owner, RankType rankType, const std::string& recordId,
                                 RankCallBack callback) {
    // Read once and captured, so both requests ask about the same league even if the player moves
    // up in between.
    const RankTier tier = QuestData::info().GetTier(rankType);
    ServerManager::instance().LeaderboardTableShow(
        rankType, tier, owner, [=, callback = std::move(callback)](int rotation) {
            const int previous = rotation - 1;
            // Season 1 has no predecessor, and a stored record means that season was already dealt
            // with. With rotation 5, season 4 is looked up.
            if (previous < 1 || QuestData::info().GetRankRecord(rankType, previous)) {
                return;
            }
            ServerManager::instance().LeaderboardPlayerShowPrev(rankType, tier, previous, recordId, owner,
                                                                [=](const Entry& entry) {
                                                                    // No placing means no callback at all, unlike
                                                                    // GetMyRank, which answers -1.
                                                                    if (entry) {
                                                                        callback(entry->Rank, previous);
                                                                    }
                                                                });
        });
}

}  // namespace game
