/*
 * Keeps the player's record of battles, attendance and leagues. A finished battle enters through
 * PlayMap, which adjusts the difficulty balance, lets the map's record update its stage entry and
 * totals, and then raises the player's totals and two of the passes. Attendance works from the
 * last date attended and the day reached. Leagues are kept as one entry per kind of ranking,
 * seeded by CheckRank, each with its placings by season.
 */
#include "game/catalogue/map_helper.h"
#include "game/foundation/lists.h"
#include "game/player/game_result.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/player/stored_dates.h"

namespace game {

namespace {

using Attendance = QuestData::Attendance;
using MapProgress = QuestData::Map;
using Stage = QuestData::Map::Stage;
using Rank = QuestData::Rank;

constexpr int kDaysPerRound = 7;
constexpr float kLargestSweepReward = 1'000'000;
constexpr int kOldStagesPerHereticStage = 5;
// A battle no longer than this was given up, and says nothing about how hard the stage is.
constexpr int kShortestFairBattle = 60;
constexpr int kWorstBalance = -8;
constexpr int kBestBalance = 4;

// Each of these releases opened a new lowest league, from Master down, where its new players start.
constexpr std::string_view kLeagueOpenings[] = {"2.0.0", "2.0.8", "2.1.1", "2.1.5", "2.2.0", "2.2.2",
                                                "2.2.7", "2.3.2", "2.3.6", "2.3.9", "2.4.5", "2.4.8",
                                                "2.5.0", "2.5.5", "2.6.0", "2.6.2", "2.6.5", "2.7.0"};

constexpr RankType kPlayerRanks[] = {RankType::Stage_Normal_1,
                                     RankType::Rank_4Way,
                                     RankType::Rank_BossDeal,
                                     RankType::Multi_1,
                                     RankType::AutoChess,
                                     RankType::TopToBottom,
                                     RankType::Stage_Normal_All,
                                     RankType::Medusa,
                                     RankType::Ice,
                                     RankType::Daily};

RankTier StartingTier() {
    int tier = ToInt(RankTier::Challenger);
    for (const std::string_view release : kLeagueOpenings) {
        tier += ServerManager::Get().IsVersionEqualOrHigher(release);
    }
    return RankTier{tier};
}

// One body serves const and mutable lists: the return type follows the list's constness. Both id
// and stage must match, because an endless map has one entry per stage under the same id.
template <class Stages>
auto FindStage(Stages& stages, int id, int stage) -> decltype(stages.data()) {
    const auto found =
        std::ranges::find_if(stages, [&](const Stage& s) { return s.id == id && s.s == stage; });
    return found == stages.end() ? nullptr : &*found;
}

const Stage* Highest(const std::vector<Stage>& stages, int Stage::*key) {
    return stages.empty() ? nullptr : &*std::ranges::max_element(stages, {}, key);
}

}  // namespace

void Attendance::CheckInit(int calendar) {
    sort = calendar;
    // A record never attended has no date, and the time arithmetic needs one to read.
    if (l.empty()) {
        l = LONG_AGO;
    }
}

// Turns negative once the day of the last attendance is over, and falls below minus one day when a
// whole further day has passed.
TimeSpan Attendance::GetLeftTime(DateTime serverTime) const {
    return EndOfDay(l) - serverTime;
}

bool Attendance::IsAbleToGet(DateTime serverTime) const {
    return GetLeftTime(serverTime) <= TimeSpan::Zero();
}

// Before the next claim is open this is the day already reached; afterwards it is the number of
// days done in the round. After Monday's day 3, Tuesday gives 3 and Attend makes it 4, while on
// Wednesday a continuous calendar gives 0. Day 7 also gives 0, so a new round begins at 1.
int Attendance::GetDay(DateTime serverTime) const {
    if (!IsAbleToGet(serverTime)) {
        return d;
    }
    const bool missedADay = GetLeftTime(serverTime) < TimeSpan::FromDays(-1);
    return sort == CONTINUOUS && missedADay ? 0 : d % kDaysPerRound;
}

void Attendance::Attend(DateTime serverTime) {
    // Must come before the date is overwritten, since GetDay judges the gap from the old one. A
    // second call on the same day would still add one, so check IsAbleToGet first.
    d = GetDay(serverTime) + 1;
    l = MainUiHelper::DateTimeToString(serverTime);
}

bool QuestData::IsLoginDue(DateTime serverTime) const {
    return EndOfDay(login) < serverTime;
}

Attendance& QuestData::GetAttendance(int sort) {
    // A sort outside the list throws.
    return *ListAttendance().at(sort);
}

bool Stage::IsAlreadyGet(int idx) const {
    return Contains(l_r, idx);
}

float Stage::GetSotangReward() const {
    return std::min(r, kLargestSweepReward);
}

void MapProgress::Play(const GameResult& result) {
    const bool endless = MapHelper::IsInfiniteStageMode(result.mapID);
    // Endless maps are recorded stage by stage, other maps once per id. For the latter, the entry
    // keeps the stage number of its first play.
    Stage* stage = endless ? GetStage(result.mapID, result.stage) : GetStage(result.mapID);
    if (!stage) {
        stage = &l_s.emplace_back(result.mapID, result.stage);
    }
    const auto record = static_cast<float>(result.record);
    stage->wave = std::max(stage->wave, result.wave);
    ++stage->p;
    ++(result.clear ? stage->w : stage->l);
    stage->r = std::max(stage->r, record);

    p_s = result.mapID;
    e += result.mapEtc;
    ++p;
    // The old best is saved before it is replaced, so after a game r is above r_p exactly when
    // that game set a new best.
    r_p = r;
    r = std::max(r, record);
}

// Converts old Heretic records once. Stages 5 and 10 become 1 and 2, and 7 is dropped. Dropping
// comes first, or 7 would also be divided down to 1 and collide with 5. The flag b stops a second
// run from dividing the numbers again.
void MapProgress::CheckRenewal() {
    if (!b && t >= MapType::Heretic_1 && t <= MapType::Heretic_3) {
        std::erase_if(l_s, [](const Stage& stage) { return stage.s % kOldStagesPerHereticStage != 0; });
        for (Stage& stage : l_s) {
            stage.s /= kOldStagesPerHereticStage;
        }
    }
    b = true;
}

// By id alone, this suits maps with a single entry; on endless maps several entries share the id,
// and the stage is needed as well.
Stage* MapProgress::GetStage(int id) {
    return FindEntry(l_s, &Stage::id, id);
}

const Stage* MapProgress::GetStage(int id) const {
    return FindEntry(l_s, &Stage::id, id);
}

Stage* MapProgress::GetStage(int id, int stage) {
    return FindStage(l_s, id, stage);
}

const Stage* MapProgress::GetStage(int id, int stage) const {
    return FindStage(l_s, id, stage);
}

const Stage* MapProgress::GetMaxMapID() const {
    return Highest(l_s, &Stage::id);
}

const Stage* MapProgress::GetMaxStageData() const {
    return Highest(l_s, &Stage::s);
}

// Unlike the lookups that answer null, this demands at least one played stage.
int MapProgress::GetMaxStage() const {
    if (l_s.empty()) {
        Fail("No stage of map type {} has been played", ToInt(t));
    }
    return GetMaxStageData()->s;
}

int MapProgress::GetClearCount(int mapID) const {
    const Stage* stage = GetStage(mapID);
    return stage ? stage->w : 0;
}

int MapProgress::GetPlayCount(int mapID) const {
    const Stage* stage = GetStage(mapID);
    return stage ? stage->p : 0;
}

void QuestData::PlayMap(const GameResult& result) {
    Map& map = FindOrAddEntry(l_map, &Map::t, result.mapType);
    // Judged before the battle is recorded, so a first win still counts towards the balance. A
    // stage won earlier no longer moves it, nor does a battle of exactly 60. At the upper bound of
    // 4 another win leaves it at 4.
    if (map.t == MapType::Stage_1 && map.GetClearCount(result.mapID) == 0 &&
        result.time > kShortestFairBattle) {
        m = std::clamp(m + (result.clear ? 1 : -1), kWorstBalance, kBestBalance);
    }
    map.Play(result);
    ++p;
    ++(result.clear ? w : l);
    // These two passes have no other source to read: QuestRules::GetPassScore returns the score
    // gathered here.
    if (map.t == MapType::Medusa) {
        l_me.score += result.mapEtc;
    } else if (map.t == MapType::Ice) {
        l_pe.score += result.mapEtc;
    }
}

MapProgress* QuestData::GetMap(MapType t) {
    return FindEntry(l_map, &Map::t, t);
}

const MapProgress* QuestData::GetMap(MapType t) const {
    return FindEntry(l_map, &Map::t, t);
}

// Counts stages played, won or not. The added one leaves 0 to mean that nothing was played.
int QuestData::GetMaxStage(MapType t) const {
    const Map* map = GetMap(t);
    const Stage* highest = map ? map->GetMaxMapID() : nullptr;
    return highest ? MapHelper::GetStage(highest->id) + 1 : 0;
}

void Rank::Init(RankType type, RankTier tier) {
    *this = {type, tier, {}};
}

// The tier only matters for a new entry; an existing one keeps its league. The reference lasts
// until another entry is added.
Rank& QuestData::GetOrAddRank(RankType type, RankTier tier) {
    if (Rank* rank = FindEntry(l_r, &Rank::t, type)) {
        return *rank;
    }
    l_r.emplace_back().Init(type, tier);
    return l_r.back();
}

void QuestData::CheckRank() {
    const RankTier starting = StartingTier();
    for (const RankType type : kPlayerRanks) {
        Rank& rank = GetOrAddRank(type, starting);
        // Normal stages have no Challenger league.
        if (type == RankType::Stage_Normal_1 && rank.ti == RankTier::Challenger) {
            rank.ti = RankTier::Master;
        }
    }
}

// Two rankings always read as Challenger, whatever tier their entry holds. A ranking without an
// entry reads as Iridium.
RankTier QuestData::GetTier(RankType t) const {
    if (t == RankType::Multi_1 || t == RankType::Daily) {
        return RankTier::Challenger;
    }
    const Rank* rank = FindEntry(l_r, &Rank::t, t);
    return rank ? rank->ti : RankTier::Iridium;
}

// Null means either no entry for the ranking or no placing in that season.
const Rank::R* QuestData::GetRankRecord(RankType t, int rotation) const {
    const Rank* rank = FindEntry(l_r, &Rank::t, t);
    return rank ? FindEntry(rank->l_r, &Rank::R::c, rotation) : nullptr;
}

void QuestData::AddRank(RankType rankType, RankTier tier, int rank, int rotation) {
    GetOrAddRank(rankType, tier).l_r.push_back({rotation, rank});
}

// Moving up lowers the number by one and stops at Challenger. An entry created by this call starts
// at the given tier and is raised at once.
void QuestData::UpgradeTier(RankType rankType, RankTier tier) {
    Rank& rank = GetOrAddRank(rankType, tier);
    if (rank.ti > RankTier::Challenger) {
        rank.ti = RankTier{ToInt(rank.ti) - 1};
    }
}

void Attendance::Describe(Fields& f) {
    f("sort", sort);
    f("l", l);
    f("d", d);
}

void MapProgress::Describe(Fields& f) {
    f("t", t);
    f("l_s", l_s);
    f("p", p);
    f("p_s", p_s);
    f("r", r);
    f("r_p", r_p);
    f("e", e);
    f("b", b);
}

void Stage::Describe(Fields& f) {
    f("id", id);
    f("s", s);
    f("wave", wave);
    f("p", p);
    f("w", w);
    f("l", l);
    f("l_r", l_r);
    f("r", r);
}

void Rank::Describe(Fields& f) {
    f("t", t);
    f("ti", ti);
    f("l_r", l_r);
}

void Rank::R::Describe(Fields& f) {
    f("c", c);
    f("r", r);
}

}  // namespace game
