/*
 * Links ranked play to its maps, rewards and server records. Kinds, maps and brackets are looked
 * up in the charts at once, while placings come from the server and reach the caller through a
 * callback. The Describe methods list the fields of the records that travel as JSON.
 */
#include "game/progression/ranking_helper.h"

#include "game/foundation/lan.h"
#include "game/foundation/shop_helper.h"
#include "game/player/catalogue.h"
#include "game/player/fields.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"

namespace game {

namespace {

using Entry = std::optional<ServerManager::Entry>;

// From Challenger down.
constexpr const char* kTierNameKeys[] = {
    "Str_Challenger", "Str_Master",   "Str_Dia",    "Str_Platinum", "Str_Gold",   "Str_Silver",  "Str_Bronze",
    "Str_Iron",       "Str_Copper",   "Str_Nickel", "Str_Chrome",   "Str_Carbon", "Str_Amalgam", "Str_Tin",
    "Str_Titanium",   "Str_Tungsten", "Str_Cobalt", "Str_Lithium",  "Str_Iridium"};

}  // namespace

RankData::RankData() : la(SystemLanguage::Unknown) {}

RankData RankData::FromJson(std::string_view text) {
    return game::FromJson<RankData>(text);
}

std::string RankData::ToJson() const {
    return game::ToJson(*this);
}

// The quoted names are the keys in the JSON, so renaming one cuts the field off from records
// already written.
void RankData::Describe(Fields& f) {
    f("t", t);
    f("h", h);
    f("sk", sk);
    f("l_p", l_p);
    f("l_t", l_t);
    f("l_h", l_h);
    f("l_i", l_i);
    f("n", n);
    f("w", w);
    f("l", l);
    f("h_l", h_l);
    f("s", s);
    f("r", r);
    f("la", la);
    f("e", e);
    f("v", v);
}

void RankData::Multi::Describe(Fields& f) {
    f("n", n);
    f("la", la);
}

void GuildRankData::Describe(Fields& f) {
    f("t", t);
    f("n", n);
    f("la", la);
    f("s", s);
    f("p", p);
}

RankType RankingHelper::GetRankType(int mapId) {
    return RankType{ChartManager::GetDataInt(Chart::Chart_MapManager, mapId, "Rank")};
}

// The reverse of GetRankType, but several maps may share a kind: if maps 4 and 9 do, and 4 comes
// first, both lead back to 4. The result is -1 when no map has the kind, so check it before using
// it as a row.
int RankingHelper::GetMapID(RankType rankType) {
    const std::vector<int> maps = RowsWhere(Chart::Chart_MapManager, "Rank", rankType);
    return maps.empty() ? -1 : maps.front();
}

// The subtraction makes Challenger index 0, so the keys must follow the enum without gaps. The
// range check keeps Max and anything outside the tiers from reading past the table.
std::string RankingHelper::GetRankTierName(RankTier rankTier) {
    if (rankTier < RankTier::Challenger || rankTier >= RankTier::Max) {
        return "-";
    }
    return Lan::Get(kTierNameKeys[ToInt(rankTier) - ToInt(RankTier::Challenger)]);
}

// Min and Max are both inclusive and the first matching row decides. A placing outside every
// bracket earns an empty list.
std::vector<Reward> RankingHelper::GetRankReward(RankType rankType, int rank) {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_ContentsReward)) {
        if (row.Int("Etc1") == ToInt(rankType) && row.Int("Min") <= rank && rank <= row.Int("Max")) {
            return ShopHelper::GetContentsReward(row.id());
        }
    }
    return {};
}

void RankingHelper::GetMyRank(const Tracked* owner, RankType rankType, RankTier rankTier,
                              RankCallBack callback) {
    // The callback moves into the lambda because the answer comes after this method may have
    // returned. A player without a record gets -1 for both placing and rotation.
    ServerManager::instance().LeaderboardPlayerRecord(
        rankType, rankTier, ServerManager::UserUniqueID(), owner,
        [callback = std::move(callback)](const Entry& entry) {
            callback(entry ? entry->Rank : -1, entry ? entry->RotationCount : -1);
        });
}

void RankingHelper::CheckRankTier(const Tracked* owner, RankType rankType, const std::string& recordId,
                                  RankCallBack callback) {
    // The tier is read once, so both requests below ask about the same league.
    const RankTier tier = QuestData::info().GetTier(rankType);
    ServerManager::instance().LeaderboardTableShow(
        rankType, tier, owner, [=, callback = std::move(callback)](int rotation) {
            // The season to check is the one before the current rotation: rotation 5 asks about 4,
            // and rotation 1 gives 0, which means no season has ended yet.
            const int previous = rotation - 1;
            // A rank record already held for that rotation also ends the check, and the callback
            // is then not called.
            if (previous < 1 || QuestData::info().GetRankRecord(rankType, previous)) {
                return;
            }
            ServerManager::instance().LeaderboardPlayerShowPrev(rankType, tier, previous, recordId, owner,
                                                                [=](const Entry& entry) {
                                                                    // Unlike GetMyRank, a missing entry is met with
                                                                    // silence, so callers can't wait for an answer in
                                                                    // every case.
                                                                    if (entry) {
                                                                        callback(entry->Rank, previous);
                                                                    }
                                                                });
        });
}

}  // namespace game
