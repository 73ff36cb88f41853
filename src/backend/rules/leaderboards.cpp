/*
 * Records and ranks scores, one row for each board, rotation and record id. The public calls all
 * resolve their "table" argument through CurrentSeason; recording writes to the current rotation
 * only, while Range and Entry may look back. Both reading calls rank by score descending and then
 * arrival ascending, in separate queries that must change together or an entry's rank would differ
 * between them.
 */
#include "backend/rules/leaderboards.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "backend/boards.h"
#include "backend/rules/guilds.h"

namespace backend::leaderboards {
namespace {

constexpr int kMaxRange = 100;
constexpr std::size_t kMaxScoreExtraBytes = 8192;

struct Season {
    std::string board;
    BoardFamily family;
    std::int64_t rotation;
};

Season CurrentSeason(const Context& context) {
    const std::string board = context.arguments.Id("table");
    const auto family = FindBoardFamily(board);
    if (!family) {
        throw CallError(errors::kNotFound, "there is no such leaderboard");
    }
    return {board, *family, family->RotationAt(context.now)};
}

// The current rotation is also the upper bound, so a season still to come cannot be asked for.
Season RequestedSeason(const Context& context) {
    Season season = CurrentSeason(context);
    if (context.arguments.Has("rotation")) {
        season.rotation = context.arguments.Integer("rotation", 1, season.rotation);
    }
    return season;
}

Values Describe(const Season& season, std::int64_t rank, const std::string& recordId, std::int64_t score,
                const std::string& extra) {
    return {{"Rank", rank},
            {"RecordId", recordId},
            {"Score", score},
            {"ExtraData", extra},
            {"RotationCount", season.rotation}};
}

Values Record(Context& context, BoardFamily::Entrants entrants, const std::string& recordId) {
    using Limits = std::numeric_limits<std::int64_t>;
    const Season season = CurrentSeason(context);
    // Players and guilds share the scores table, so this check is what keeps a guild's id off a
    // players' board and the reverse.
    if (season.family.entrants != entrants) {
        throw CallError(errors::kForbidden, "players and guilds have leaderboards of their own");
    }
    const std::int64_t score = context.arguments.Integer("score", Limits::min(), Limits::max());
    const std::string extra = context.arguments.Text("extra", kMaxScoreExtraBytes);
    // Arrival is numbered among equal scores only, to break ties. If two entrants hold 500 with
    // arrivals 1 and 2, the next to reach 500 gets 3 and ranks behind them.
    const std::int64_t arrival = *context.sql.Cell<std::int64_t>(
        "SELECT COALESCE(MAX(arrival), 0) + 1 FROM scores WHERE board = ? AND rotation = ? AND score = ?",
        season.board, season.rotation, score);
    // A first score is always inserted. A later one replaces the row only when strictly higher,
    // taking its new arrival and extra along; an equal or lower one changes no row, so the entrant
    // keeps the earlier place among ties and the count of 0 leads to the error below.
    const auto written = context.sql.Execute(
        R"(INSERT INTO scores VALUES (?, ?, ?, ?, ?, ?)
           ON CONFLICT (board, rotation, record_id) DO UPDATE
           SET score = excluded.score, arrival = excluded.arrival, extra = excluded.extra
           WHERE scores.score < excluded.score)",
        season.board, season.rotation, recordId, score, arrival, extra);
    if (written == 0) {
        throw CallError(errors::kScoreNotImproved, "the score is no better than the one recorded");
    }
    return Values::object();
}

}  // namespace

Values Info(Context& context) {
    return {{"RotationCount", CurrentSeason(context).rotation}};
}

Values Range(Context& context) {
    const Season season = RequestedSeason(context);
    // The range is zero-based and leaves out its end: from 10 to 13 gives the ranks 11, 12 and 13,
    // and equal bounds give an empty list. Holding "from" to the range of int keeps the addition
    // of kMaxRange from overflowing.
    const std::int64_t from = context.arguments.Integer("from", 0, std::numeric_limits<int>::max());
    const std::int64_t to = context.arguments.Integer("to", from, from + kMaxRange);
    Values items = Values::array();
    std::int64_t rank = from;
    for (const auto& [recordId, score, extra] : context.sql.Rows<std::string, std::int64_t, std::string>(
             R"(SELECT record_id, score, extra FROM scores WHERE board = ? AND rotation = ?
                ORDER BY score DESC, arrival LIMIT ? OFFSET ?)",
             season.board, season.rotation, to - from, from)) {
        items.push_back(Describe(season, ++rank, recordId, score, extra));
    }
    return {{"Items", items}};
}

Values Entry(Context& context) {
    const Season season = RequestedSeason(context);
    const std::string recordId = context.arguments.Id("record_id");
    const auto row = context.sql.Row<std::int64_t, std::int64_t, std::string>(
        "SELECT score, arrival, extra FROM scores WHERE board = ? AND rotation = ? AND record_id = ?",
        season.board, season.rotation, recordId);
    if (!row) {
        throw CallError(errors::kNotFound, "there is no such entry");
    }
    const auto& [score, arrival, extra] = *row;
    // Counts the entries ahead. For 900, 500 (arrival 1) and 500 (arrival 2), the last has two
    // ahead and ranks third; it does not count itself, as its arrival is not below its own.
    // Without the first score condition, lower scores with a smaller arrival would count too.
    const std::int64_t ahead = *context.sql.Cell<std::int64_t>(
        R"(SELECT COUNT(*) FROM scores
           WHERE board = ? AND rotation = ? AND score >= ? AND (score > ? OR arrival < ?))",
        season.board, season.rotation, score, score, arrival);
    return Describe(season, ahead + 1, recordId, score, extra);
}

Values RecordOwn(Context& context) {
    return Record(context, BoardFamily::Entrants::Players, context.userId);
}

// The mastered guild is looked up before Record runs, so a caller who is not a master is refused
// before the board is considered.
Values RecordForGuild(Context& context) {
    return Record(context, BoardFamily::Entrants::Guilds, guilds::RequireMastered(context));
}

}  // namespace backend::leaderboards
