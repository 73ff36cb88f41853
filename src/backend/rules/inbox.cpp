/*
 * Keeps players' mail as rows of the mail table, with the items of each mail stored as JSON text.
 * Send and Invite check the call and build the items, then both go through Deliver, which makes
 * the one insert. Count, List and Consume each test expiry against the time of the call, so an
 * expired mail is out of reach at once, though its row stays until the next delivery to that
 * receiver.
 */
#include "backend/rules/inbox.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "backend/secrets.h"

namespace backend::inbox {
namespace {

// Older mail comes into the list as the newer is claimed.
constexpr int kMaxListed = 200;
constexpr std::size_t kMaxItemsPerMail = 32;
constexpr std::size_t kMaxTitleBytes = 256;
constexpr int kMaxPeriodDays = 365;

// The friend invitation, as the game claims it: the reward type of invitations, and how long it waits.
constexpr std::string_view kInvitationCode = "150";
constexpr int kMostInvitations = 2;
constexpr std::chrono::days kInvitationPeriod(10);

}  // namespace

// Not capped by kMaxListed: with 250 live mails this answers 250 while List returns 200.
Values Count(Context& context) {
    return {{"Count", *context.sql.Cell<int>("SELECT COUNT(*) FROM mail WHERE user_id = ? AND expires_at > ?",
                                             context.userId, context.now)}};
}

Values List(Context& context) {
    Values mails = Values::array();
    for (const auto& [key, title, items] : context.sql.Rows<std::string, std::string, std::string>(
             R"(SELECT mail_id, title, items FROM mail WHERE user_id = ? AND expires_at > ?
                ORDER BY arrival DESC LIMIT ?)",
             context.userId, context.now, kMaxListed)) {
        const Values message = {{"title", title}};
        mails.push_back(
            {{"ItemKey", key}, {"Items", Values::parse(items)}, {"Messages", Values::array({message})}});
    }
    return {{"Items", mails}};
}

// Keys that are unknown, expired or of another player's mail are skipped, so one stale key does
// not spoil the rest of the claim.
Values Consume(Context& context) {
    Values claimed = Values::array();
    for (const std::string& key : context.arguments.Ids("keys", kMaxListed)) {
        const auto items = context.sql.Cell<std::string>(
            "SELECT items FROM mail WHERE mail_id = ? AND user_id = ? AND expires_at > ?", key,
            context.userId, context.now);
        if (items) {
            // Deleted as soon as it is read, so a key named twice finds nothing the second time.
            // The query above has already matched the owner.
            context.sql.Execute("DELETE FROM mail WHERE mail_id = ?", key);
            for (const Values& item : Values::parse(*items)) {
                claimed.push_back(item);
            }
        }
    }
    if (claimed.empty()) {
        throw CallError(errors::kNotFound, "none of those mails is in the inbox");
    }
    return {{"Items", claimed}};
}

Values Send(Context& context) {
    const std::string receiver = context.arguments.Id("user_id");
    if (receiver != context.userId) {
        throw CallError(errors::kForbidden, "only the friend invitation goes to another player");
    }
    const std::string title = context.arguments.Shown("title", kMaxTitleBytes);
    const std::chrono::days period(context.arguments.Integer("period", 1, kMaxPeriodDays));
    Values items = Values::array();
    for (const Arguments& item : context.arguments.Objects("items", kMaxItemsPerMail)) {
        items.push_back({{"item_code", item.Id("item_code")},
                         {"item_count", item.Integer("item_count", 1, std::numeric_limits<int>::max())}});
    }
    // Consume takes an empty claim to mean that no mail was found, so a mail without items could
    // not be claimed properly.
    if (items.empty()) {
        throw CallError(errors::kBadRequest, "a mail needs at least one item");
    }
    Deliver(context.sql, receiver, items, title, period, context.now);
    return Values::object();
}

Values Invite(Context& context) {
    const std::string receiver = context.arguments.Id("user_id");
    if (receiver == context.userId) {
        throw CallError(errors::kForbidden, "a player cannot invite themselves");
    }
    const std::string nickname =
        *context.sql.Cell<std::string>("SELECT nickname FROM accounts WHERE user_id = ?", context.userId);
    // A random hex number modulo 2, plus 1: 7 gives 2 and 10 gives 1. The draw is even because 2
    // divides 16; a maximum that is not a power of two would favour the lower counts.
    const int count = 1 + std::stoi(RandomHex(1), nullptr, 16) % kMostInvitations;
    const Values items = Values::array({{{"item_code", kInvitationCode}, {"item_count", count}}});
    Deliver(context.sql, receiver, items, nickname, kInvitationPeriod, context.now);
    return Values::object();
}

void Deliver(Sql& sql, std::string_view receiver, const Values& items, std::string_view title,
             std::chrono::days period, Time now) {
    if (!sql.Cell<int>("SELECT 1 FROM accounts WHERE user_id = ?", receiver)) {
        throw CallError(errors::kNotFound, "there is no such player");
    }
    // The exact complement of the readers' test: a mail that expires at this very moment is both
    // unreadable and removed.
    sql.Execute("DELETE FROM mail WHERE user_id = ? AND expires_at <= ?", receiver, now);
    // Numbers run per receiver and only order the mails still there. With 3 and 7 left the next is
    // 8; with none left it is 1 again.
    const std::int64_t arrival =
        *sql.Cell<std::int64_t>("SELECT COALESCE(MAX(arrival), 0) + 1 FROM mail WHERE user_id = ?", receiver);
    // The values go in by position, so they must keep the order of the table's columns.
    sql.Execute("INSERT INTO mail VALUES (?, ?, ?, ?, ?, ?)", RandomHex(16), receiver, arrival, title,
                items.dump(), now + period);
}

}  // namespace backend::inbox
