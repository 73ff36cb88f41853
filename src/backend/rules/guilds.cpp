/*
 * Keeps guilds and their members, with one seat for each player: the guild and the grade held
 * there. Calls first pass through checks that throw when the caller has no seat, already has one,
 * or is not the master of the guild named, and only then write. Texts that members leave for each
 * other are filtered on the way in, not when read. A guild should keep exactly one master, so the
 * master can't simply leave, handing over changes two grades, and erasing a master's account
 * promotes an heir or disbands the guild.
 */
#include "backend/rules/guilds.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "backend/secrets.h"

namespace backend::guilds {
namespace {

constexpr int kMaxSearchResults = 20;
constexpr int kMaxMemberLimit = 500;
// The game counts points in 32 bits, so totals stop there.
constexpr std::int64_t kMaxPoints = std::numeric_limits<std::int32_t>::max();
// Players type it to join. Its length differs from a user id's, as both name entries of leaderboards.
constexpr std::size_t kGuildIdBytes = 5;

// Where a player sits, as read at the time of the call. It is a copy: a later change of grade or a
// removal doesn't show in it.
struct Seat {
    std::string guildId;
    int grade;
};

std::optional<Seat> FindSeat(Sql& sql, std::string_view userId) {
    const auto row =
        sql.Row<std::string, int>("SELECT guild_id, grade FROM members WHERE user_id = ?", userId);
    if (!row) {
        return std::nullopt;
    }
    return Seat{std::get<0>(*row), std::get<1>(*row)};
}

Seat RequireSeat(Context& context) {
    const auto seat = FindSeat(context.sql, context.userId);
    if (!seat) {
        throw CallError(errors::kNotInGuild, "the player is in no guild");
    }
    return *seat;
}

// Goes before anything that adds a member, as AddMember itself doesn't look for an older seat.
void RequireNoSeat(Context& context) {
    if (FindSeat(context.sql, context.userId)) {
        throw CallError(errors::kAlreadyInGuild, "the player is already in a guild");
    }
}

// The ordinary member of the caller's own guild whom the call names.
std::string RequireSubordinate(Context& context) {
    const std::string guildId = RequireMastered(context);
    std::string userId = context.arguments.Id("user_id");
    // The grade must be the ordinary one, so masters can't name themselves here. Without that, a
    // master could expel themselves and leave the guild without one, or hand over to themselves
    // and end up demoted.
    const auto seat = FindSeat(context.sql, userId);
    if (!seat || seat->guildId != guildId || seat->grade != kMemberGrade) {
        throw CallError(errors::kNotFound, "the guild has no such ordinary member");
    }
    return userId;
}

// Compares the NameKey forms, not the names as written. The guild's own id is left out of the
// search, so Edit can keep the present name or change only its spelling; Create passes the id it
// has just drawn.
std::string RequireFreeName(Context& context, std::string_view guildId) {
    std::string name = context.arguments.Name("name");
    if (context.sql.Cell<int>("SELECT 1 FROM guilds WHERE name_key = ? AND guild_id <> ?", NameKey(name),
                              guildId)) {
        throw CallError(errors::kTaken, "that guild name is taken");
    }
    return name;
}

// As deep as the game nests a guild's or a member's extra data, and a little more.
constexpr int kMaxExtraDepth = 6;

// Also serves as the check that the guild exists: counting the members of an unknown guild gives
// just 0, which would look like a guild with room.
int RequireMemberLimit(Sql& sql, std::string_view guildId) {
    const auto limit = sql.Cell<int>("SELECT member_limit FROM guilds WHERE guild_id = ?", guildId);
    if (!limit) {
        throw CallError(errors::kNotFound, "there is no such guild");
    }
    return *limit;
}

// What the game keeps there, such as a guild's notice and its members' guest-book posts, is read by everyone
// in the guild: its texts are held to the rule of what players write for each other.
std::string Extra(const Context& context) {
    const std::string extra = context.arguments.Text("extra", kMaxExtraBytes);
    // An empty text is stored as kUnset, so sending one resets the extra data and does not keep
    // the old.
    if (extra.empty()) {
        return std::string(kUnset);
    }
    // Comes before the parse, so that text nested too deeply is refused before a tree is built
    // from it.
    RequireDepth(extra, kMaxExtraDepth, "extra");
    using Ordered = nlohmann::ordered_json;
    Ordered parsed = Ordered::parse(extra, nullptr, /*allow_exceptions=*/false);
    // Text that is not JSON is still accepted, and is treated as one whole player text.
    if (parsed.is_discarded()) {
        return PlayerText(extra, "extra");
    }
    bool changed = false;
    // A list of values still to visit takes the place of recursion. The pointers stay valid
    // because only strings are replaced, in place, and no array or object gains or loses an
    // element. Keys of objects are not checked or changed, only the values.
    std::vector<Ordered*> open{&parsed};
    while (!open.empty()) {
        Ordered& value = *open.back();
        open.pop_back();
        if (value.is_string()) {
            std::string shown = PlayerText(value.get_ref<const std::string&>(), "extra");
            // Compared before the assignment below, which overwrites the old text.
            changed = changed || shown != value.get_ref<const std::string&>();
            value = std::move(shown);
        } else if (value.is_structured()) {
            for (Ordered& inner : value) {
                open.push_back(&inner);
            }
        }
    }
    // Untouched data goes back byte for byte as it was sent. Only a changed text is written anew,
    // with its keys in their old order, and bytes that are not valid UTF-8 are replaced where dump
    // would otherwise throw.
    return changed ? parsed.dump(-1, ' ', false, Ordered::error_handler_t::replace) : extra;
}

int CountMembers(Sql& sql, std::string_view guildId) {
    return *sql.Cell<int>("SELECT COUNT(*) FROM members WHERE guild_id = ?", guildId);
}

// Seats the caller, with 0 points and the present moment as the time of joining, which later
// decides who inherits the guild. The values go in by position, so they must follow the column
// order of the table.
void AddMember(Context& context, std::string_view guildId, int grade, std::string_view extra) {
    context.sql.Execute("INSERT INTO members VALUES (?, ?, ?, 0, ?, ?)", context.userId, guildId, grade,
                        extra, context.now);
}

// Does not look at the grade. Callers must make sure that no guild loses its master this way, or
// find a new one as RemoveForGood does.
void RemoveMember(Sql& sql, std::string_view userId) {
    sql.Execute("DELETE FROM members WHERE user_id = ?", userId);
}

void SetGrade(Sql& sql, std::string_view userId, int grade) {
    sql.Execute("UPDATE members SET grade = ? WHERE user_id = ?", grade, userId);
}

// A guild's leaderboard entries stand under the guild's id as their record id, so they are deleted
// along with it.
void Disband(Sql& sql, std::string_view guildId) {
    sql.Execute("DELETE FROM scores WHERE record_id = ?", guildId);
    sql.Execute("DELETE FROM guilds WHERE guild_id = ?", guildId);
}

}  // namespace

Values Membership(Context& context) {
    const Seat seat = RequireSeat(context);
    // Both tables have points and extra, hence the qualified names. The row is dereferenced
    // unchecked: RequireSeat has found the member, and the join relies on that seat's guild being
    // there.
    const auto [name, points, limit, extra, ownPoints, joined] =
        *context.sql.Row<std::string, std::int64_t, int, std::string, std::int64_t, Time>(
            R"(SELECT name, guilds.points, member_limit, guilds.extra, members.points, joined_at
               FROM guilds JOIN members USING (guild_id) WHERE user_id = ?)",
            context.userId);
    return {{"GuildUid", seat.guildId},
            {"GuildName", name},
            {"GuildPoint", points},
            {"GuildMemberCount", CountMembers(context.sql, seat.guildId)},
            {"GuildMemberLimit", limit},
            {"GuildExtraData", extra},
            {"MemberGrade", seat.grade},
            {"MemberPoint", ownPoints},
            {"MemberInDate", FormatTime(joined)}};
}

// Guilds from a random place in the order of their random ids, on round to the start: no table is sorted, so
// a search costs the same with twenty guilds or twenty thousand.
Values Search(Context& context) {
    using Row = std::tuple<std::string, std::string, std::string, int, int, std::int64_t, std::string>;
    const auto limit = context.arguments.Integer("limit", 1, kMaxSearchResults);
    const std::string start = RandomHex(kGuildIdBytes);
    // Each in one statement: a page of guilds in the order of their ids, and each one's master and members
    // found by the members' index.
    const auto run = [&](bool fromStart, std::int64_t count) {
        // The two statements differ only in the comparison, below the start or from it onwards, so
        // no guild can turn up in both. The grade is bound first because its placeholder stands
        // first in the text.
        return fromStart
                   ? context.sql
                         .Rows<std::string, std::string, std::string, int, int, std::int64_t, std::string>(
                             R"(SELECT guild_id, name,
                                         COALESCE((SELECT nickname FROM members JOIN accounts USING (user_id)
                                                   WHERE members.guild_id = page.guild_id AND grade = ?), ''),
                                         (SELECT COUNT(*) FROM members WHERE members.guild_id = page.guild_id),
                                         member_limit, points, extra
                                  FROM (SELECT * FROM guilds WHERE guild_id < ? ORDER BY guild_id LIMIT ?) AS page
                                  ORDER BY guild_id)",
                             kMasterGrade, start, count)
                   : context.sql
                         .Rows<std::string, std::string, std::string, int, int, std::int64_t, std::string>(
                             R"(SELECT guild_id, name,
                                         COALESCE((SELECT nickname FROM members JOIN accounts USING (user_id)
                                                   WHERE members.guild_id = page.guild_id AND grade = ?), ''),
                                         (SELECT COUNT(*) FROM members WHERE members.guild_id = page.guild_id),
                                         member_limit, points, extra
                                  FROM (SELECT * FROM guilds WHERE guild_id >= ? ORDER BY guild_id LIMIT ?) AS page
                                  ORDER BY guild_id)",
                             kMasterGrade, start, count);
    };
    std::vector<Row> rows = run(false, limit);
    // Wraps round only for what is lacking: with a limit of 20 and 7 guilds from the start
    // onwards, the second run asks for 13, beginning at the lowest id. With fewer guilds than the
    // limit, all of them are fetched.
    if (std::ssize(rows) < limit) {
        std::ranges::move(run(true, limit - std::ssize(rows)), std::back_inserter(rows));
    }
    Values items = Values::array();
    for (const auto& [guildId, name, master, members, memberLimit, points, extra] : rows) {
        // A guild without a master is left out, as it always was.
        if (master.empty()) {
            // Skipped after the page was fetched and not made up for, so an answer can hold fewer
            // guilds than the limit even when more exist.
            continue;
        }
        items.push_back({{"Uid", guildId},
                         {"Name", name},
                         {"MasterNickname", master},
                         {"MemberCount", members},
                         {"MemberLimit", memberLimit},
                         {"Point", points},
                         {"ExtraData", extra}});
    }
    return {{"Items", items}};
}

// Lists the guild that the call names, which need not be the caller's own. Highest grade first,
// then by time of joining, with the user id to settle ties so that the order is stable.
Values Members(Context& context) {
    Values items = Values::array();
    for (const auto& [userId, nickname, grade, lastSignIn, points, extra] :
         context.sql.Rows<std::string, std::string, int, Time, std::int64_t, std::string>(
             R"(SELECT user_id, nickname, grade, last_sign_in, points, extra
                FROM members JOIN accounts USING (user_id) WHERE guild_id = ?
                ORDER BY grade DESC, joined_at, user_id)",
             context.arguments.Id("guild_id"))) {
        items.push_back({{"Uuid", userId},
                         {"Nickname", nickname},
                         {"Grade", grade},
                         {"LastLoginDate", FormatTime(lastSignIn)},
                         {"Point", points},
                         {"ExtraData", extra}});
    }
    // A guild without a single member counts as missing, which spares a second query on the guilds
    // table.
    if (items.empty()) {
        throw CallError(errors::kNotFound, "there is no such guild");
    }
    return {{"Items", items}};
}

Values Create(Context& context) {
    RequireNoSeat(context);
    // Drawn before the name is checked, because that check needs an id to leave out.
    const std::string guildId = RandomHex(kGuildIdBytes);
    const std::string name = RequireFreeName(context, guildId);
    context.sql.Execute("INSERT INTO guilds VALUES (?, ?, ?, ?, 0, ?)", guildId, name, NameKey(name),
                        context.arguments.Integer("member_limit", 1, kMaxMemberLimit), Extra(context));
    // The extra data in the call belongs to the guild. The founder's own starts unset, until
    // EditMember or AddPoints writes it.
    AddMember(context, guildId, kMasterGrade, kUnset);
    return {{"Uid", guildId}, {"Name", name}};
}

Values Join(Context& context) {
    RequireNoSeat(context);
    const std::string guildId = context.arguments.Id("guild_id");
    // Refuses at the limit itself: with a limit of 30, the 30th member gets in and the 31st
    // doesn't. A guild may already be above its limit, since Edit can lower it without removing
    // anyone.
    if (CountMembers(context.sql, guildId) >= RequireMemberLimit(context.sql, guildId)) {
        throw CallError(errors::kGuildFull, "the guild is full");
    }
    AddMember(context, guildId, kMemberGrade, Extra(context));
    return Values::object();
}

Values Leave(Context& context) {
    // Checks the seat and the grade at once: a player in no guild is refused by RequireSeat before
    // the grade is looked at.
    if (RequireSeat(context).grade == kMasterGrade) {
        throw CallError(errors::kForbidden, "the master must hand the guild over or delete it");
    }
    RemoveMember(context.sql, context.userId);
    return Values::object();
}

Values EditMember(Context& context) {
    // Called only for its refusal. Without it, the update would match no row for a player in no
    // guild, and the call would still answer as if it had worked.
    RequireSeat(context);
    context.sql.Execute("UPDATE members SET extra = ? WHERE user_id = ?", Extra(context), context.userId);
    return Values::object();
}

Values AddPoints(Context& context) {
    Sql& sql = context.sql;
    const std::string guildId = RequireSeat(context).guildId;
    const std::int64_t room =
        kMaxPoints - *sql.Cell<std::int64_t>("SELECT points FROM guilds WHERE guild_id = ?", guildId);
    // Cut to what the guild's total can still take: at 2147483000 points there is room for 647, so
    // a call with 1000 adds 647, to the guild and to the member alike. At the maximum it adds 0
    // and the call still succeeds, storing the extra data.
    const std::int64_t points = std::min(context.arguments.Integer("points", 1, kMaxPoints), room);
    sql.Execute("UPDATE guilds SET points = points + ? WHERE guild_id = ?", points, guildId);
    sql.Execute("UPDATE members SET points = points + ?, extra = ? WHERE user_id = ?", points, Extra(context),
                context.userId);
    return Values::object();
}

Values Expel(Context& context) {
    RemoveMember(context.sql, RequireSubordinate(context));
    return Values::object();
}

Values HandOver(Context& context) {
    // RequireSubordinate runs before the first write, so a refused call leaves both grades alone.
    // Both updates belong to the call's one transaction, and the guild is not left with two
    // masters.
    SetGrade(context.sql, RequireSubordinate(context), kMasterGrade);
    SetGrade(context.sql, context.userId, kMemberGrade);
    return Values::object();
}

Values Edit(Context& context) {
    const std::string guildId = RequireMastered(context);
    const std::string name = RequireFreeName(context, guildId);
    // Writes all of these columns each time, so the call has to carry the values that stay the
    // same as well.
    context.sql.Execute(
        "UPDATE guilds SET name = ?, name_key = ?, member_limit = ?, extra = ? WHERE guild_id = ?", name,
        NameKey(name), context.arguments.Integer("member_limit", 1, kMaxMemberLimit), Extra(context),
        guildId);
    return Values::object();
}

Values Delete(Context& context) {
    Disband(context.sql, RequireMastered(context));
    return Values::object();
}

// Holds the guild named in the call against the caller's own seat, so the id it returns is the
// guild that the caller leads. A player without a seat, a member of another guild and an ordinary
// member all get the same refusal.
std::string RequireMastered(Context& context) {
    std::string guildId = context.arguments.Id("guild_id");
    const auto seat = FindSeat(context.sql, context.userId);
    if (!seat || seat->guildId != guildId || seat->grade != kMasterGrade) {
        throw CallError(errors::kForbidden, "only the guild's master may do that");
    }
    return guildId;
}

// Takes a player out whatever the grade, and does nothing for one in no guild. The seat is read
// first, because after the removal nothing tells which guild was led.
void RemoveForGood(Sql& sql, std::string_view userId) {
    const auto seat = FindSeat(sql, userId);
    RemoveMember(sql, userId);
    if (!seat || seat->grade != kMasterGrade) {
        return;
    }
    // Looked up after the removal, so the leaving master can't be chosen. The longest-standing
    // member inherits, and the lower user id wins between two who joined at the same moment.
    const auto heir = sql.Cell<std::string>(
        "SELECT user_id FROM members WHERE guild_id = ? ORDER BY joined_at, user_id LIMIT 1", seat->guildId);
    if (heir) {
        SetGrade(sql, *heir, kMasterGrade);
    } else {
        // Nobody is left to lead it, so the guild goes with its last member.
        Disband(sql, seat->guildId);
    }
}

}  // namespace backend::guilds
